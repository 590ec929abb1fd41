<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Locate</name>
    <message>
        <source>Could not run %1: it does not exist.</source>
        <translation>%1 konnte nicht ausgeführt werden: Es gibt diese Datei nicht.</translation>
    </message>
    <message>
        <source>Could not run %1: it is a folder.</source>
        <translation>%1 konnte nicht ausgeführt werden: Es ist ein Ordner.</translation>
    </message>
    <message>
        <source>Could not run %1: it is not a regular file.</source>
        <translation>%1 konnte nicht ausgeführt werden: Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Could not run %1: you may not execute it.</source>
        <translation>%1 konnte nicht ausgeführt werden: Sie dürfen die Datei nicht ausführen.</translation>
    </message>
</context>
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
    <message>
        <source>vesk was not run: &quot;%1&quot; holds a NUL character, which cannot be passed to it unchanged.</source>
        <translation>vesk wurde nicht ausgeführt: »%1« enthält ein NUL-Zeichen, das nicht unverändert übergeben werden kann.</translation>
    </message>
    <message>
        <source>vesk was not run: &quot;%1&quot; holds a line break, which a setting&apos;s value cannot hold.</source>
        <translation>vesk wurde nicht ausgeführt: »%1« enthält einen Zeilenumbruch, den der Wert einer Einstellung nicht enthalten kann.</translation>
    </message>
    <message>
        <source>vesk was not run: the window is closing.</source>
        <translation>vesk wurde nicht ausgeführt: Das Fenster wird geschlossen.</translation>
    </message>
    <message>
        <source>vesk was stopped: the window is closing.</source>
        <translation>vesk wurde gestoppt: Das Fenster wird geschlossen.</translation>
    </message>
    <message>
        <source>vesk ended with exit code %1.</source>
        <translation>vesk wurde mit dem Rückgabewert %1 beendet.</translation>
    </message>
    <message>
        <source>Hangup</source>
        <translation>Aufgelegt</translation>
    </message>
    <message>
        <source>Interrupt</source>
        <translation>Unterbrochen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Illegal instruction</source>
        <translation>Ungültiger Maschinenbefehl</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Bus error</source>
        <translation>Busfehler</translation>
    </message>
    <message>
        <source>Floating point exception</source>
        <translation>Gleitkommaausnahme</translation>
    </message>
    <message>
        <source>Killed</source>
        <translation>Zwangsweise beendet</translation>
    </message>
    <message>
        <source>Segmentation fault</source>
        <translation>Speicherzugriffsfehler</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>Datenübergabe unterbrochen</translation>
    </message>
    <message>
        <source>Alarm clock</source>
        <translation>Zeitgeber abgelaufen</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>CPU time limit exceeded</source>
        <translation>Rechenzeitgrenze überschritten</translation>
    </message>
    <message>
        <source>File size limit exceeded</source>
        <translation>Dateigrößengrenze überschritten</translation>
    </message>
    <message>
        <source>the tool was ended by signal %1</source>
        <translation>der Befehl wurde durch Signal %1 beendet</translation>
    </message>
    <message>
        <source>the tool was ended by signal %1 (%2)</source>
        <translation>der Befehl wurde durch Signal %1 (%2) beendet</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>A window over vesk, the command-line tool of Veskara.</source>
        <translation>Ein Fenster für vesk, das Befehlszeilenwerkzeug von Veskara.</translation>
    </message>
    <message>
        <source>The vesk it runs: none was found</source>
        <translation>Das ausgeführte vesk: keines gefunden</translation>
    </message>
    <message>
        <source>The vesk it runs: %1</source>
        <translation>Das ausgeführte vesk: %1</translation>
    </message>
    <message>
        <source>Copyright 2026 The Veskara developers. Free software under the MIT licence.</source>
        <translation>Copyright 2026 Die Veskara-Entwickler. Freie Software unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <source>Keys in the window:</source>
        <translation>Tasten im Fenster:</translation>
    </message>
    <message>
        <source>Keys in the window</source>
        <translation>Tasten im Fenster</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&quot;vesk version&quot; gave no version line.</source>
        <translation>»vesk version« hat keine Versionszeile ausgegeben.</translation>
    </message>
</context>
<context>
    <name>TAgentsPage</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Slug</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Found at / note</source>
        <translation>Fundort / Hinweis</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agenten</translation>
    </message>
    <message>
        <source>About agents</source>
        <translation>Hinweise zu Agenten</translation>
    </message>
    <message>
        <source>The AI agents found on this computer. &quot;Connected&quot; = its own global instruction file points to this Veskara. Pick one that is not connected and press Connect: a terminal opens with the agent, which reads the setup kit, shows what it will write and waits for your yes.</source>
        <translation>Die KI-Agenten auf diesem Rechner. »Verbunden«: Seine globale Anweisungsdatei verweist auf dieses Veskara. Einen nicht verbundenen wählen und »Verbinden« klicken: Ein Terminal öffnet den Agenten; er liest das Einrichtungspaket, zeigt, was er schreiben wird, und wartet auf Ihr Ja.</translation>
    </message>
    <message>
        <source>Agent actions</source>
        <translation>Agentenaktionen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Auffrischen</translation>
    </message>
    <message>
        <source>Refresh agents</source>
        <translation>Agenten auffrischen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Agents output</source>
        <translation>Ausgabe zu den Agenten</translation>
    </message>
    <message>
        <source>Pick an agent in the list first.</source>
        <translation>Wählen Sie zuerst einen Agenten in der Liste aus.</translation>
    </message>
    <message>
        <source>Started: %1 (see the text below).</source>
        <translation>Gestartet: %1 (siehe den Text unten).</translation>
    </message>
    <message>
        <source>could not connect %1 (see the text below)</source>
        <translation>%1 konnte nicht verbunden werden (siehe den Text unten)</translation>
    </message>
    <message>
        <source>Divider between the agents and their output</source>
        <translation>Trennlinie zwischen den Agenten und ihrer Ausgabe</translation>
    </message>
    <message>
        <source>The AI agents found on this computer and whether each is connected; choose one that is not to connect it</source>
        <translation>Die auf diesem Rechner gefundenen KI-Agenten und ob jeder verbunden ist; einen nicht verbundenen auswählen, um ihn zu verbinden</translation>
    </message>
    <message>
        <source>Reading the agents</source>
        <translation>Agenten werden gelesen</translation>
    </message>
    <message>
        <source>the read of the agents</source>
        <translation>das Lesen der Agenten</translation>
    </message>
    <message>
        <source>Connecting %1</source>
        <translation>%1 wird verbunden</translation>
    </message>
    <message>
        <source>the connection of %1</source>
        <translation>das Verbinden von %1</translation>
    </message>
    <message>
        <source>Connect is ready.</source>
        <translation>»Verbinden« ist bereit.</translation>
    </message>
</context>
<context>
    <name>TAgentsText</name>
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
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>not installed</source>
        <translation>nicht installiert</translation>
    </message>
    <message>
        <source>web chat</source>
        <translation>Web-Chat</translation>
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
    <name>TCommandLogWindow</name>
    <message>
        <source>Command log: %1</source>
        <translation>Befehlsprotokoll: %1</translation>
    </message>
    <message>
        <source>Every run of vesk since the window opened, newest last; the last %1 are kept. Copy a run with Ctrl+C or its context menu.</source>
        <translation>Jede Ausführung von vesk seit dem Öffnen des Fensters, die neueste zuletzt; die letzten %1 werden behalten. Kopieren Sie eine Ausführung mit Strg+C oder über ihr Kontextmenü.</translation>
    </message>
    <message>
        <source>Runs of vesk</source>
        <translation>Ausführungen von vesk</translation>
    </message>
    <message>
        <source>The run chosen</source>
        <translation>Die gewählte Ausführung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy command line</source>
        <translation>Befehlszeile kopieren</translation>
    </message>
    <message>
        <source>Every run of vesk since the window opened, newest last; the one chosen is shown below</source>
        <translation>Jede Ausführung von vesk seit dem Öffnen des Fensters, die neueste zuletzt; die gewählte steht darunter</translation>
    </message>
    <message>
        <source>Save log...</source>
        <translation>Protokoll speichern …</translation>
    </message>
    <message>
        <source>Save every run with its command line and output to a text file</source>
        <translation>Jeden Lauf mit seiner Befehlszeile und Ausgabe in eine Textdatei speichern</translation>
    </message>
    <message>
        <source>Where the log was saved</source>
        <translation>Wohin das Protokoll gespeichert wurde</translation>
    </message>
    <message>
        <source>Save the command log</source>
        <translation>Befehlsprotokoll speichern</translation>
    </message>
    <message>
        <source>vesk-command-log.txt</source>
        <translation>vesk-befehlsprotokoll.txt</translation>
    </message>
    <message>
        <source>Text files (*.txt *.log)</source>
        <translation>Textdateien (*.txt *.log)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert in %1</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>TDesktopBus</name>
    <message>
        <source>Show the window</source>
        <translation>Fenster zeigen</translation>
    </message>
    <message>
        <source>%1 finished.</source>
        <translation>%1 ist abgeschlossen.</translation>
    </message>
    <message>
        <source>%1 did not finish.</source>
        <translation>%1 wurde nicht abgeschlossen.</translation>
    </message>
    <message>
        <source>%1 was stopped.</source>
        <translation>%1 wurde gestoppt.</translation>
    </message>
</context>
<context>
    <name>THelp</name>
    <message>
        <source>  a window for Veskara: settings (vesk config), local models (vesk models), update (vesk update),
  agents (vesk agents, vesk connect)
Keys in the window:
</source>
        <translation>  ein Fenster für Veskara: Einstellungen (vesk config), lokale Modelle (vesk models),
  Aktualisierung (vesk update), Agenten (vesk agents, vesk connect)
Tasten im Fenster:
</translation>
    </message>
</context>
<context>
    <name>THelpButton</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Help: about this window (F1), the command log (Ctrl+L)</source>
        <translation>Hilfe: über dieses Fenster (F1), das Befehlsprotokoll (Strg+L)</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Command log</source>
        <translation>Befehlsprotokoll</translation>
    </message>
</context>
<context>
    <name>TLiveRun</name>
    <message>
        <source>Stopped.</source>
        <translation>Gestoppt.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Veskara Settings</source>
        <translation>Veskara-Einstellungen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Kopfbereich</translation>
    </message>
    <message>
        <source>Veskara version</source>
        <translation>Veskara-Version</translation>
    </message>
    <message>
        <source>Veskara folder</source>
        <translation>Veskara-Ordner</translation>
    </message>
    <message>
        <source>Private mode</source>
        <translation>Privater Modus</translation>
    </message>
    <message>
        <source>Bottom bar</source>
        <translation>Fußleiste</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Heller Stil</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Problem: %1</source>
        <translation>Problem: %1</translation>
    </message>
    <message>
        <source>Reload (F5 or Ctrl+R)</source>
        <translation>Neu laden (F5 oder Strg+R)</translation>
    </message>
    <message>
        <source>Close (Ctrl+W or Ctrl+Q)</source>
        <translation>Schließen (Strg+W oder Strg+Q)</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>Dunkler Stil</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>Rückgängig (Strg+Z)</translation>
    </message>
    <message>
        <source>What runs</source>
        <translation>Was läuft</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Gestoppt: %1</translation>
    </message>
    <message>
        <source>vesk not found</source>
        <translation>vesk nicht gefunden</translation>
    </message>
    <message>
        <source>Veskara keeps a folder that your AI agents share, and vesk is its command-line tool: this window shows and changes what vesk reports. Install Veskara, or choose its vesk program here. To have it found at every start, put vesk (or a link to it) in ~/.local/bin, or set VESK_BIN to its path.</source>
        <translation>Veskara führt einen Ordner, den Ihre KI-Agenten teilen, und vesk ist sein Befehlszeilenprogramm: Dieses Fenster zeigt und ändert, was vesk meldet. Installieren Sie Veskara oder wählen Sie hier sein Programm vesk. Damit es bei jedem Start gefunden wird, legen Sie vesk (oder eine Verknüpfung darauf) in ~/.local/bin ab oder setzen Sie VESK_BIN auf seinen Pfad.</translation>
    </message>
    <message>
        <source>vesk actions</source>
        <translation>vesk-Aktionen</translation>
    </message>
    <message>
        <source>Look again</source>
        <translation>Erneut suchen</translation>
    </message>
    <message>
        <source>Choose vesk...</source>
        <translation>vesk wählen …</translation>
    </message>
    <message>
        <source>Choose the vesk program</source>
        <translation>Das Programm vesk wählen</translation>
    </message>
    <message>
        <source>The window was not started again: &quot;%1&quot; holds a byte that is not UTF-8, which cannot be passed on unchanged. Close this window and open it again.</source>
        <translation>Das Fenster wurde nicht neu gestartet: »%1« enthält ein Byte, das kein UTF-8 ist und nicht unverändert weitergegeben werden kann. Schließen Sie dieses Fenster und öffnen Sie es erneut.</translation>
    </message>
    <message>
        <source>Could not start the window again (%1). Close this window and open it again.</source>
        <translation>Das Fenster konnte nicht neu gestartet werden (%1). Schließen Sie dieses Fenster und öffnen Sie es erneut.</translation>
    </message>
    <message>
        <source>Reading the version of vesk</source>
        <translation>Version von vesk wird gelesen</translation>
    </message>
    <message>
        <source>the read of the version</source>
        <translation>das Lesen der Version</translation>
    </message>
    <message>
        <source>Checking the chosen vesk</source>
        <translation>Das gewählte vesk wird geprüft</translation>
    </message>
    <message>
        <source>the check of the chosen vesk</source>
        <translation>die Prüfung des gewählten vesk</translation>
    </message>
    <message>
        <source>%1 did not finish: %2</source>
        <translation>%1 wurde nicht abgeschlossen: %2</translation>
    </message>
    <message>
        <source>A command is running.</source>
        <translation>Ein Befehl läuft gerade.</translation>
    </message>
    <message>
        <source>%1 Stop it and close the window?</source>
        <translation>%1 Stoppen und das Fenster schließen?</translation>
    </message>
    <message>
        <source>Stop and close</source>
        <translation>Stoppen und schließen</translation>
    </message>
    <message>
        <source>Keep running</source>
        <translation>Weiterlaufen lassen</translation>
    </message>
    <message>
        <source>%1 was not taken: asked for its version, it did not answer within %2 s.</source>
        <translation>%1 wurde nicht übernommen: Nach seiner Version gefragt, hat das Programm nicht innerhalb von %2 s geantwortet.</translation>
    </message>
    <message>
        <source>%1 was not taken: asked for its version, it was ended by signal %2.</source>
        <translation>%1 wurde nicht übernommen: Nach seiner Version gefragt, wurde das Programm durch Signal %2 beendet.</translation>
    </message>
    <message>
        <source>%1 was not taken: asked for its version, it ended with status %2 and printed nothing.</source>
        <translation>%1 wurde nicht übernommen: Nach seiner Version gefragt, endete das Programm mit Status %2 und gab nichts aus.</translation>
    </message>
    <message>
        <source>%1 was not taken: asked for its version, it ended with status %2: %3</source>
        <translation>%1 wurde nicht übernommen: Nach seiner Version gefragt, endete das Programm mit Status %2: %3</translation>
    </message>
    <message numerus="yes">
        <source>%n settings have changes that are not saved.</source>
        <translation>
            <numerusform>%n Einstellung hat Änderungen, die nicht gespeichert sind.</numerusform>
            <numerusform>%n Einstellungen haben Änderungen, die nicht gespeichert sind.</numerusform>
        </translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Alle speichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TMenu</name>
    <message numerus="yes">
        <source>%1, %n items</source>
        <translation>
            <numerusform>%1, %n Eintrag</numerusform>
            <numerusform>%1, %n Einträge</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TModelsPage</name>
    <message>
        <source>Runner</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Local models</source>
        <translation>Lokale Modelle</translation>
    </message>
    <message>
        <source>About local models</source>
        <translation>Hinweise zu lokalen Modellen</translation>
    </message>
    <message>
        <source>Type a model and press Download. Ollama: a name such as llama3.2:3b or nomic-embed-text.  llama.cpp: hf:&lt;user&gt;/&lt;repo&gt; lists its .gguf files, hf:&lt;user&gt;/&lt;repo&gt;/&lt;file&gt;.gguf or a https link downloads one.  LocalAI: localai:&lt;name&gt;.  Big downloads take a while: the size is shown before and after.</source>
        <translation>Modell eingeben und »Herunterladen« klicken. Ollama: ein Name wie llama3.2:3b oder nomic-embed-text.  llama.cpp: hf:&lt;Nutzer&gt;/&lt;Repo&gt; listet seine .gguf-Dateien, hf:&lt;Nutzer&gt;/&lt;Repo&gt;/&lt;Datei&gt;.gguf oder ein https-Link lädt eine.  LocalAI: localai:&lt;Name&gt;.  Große Modelle dauern: Die Größe steht davor und danach da.</translation>
    </message>
    <message>
        <source>Model actions</source>
        <translation>Modellaktionen</translation>
    </message>
    <message>
        <source>Where to find models</source>
        <translation>Wo gibt es Modelle?</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Auffrischen</translation>
    </message>
    <message>
        <source>Refresh models</source>
        <translation>Modelle auffrischen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Models output</source>
        <translation>Ausgabe zu den Modellen</translation>
    </message>
    <message>
        <source>Type a model name first (see &quot;Where to find models&quot;).</source>
        <translation>Geben Sie zuerst einen Modellnamen ein (siehe »Wo gibt es Modelle?«).</translation>
    </message>
    <message>
        <source>Download %1?

Models can be large (a 7-8B model is about 5 GB). The download runs until it is done.</source>
        <translation>%1 herunterladen?

Modelle können groß sein (ein Modell mit 7–8 Milliarden Parametern hat etwa 5 GB). Das Herunterladen läuft, bis es fertig ist.</translation>
    </message>
    <message>
        <source>Done: %1</source>
        <translation>Fertig: %1</translation>
    </message>
    <message>
        <source>the download of %1 did not finish (see the text above)</source>
        <translation>das Herunterladen von %1 wurde nicht abgeschlossen (siehe den Text oben)</translation>
    </message>
    <message>
        <source>Pick a model in the list first.</source>
        <translation>Wählen Sie zuerst ein Modell in der Liste aus.</translation>
    </message>
    <message>
        <source>Remove %1 from this computer?</source>
        <translation>%1 von diesem Rechner entfernen?</translation>
    </message>
    <message>
        <source>Removed: %1</source>
        <translation>Entfernt: %1</translation>
    </message>
    <message>
        <source>could not remove %1</source>
        <translation>%1 konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>%1 wird heruntergeladen</translation>
    </message>
    <message>
        <source>the download of %1</source>
        <translation>das Herunterladen von %1</translation>
    </message>
    <message>
        <source>Removing %1</source>
        <translation>%1 wird entfernt</translation>
    </message>
    <message>
        <source>the removal of %1</source>
        <translation>das Entfernen von %1</translation>
    </message>
    <message>
        <source>Divider between the models and their output</source>
        <translation>Trennlinie zwischen den Modellen und ihrer Ausgabe</translation>
    </message>
    <message>
        <source>The model that Download fetches or Remove deletes; choosing one in the list puts its name here</source>
        <translation>Das Modell, das »Herunterladen« holt oder »Entfernen« entfernt; ein Modell der Liste zu wählen setzt seinen Namen hier ein</translation>
    </message>
    <message>
        <source>The models that Ollama, llama.cpp and LocalAI hold on this computer; choosing one puts its name in the model field</source>
        <translation>Die Modelle, die Ollama, llama.cpp und LocalAI auf diesem Rechner haben; eines zu wählen setzt seinen Namen in das Modellfeld</translation>
    </message>
    <message>
        <source>Reading the models</source>
        <translation>Modelle werden gelesen</translation>
    </message>
    <message>
        <source>the read of the models</source>
        <translation>das Lesen der Modelle</translation>
    </message>
    <message>
        <source>Looking up where to find models</source>
        <translation>Fundorte für Modelle werden nachgeschlagen</translation>
    </message>
    <message>
        <source>the look-up of where to find models</source>
        <translation>das Nachschlagen der Fundorte für Modelle</translation>
    </message>
    <message>
        <source>A download is running.</source>
        <translation>Ein Modell wird gerade heruntergeladen.</translation>
    </message>
    <message>
        <source>A removal is running.</source>
        <translation>Ein Modell wird gerade entfernt.</translation>
    </message>
    <message>
        <source>Remove %1 (%2) from this computer?</source>
        <translation>%1 (%2) von diesem Rechner entfernen?</translation>
    </message>
    <message numerus="yes">
        <source>Done: %n models</source>
        <translation>
            <numerusform>Fertig: %n Modell</numerusform>
            <numerusform>Fertig: %n Modelle</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Done: %1 of %n models</source>
        <translation>
            <numerusform>Fertig: %1 von %n Modell</numerusform>
            <numerusform>Fertig: %1 von %n Modellen</numerusform>
        </translation>
    </message>
    <message>
        <source>Download queue</source>
        <translation>Warteschlange zum Herunterladen</translation>
    </message>
    <message>
        <source>%1 is in the queue already.</source>
        <translation>%1 steht schon in der Warteschlange.</translation>
    </message>
    <message>
        <source>Added to the queue: %1</source>
        <translation>In die Warteschlange gestellt: %1</translation>
    </message>
    <message>
        <source>Add to queue</source>
        <translation>Einreihen</translation>
    </message>
    <message>
        <source>Download of %1</source>
        <translation>Herunterladen von %1</translation>
    </message>
    <message>
        <source>Removal of %1</source>
        <translation>Entfernen von %1</translation>
    </message>
    <message numerus="yes">
        <source>Where to find models: %n lines in the output below</source>
        <translation>
            <numerusform>»Wo gibt es Modelle?«: %n Zeile in der Ausgabe unten</numerusform>
            <numerusform>»Wo gibt es Modelle?«: %n Zeilen in der Ausgabe unten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TModelsText</name>
    <message numerus="yes">
        <source>%n local models, %1 in all.</source>
        <translation>
            <numerusform>%n lokales Modell, insgesamt %1.</numerusform>
            <numerusform>%n lokale Modelle, insgesamt %1.</numerusform>
        </translation>
    </message>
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
    <message numerus="yes">
        <source>%n local models, at least %1 in all.</source>
        <translation>
            <numerusform>%n lokales Modell, insgesamt mindestens %1.</numerusform>
            <numerusform>%n lokale Modelle, insgesamt mindestens %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TOutputPane</name>
    <message>
        <source>Copy link address</source>
        <translation>Link-Adresse kopieren</translation>
    </message>
    <message>
        <source>Open link</source>
        <translation>Link öffnen</translation>
    </message>
</context>
<context>
    <name>TPageTable</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Local models</source>
        <translation>Lokale Modelle</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agenten</translation>
    </message>
</context>
<context>
    <name>TProgressText</name>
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
    <name>TQueueRow</name>
    <message>
        <source>The downloads that start when the one running has ended</source>
        <translation>Die Modelle, die heruntergeladen werden, sobald das laufende fertig ist</translation>
    </message>
    <message>
        <source>Clear queue</source>
        <translation>Warteschlange leeren</translation>
    </message>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>%1 aus der Warteschlange entfernen</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Danach: %1</translation>
    </message>
</context>
<context>
    <name>TReaderEvents</name>
    <message>
        <source>row %1 of %2</source>
        <translation>Zeile %1 von %2</translation>
    </message>
</context>
<context>
    <name>TRecordModel</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TRecordSort</name>
    <message>
        <source>sorted ascending</source>
        <translation>aufsteigend sortiert</translation>
    </message>
    <message>
        <source>sorted descending</source>
        <translation>absteigend sortiert</translation>
    </message>
</context>
<context>
    <name>TReportList</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>end of list</source>
        <translation>Ende der Liste</translation>
    </message>
</context>
<context>
    <name>TRunLog</name>
    <message>
        <source>live</source>
        <translation>live</translation>
    </message>
    <message>
        <source>captured</source>
        <translation>erfasst</translation>
    </message>
    <message>
        <source>[%1 characters left out here]</source>
        <translation>[%1 Zeichen hier ausgelassen]</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1.%2 s</source>
        <translation>%1,%2 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>Time: %1
Command: %2
Run: %3
Took: %4
Status: %5
Output:
</source>
        <translation>Zeit: %1
Befehl: %2
Ausführung: %3
Dauer: %4
Status: %5
Ausgabe:
</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführung</translation>
    </message>
    <message>
        <source>Took</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>signal %1</source>
        <translation>Signal %1</translation>
    </message>
    <message>
        <source>not started</source>
        <translation>nicht gestartet</translation>
    </message>
</context>
<context>
    <name>TSaveFile</name>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is a named pipe, not a file</source>
        <translation>es ist eine benannte Pipe, keine Datei</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>es ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>es ist ein Socket, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>TSettingsPage</name>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>For</source>
        <translation>Gilt für</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Filter settings</source>
        <translation>Einstellungen filtern</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Filter leeren</translation>
    </message>
    <message>
        <source>Setting editor</source>
        <translation>Einstellung bearbeiten</translation>
    </message>
    <message>
        <source>Setting name</source>
        <translation>Name der Einstellung</translation>
    </message>
    <message>
        <source>Setting description</source>
        <translation>Beschreibung der Einstellung</translation>
    </message>
    <message>
        <source>Values it takes</source>
        <translation>Mögliche Werte</translation>
    </message>
    <message>
        <source>Value row</source>
        <translation>Wertzeile</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No change.</source>
        <translation>Keine Änderung.</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <source>Reset: %1</source>
        <translation>Zurückgesetzt: %1</translation>
    </message>
    <message>
        <source>No setting matches the filter</source>
        <translation>Keine Einstellung passt zum Filter</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Choose a folder for the value</source>
        <translation>Einen Ordner als Wert wählen</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Pick one of the values this setting takes</source>
        <translation>Einen der Werte wählen, die diese Einstellung annimmt</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>Copy name</source>
        <translation>Name kopieren</translation>
    </message>
    <message>
        <source>Copy value</source>
        <translation>Wert kopieren</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>Einen Ordner wählen</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source>Every setting of vesk config; the one chosen is shown below, to change or reset</source>
        <translation>Jede Einstellung von vesk config; die gewählte steht darunter, zum Ändern oder Zurücksetzen</translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation>Wert von %1</translation>
    </message>
    <message>
        <source>Shows only the settings that hold this text in their name, value, description, kind, From or For</source>
        <translation>Zeigt nur die Einstellungen, die diesen Text in Name, Wert, Beschreibung, Art, Herkunft oder Gilt für enthalten</translation>
    </message>
    <message>
        <source>Divider between the settings and the editor</source>
        <translation>Trennlinie zwischen den Einstellungen und ihrer Bearbeitung</translation>
    </message>
    <message>
        <source>Reading the settings</source>
        <translation>Einstellungen werden gelesen</translation>
    </message>
    <message>
        <source>the read of the settings</source>
        <translation>das Lesen der Einstellungen</translation>
    </message>
    <message>
        <source>Reading private mode</source>
        <translation>Privater Modus wird gelesen</translation>
    </message>
    <message>
        <source>the read of private mode</source>
        <translation>das Lesen des privaten Modus</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>%1 wird gespeichert</translation>
    </message>
    <message>
        <source>the saving of %1</source>
        <translation>das Speichern von %1</translation>
    </message>
    <message>
        <source>Resetting %1</source>
        <translation>%1 wird zurückgesetzt</translation>
    </message>
    <message>
        <source>the reset of %1</source>
        <translation>das Zurücksetzen von %1</translation>
    </message>
    <message>
        <source>Undoing the change of %1</source>
        <translation>Die Änderung von %1 wird rückgängig gemacht</translation>
    </message>
    <message>
        <source>the undoing of the change of %1</source>
        <translation>das Rückgängigmachen der Änderung von %1</translation>
    </message>
    <message>
        <source>Changed meanwhile in vesk: %1. What you typed is kept, not saved.</source>
        <translation>Inzwischen in vesk geändert: %1. Ihre Eingabe bleibt erhalten, nicht gespeichert.</translation>
    </message>
    <message>
        <source>No longer listed by vesk: %1. What you typed for it is dropped.</source>
        <translation>Von vesk nicht mehr aufgeführt: %1. Ihre Eingabe dafür wird verworfen.</translation>
    </message>
    <message>
        <source>%1 (not saved)</source>
        <extracomment>a value typed in the editor that is kept for the session but not sent to vesk</extracomment>
        <translation>%1 (nicht gespeichert)</translation>
    </message>
    <message>
        <source>%1, not saved</source>
        <extracomment>what a screen reader says of a value typed and not saved</extracomment>
        <translation>%1, nicht gespeichert</translation>
    </message>
    <message>
        <source>Filter row</source>
        <translation>Filterzeile</translation>
    </message>
    <message>
        <source>Changed only</source>
        <translation>Nur geänderte</translation>
    </message>
    <message>
        <source>Changed only (Alt+G)</source>
        <translation>Nur geänderte (Alt+G)</translation>
    </message>
    <message>
        <source>Shows only the settings whose value does not come from the default</source>
        <translation>Zeigt nur die Einstellungen, deren Wert nicht vom Standardwert kommt</translation>
    </message>
    <message>
        <source>Not at its default</source>
        <translation>Nicht auf dem Standardwert</translation>
    </message>
    <message>
        <source>How many settings the filter shows</source>
        <translation>Wie viele Einstellungen der Filter zeigt</translation>
    </message>
    <message>
        <source>Why the list is empty</source>
        <translation>Warum die Liste leer ist</translation>
    </message>
    <message>
        <source>No setting differs from its default.</source>
        <translation>Keine Einstellung weicht von ihrem Standardwert ab.</translation>
    </message>
    <message>
        <source>No setting matches &quot;%1&quot;.</source>
        <translation>Keine Einstellung passt zu »%1«.</translation>
    </message>
    <message>
        <source>Copy as command</source>
        <translation>Als Befehl kopieren</translation>
    </message>
    <message>
        <source>Copy changed settings as commands</source>
        <translation>Geänderte Einstellungen als Befehle kopieren</translation>
    </message>
    <message>
        <source>Values of %1</source>
        <translation>Werte von %1</translation>
    </message>
    <message>
        <source>Put back: %1</source>
        <translation>Wiederhergestellt: %1</translation>
    </message>
</context>
<context>
    <name>TSettingsText</name>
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
        <source>%n settings, %1 not at their default. Changes apply to the next vesk command. You change them as &quot;%2&quot;.</source>
        <translation>
            <numerusform>%n Einstellung, %1 nicht auf dem Standardwert. Änderungen gelten ab dem nächsten vesk-Befehl. Sie ändern sie als »%2«.</numerusform>
            <numerusform>%n Einstellungen, %1 nicht auf dem Standardwert. Änderungen gelten ab dem nächsten vesk-Befehl. Sie ändern sie als »%2«.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n settings shown</source>
        <translation>
            <numerusform>%1 von %n Einstellung angezeigt</numerusform>
            <numerusform>%1 von %n Einstellungen angezeigt</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was not put back as it was: vesk no longer lists it</source>
        <translation>%1 wurde nicht wie vorher wiederhergestellt: vesk führt die Einstellung nicht mehr auf</translation>
    </message>
    <message>
        <source>%1 was not put back as it was: now &quot;%2&quot; (%3), before the change &quot;%4&quot; (%5)</source>
        <extracomment>%3 and %5: the words of the column From</extracomment>
        <translation>%1 wurde nicht wie vorher wiederhergestellt: jetzt »%2« (%3), vor der Änderung »%4« (%5)</translation>
    </message>
    <message>
        <source>A name: letters, digits, dot, dash, underscore, colon, slash</source>
        <translation>Ein Name: Buchstaben, Ziffern, Punkt, Bindestrich, Unterstrich, Doppelpunkt, Schrägstrich</translation>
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
    <name>TStatusLine</name>
    <message>
        <source>Problem: %1</source>
        <translation>Problem: %1</translation>
    </message>
</context>
<context>
    <name>TUpdatePage</name>
    <message>
        <source>Installed version</source>
        <translation>Installierte Version</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Update output</source>
        <translation>Ausgabe der Aktualisierung</translation>
    </message>
    <message>
        <source>A newer version is available.</source>
        <translation>Eine neuere Version ist verfügbar.</translation>
    </message>
    <message>
        <source>Up to date.</source>
        <translation>Auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>could not check for updates (see the text below)</source>
        <translation>die Suche nach Aktualisierungen ist fehlgeschlagen (siehe den Text unten)</translation>
    </message>
    <message>
        <source>the update did not finish (see the text below); nothing was changed if the check failed</source>
        <translation>die Aktualisierung wurde nicht abgeschlossen (siehe den Text unten); schlug die Prüfung fehl, wurde nichts geändert</translation>
    </message>
    <message>
        <source>Updating Veskara</source>
        <translation>Veskara wird aktualisiert</translation>
    </message>
    <message>
        <source>the update</source>
        <translation>die Aktualisierung</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>Checking for updates</source>
        <translation>Nach Aktualisierungen wird gesucht</translation>
    </message>
    <message>
        <source>the check for updates</source>
        <translation>die Suche nach Aktualisierungen</translation>
    </message>
    <message>
        <source>Update Veskara now?

Your files stay; only the program is replaced. When it is done, Restart now opens the window again on the new version.</source>
        <translation>Veskara jetzt aktualisieren?

Ihre Dateien bleiben; nur das Programm wird ersetzt. Danach öffnet »Jetzt neu starten« das Fenster erneut mit der neuen Version.</translation>
    </message>
    <message>
        <source>Updated. Press Restart now to use the new version.</source>
        <translation>Aktualisiert. Klicken Sie auf »Jetzt neu starten«, um die neue Version zu verwenden.</translation>
    </message>
    <message>
        <source>An update is running.</source>
        <translation>Veskara wird gerade aktualisiert.</translation>
    </message>
    <message>
        <source>The update downloads the new version, checks its sha256 and runs its setup on this Veskara folder. Your files stay; only the program is replaced (the old one is kept in vesk/old/).
</source>
        <translation>Die Aktualisierung lädt die neue Version herunter, prüft ihre SHA-256-Summe und führt ihre Einrichtung in diesem Veskara-Ordner aus. Ihre Dateien bleiben; nur das Programm wird ersetzt (das alte bleibt in vesk/old/).
</translation>
    </message>
    <message>
        <source>A newer version is available. Update now is ready.</source>
        <translation>Eine neuere Version ist verfügbar. »Jetzt aktualisieren« ist bereit.</translation>
    </message>
    <message>
        <source>Updated. Restart now opens the new version.</source>
        <translation>Aktualisiert. »Jetzt neu starten« öffnet die neue Version.</translation>
    </message>
    <message>
        <source>Veskara %1 is installed.</source>
        <translation>Veskara %1 ist installiert.</translation>
    </message>
    <message>
        <source>Update of Veskara</source>
        <translation>Aktualisierung von Veskara</translation>
    </message>
</context>
<context>
    <name>TUpdateText</name>
    <message>
        <source>Veskara %1 is up to date.</source>
        <translation>Veskara %1 ist aktuell.</translation>
    </message>
    <message>
        <source>Installed: %1.  Press &quot;Check for updates&quot; to look for a newer Veskara.</source>
        <translation>Installiert: %1.  Klicken Sie auf »Nach Aktualisierungen suchen«, um nach einem neueren Veskara zu suchen.</translation>
    </message>
    <message>
        <source>A newer Veskara is available.  Installed: %1.  Press &quot;Update now&quot;.</source>
        <translation>Ein neueres Veskara ist verfügbar.  Installiert: %1.  Klicken Sie auf »Jetzt aktualisieren«.</translation>
    </message>
</context>
<context>
    <name>TValuePicker</name>
    <message>
        <source>Values</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>Filter values</source>
        <translation>Werte filtern</translation>
    </message>
    <message numerus="yes">
        <source>Values, %n items, %1 checked; type to narrow, Down to go in</source>
        <translation>
            <numerusform>Werte, %n Eintrag, %1 gewählt; tippen zum Filtern, Pfeil nach unten für die Liste</numerusform>
            <numerusform>Werte, %n Einträge, %1 gewählt; tippen zum Filtern, Pfeil nach unten für die Liste</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Values, %n items; type to narrow, Down to go in</source>
        <translation>
            <numerusform>Werte, %n Eintrag; tippen zum Filtern, Pfeil nach unten für die Liste</numerusform>
            <numerusform>Werte, %n Einträge; tippen zum Filtern, Pfeil nach unten für die Liste</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n Eintrag</numerusform>
            <numerusform>%n Einträge</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TVersionText</name>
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
    <name>TWindowKeys</name>
    <message>
        <source>F5, Ctrl+R</source>
        <translation>F5, Strg+R</translation>
    </message>
    <message>
        <source>reload the page shown</source>
        <translation>die angezeigte Seite neu laden</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Strg+F</translation>
    </message>
    <message>
        <source>filter the settings</source>
        <translation>die Einstellungen filtern</translation>
    </message>
    <message>
        <source>Ctrl+W, Ctrl+Q</source>
        <translation>Strg+W, Strg+Q</translation>
    </message>
    <message>
        <source>close the window, stopping a download or update that runs</source>
        <translation>das Fenster schließen und ein laufendes Herunterladen oder eine laufende Aktualisierung stoppen</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>show the window&apos;s version, the vesk it runs, its licence and these keys</source>
        <translation>die Version des Fensters, das ausgeführte vesk, die Lizenz und diese Tasten zeigen</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Strg+L</translation>
    </message>
    <message>
        <source>show the command log: every run of vesk since the window opened</source>
        <translation>das Befehlsprotokoll zeigen: jede Ausführung von vesk seit dem Öffnen des Fensters</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Strg+Z</translation>
    </message>
    <message>
        <source>undo the last Save or Reset, outside a text field</source>
        <translation>das letzte Speichern oder Zurücksetzen rückgängig machen, außerhalb eines Textfelds</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Strg+C</translation>
    </message>
    <message>
        <source>copy the selected row of a list</source>
        <translation>die gewählte Zeile einer Liste kopieren</translation>
    </message>
    <message>
        <source>Alt+G</source>
        <translation>Alt+G</translation>
    </message>
    <message>
        <source>show only the settings not at their default, or all again</source>
        <translation>nur die Einstellungen zeigen, die nicht auf dem Standardwert sind, oder wieder alle</translation>
    </message>
    <message>
        <source>Alt+1 to Alt+%1</source>
        <translation>Alt+1 bis Alt+%1</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>show the %1 page</source>
        <translation>die Seite %1 zeigen</translation>
    </message>
</context>
</TS>
