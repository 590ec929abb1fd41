<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Run</name>
    <message>
        <source>Could not run %1: its path holds a byte that is not UTF-8, which cannot be passed on unchanged. Name vesk by a path in UTF-8 (a link to it will do).</source>
        <translation>%1 konnte nicht ausgeführt werden: Der Pfad enthält ein Byte, das kein UTF-8 ist und nicht unverändert weitergegeben werden kann. Geben Sie vesk mit einem Pfad in UTF-8 an (eine Verknüpfung genügt).</translation>
    </message>
    <message>
        <source>vesk was not run: &quot;%1&quot; holds a byte that is not UTF-8, which cannot be passed to it unchanged.</source>
        <translation>vesk wurde nicht ausgeführt: »%1« enthält ein Byte, das kein UTF-8 ist und nicht unverändert übergeben werden kann.</translation>
    </message>
    <message>
        <source>The vesk command was not found.</source>
        <translation>Der Befehl vesk wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Could not run %1: %2</source>
        <translation>%1 konnte nicht ausgeführt werden: %2</translation>
    </message>
    <message>
        <source>vesk did not finish within %1 s and was stopped.</source>
        <translation>vesk war nach %1 s nicht fertig und wurde gestoppt.</translation>
    </message>
</context>
<context>
    <name>TAgentsPage</name>
    <message>
        <source>[ok] connected</source>
        <translation>[ok] verbunden</translation>
    </message>
    <message>
        <source>[ ] not connected</source>
        <translation>[ ] nicht verbunden</translation>
    </message>
    <message>
        <source>[-] not installed</source>
        <translation>[-] nicht installiert</translation>
    </message>
    <message>
        <source>[web] web chat</source>
        <translation>[web] Web-Chat</translation>
    </message>
    <message>
        <source>No agents listed (is the vesk command found?).</source>
        <translation>Keine Agenten aufgeführt (wird der Befehl vesk gefunden?).</translation>
    </message>
    <message numerus="yes">
        <source>%n agents listed, %1 installed but not connected.</source>
        <translation>
            <numerusform>%n Agent aufgeführt, davon %1 installiert, aber nicht verbunden.</numerusform>
            <numerusform>%n Agenten aufgeführt, davon %1 installiert, aber nicht verbunden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TLiveRun</name>
    <message>
        <source>about %1 s left</source>
        <translation>noch etwa %1 s</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>noch etwa %1 min</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Veskara Settings</source>
        <translation>Veskara-Einstellungen</translation>
    </message>
    <message>
        <source>Veskara Settings %1</source>
        <translation>Veskara-Einstellungen %1</translation>
    </message>
    <message>
        <source>   (settings window %1)</source>
        <translation>   (Einstellungsfenster %1)</translation>
    </message>
    <message>
        <source>Veskara: the vesk command was not found</source>
        <translation>Veskara: Der Befehl vesk wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Veskara %1</source>
        <translation>Veskara %1</translation>
    </message>
</context>
<context>
    <name>TModelsPage</name>
    <message numerus="yes">
        <source>%n local models.</source>
        <translation>
            <numerusform>%n lokales Modell.</numerusform>
            <numerusform>%n lokale Modelle.</numerusform>
        </translation>
    </message>
    <message>
        <source>No local models found (Ollama not running or empty, no .gguf files). Type one and press Download.</source>
        <translation>Keine lokalen Modelle gefunden (Ollama läuft nicht oder ist leer, keine .gguf-Dateien). Geben Sie eines ein und klicken Sie auf »Herunterladen«.</translation>
    </message>
</context>
<context>
    <name>TSettingsPage</name>
    <message>
        <source>default</source>
        <extracomment>From: where a setting&apos;s value comes from</extracomment>
        <translation>Standard</translation>
    </message>
    <message>
        <source>environment</source>
        <extracomment>From: where a setting&apos;s value comes from</extracomment>
        <translation>Umgebung</translation>
    </message>
    <message>
        <source>changed</source>
        <extracomment>From: where a setting&apos;s value comes from</extracomment>
        <translation>geändert</translation>
    </message>
    <message>
        <source>your file</source>
        <extracomment>From: where a setting&apos;s value comes from</extracomment>
        <translation>Ihre Datei</translation>
    </message>
    <message>
        <source>every agent</source>
        <extracomment>For: whom a setting applies to</extracomment>
        <translation>alle Agenten</translation>
    </message>
    <message>
        <source>you only</source>
        <extracomment>For: whom a setting applies to</extracomment>
        <translation>nur Sie</translation>
    </message>
    <message>
        <source> to </source>
        <extracomment>between the two ends of a range of whole numbers: 1 to 10</extracomment>
        <translation> bis </translation>
    </message>
    <message>
        <source>A whole number from %1</source>
        <translation>Eine ganze Zahl von %1</translation>
    </message>
    <message>
        <source>Words separated by single spaces, lower case</source>
        <translation>Wörter in Kleinbuchstaben, durch einzelne Leerzeichen getrennt</translation>
    </message>
    <message>
        <source>Lower case letters, digits, dot, dash, underscore</source>
        <translation>Kleinbuchstaben, Ziffern, Punkt, Bindestrich, Unterstrich</translation>
    </message>
    <message>
        <source>The full path of a Veskara folder</source>
        <translation>Der vollständige Pfad eines Veskara-Ordners</translation>
    </message>
    <message>
        <source>An http:// or https:// address</source>
        <translation>Eine Adresse mit http:// oder https://</translation>
    </message>
    <message>
        <source>A name: letters, digits, dot, dash, underscore, colon, slash</source>
        <translation>Ein Name: Buchstaben, Ziffern, Punkt, Bindestrich, Unterstrich, Doppelpunkt, Schrägstrich</translation>
    </message>
    <message>
        <source>auto, or the full path of a folder</source>
        <extracomment>&quot;auto&quot; is a value the user types and stays as it is</extracomment>
        <translation>auto oder der vollständige Pfad eines Ordners</translation>
    </message>
    <message>
        <source>One of: %1</source>
        <translation>Eines von: %1</translation>
    </message>
    <message>
        <source>auto, or a whole number from %1</source>
        <extracomment>&quot;auto&quot; is a value the user types and stays as it is</extracomment>
        <translation>auto oder eine ganze Zahl von %1</translation>
    </message>
    <message>
        <source>.   No default</source>
        <translation>.   Kein Standardwert</translation>
    </message>
    <message>
        <source>.   Default: %1</source>
        <translation>.   Standardwert: %1</translation>
    </message>
    <message>
        <source>.   Stored in: %1</source>
        <translation>.   Gespeichert in: %1</translation>
    </message>
    <message>
        <source>Veskara at %1</source>
        <translation>Veskara in %1</translation>
    </message>
    <message>
        <source>Veskara: not found</source>
        <translation>Veskara: nicht gefunden</translation>
    </message>
    <message>
        <source>Private mode: %1</source>
        <translation>Privater Modus: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n settings. Changes apply to the next vesk command. You change them as &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n Einstellung. Änderungen gelten ab dem nächsten vesk-Befehl. Sie ändern sie als »%1«.</numerusform>
            <numerusform>%n Einstellungen. Änderungen gelten ab dem nächsten vesk-Befehl. Sie ändern sie als »%1«.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TStartup</name>
    <message>
        <source>%1 is &quot;%2&quot;</source>
        <translation>%1 ist »%2«</translation>
    </message>
    <message>
        <source>%1 is not set</source>
        <translation>%1 ist nicht gesetzt</translation>
    </message>
    <message>
        <source>no display could be opened.</source>
        <translation>es konnte keine Anzeige geöffnet werden.</translation>
    </message>
    <message>
        <source>no display could be opened (platforms tried: %1).</source>
        <translation>es konnte keine Anzeige geöffnet werden (versuchte Plattformen: %1).</translation>
    </message>
    <message>
        <source>Run it inside a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a display
you may use; QT_QPA_PLATFORM=xcb or QT_QPA_PLATFORM=wayland picks the platform.
--version and --help work without a display.
</source>
        <translation>Starten Sie das Programm in einer Desktop-Sitzung oder setzen Sie DISPLAY (X11) oder WAYLAND_DISPLAY
(Wayland) auf eine Anzeige, die Sie nutzen dürfen; QT_QPA_PLATFORM=xcb oder QT_QPA_PLATFORM=wayland
wählt die Plattform. --version und --help funktionieren ohne Anzeige.
</translation>
    </message>
</context>
<context>
    <name>TUpdatePage</name>
    <message>
        <source>Installed: %1.  Press &quot;Check for updates&quot; to look for a newer Veskara.</source>
        <translation>Installiert: %1.  Klicken Sie auf »Nach Aktualisierungen suchen«, um nach einem neueren Veskara zu suchen.</translation>
    </message>
    <message>
        <source>A newer Veskara is available.  Installed: %1.  Press &quot;Update now&quot;.</source>
        <translation>Ein neueres Veskara ist verfügbar.  Installiert: %1.  Klicken Sie auf »Jetzt aktualisieren«.</translation>
    </message>
    <message>
        <source>Veskara %1 is up to date.</source>
        <translation>Veskara %1 ist aktuell.</translation>
    </message>
</context>
</TS>
