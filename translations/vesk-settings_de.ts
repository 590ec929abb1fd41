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
</TS>
