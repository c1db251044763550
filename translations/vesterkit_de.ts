<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>vesterkit</name>
    <message>
        <source>Try &apos;vesterkit --help&apos; for more information.</source>
        <translation>„vesterkit --help“ gibt weitere Informationen.</translation>
    </message>
</context>
<context>
    <name>vk::BackgroundsPage</name>
    <message>
        <source>Dither</source>
        <translation>Rastern</translation>
    </message>
    <message>
        <source>Reduce the background pictures to their colors by error diffusion instead of the nearest color (not at 65k colors)</source>
        <translation>Die Hintergrundbilder durch Fehlerdiffusion statt mit der nächstliegenden Farbe auf ihre Farben bringen (nicht bei 65k Farben)</translation>
    </message>
    <message>
        <source>No backgrounds</source>
        <translation>Keine Hintergründe</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Satz</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>both</source>
        <translation>beide</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>&amp;Colors:</source>
        <translation>&amp;Farben:</translation>
    </message>
    <message>
        <source>Backgrounds</source>
        <translation>Hintergründe</translation>
    </message>
    <message>
        <source>Each row a background: its picture, set, page, first and last hour</source>
        <translation>Jede Zeile ein Hintergrund: sein Bild, Satz, Seite, erste und letzte Stunde</translation>
    </message>
    <message>
        <source>Change background colors</source>
        <translation>Farben der Hintergründe ändern</translation>
    </message>
    <message>
        <source>Change dithering</source>
        <translation>Rastern ändern</translation>
    </message>
    <message>
        <source>Add background</source>
        <translation>Hintergrund hinzufügen</translation>
    </message>
    <message>
        <source>Edit background</source>
        <translation>Hintergrund bearbeiten</translation>
    </message>
    <message>
        <source>Delete background</source>
        <translation>Hintergrund löschen</translation>
    </message>
</context>
<context>
    <name>vk::ColorDepth</name>
    <message>
        <source>Use colors set in Orvella (1 bit)</source>
        <translation>In Orvella eingestellte Farben (1 Bit)</translation>
    </message>
    <message>
        <source>4 Grayscale</source>
        <translation>4 Graustufen</translation>
    </message>
    <message>
        <source>16 Grayscale</source>
        <translation>16 Graustufen</translation>
    </message>
    <message>
        <source>256 Colors</source>
        <translation>256 Farben</translation>
    </message>
    <message>
        <source>65k Colors</source>
        <translation>65k Farben</translation>
    </message>
    <message>
        <source>depth %1</source>
        <translation>Farbtiefe %1</translation>
    </message>
    <message>
        <source>Use colors set in Orvella</source>
        <translation>In Orvella eingestellte Farben</translation>
    </message>
</context>
<context>
    <name>vk::EditorCommandLine</name>
    <message>
        <source>vesterkit (Orvella Vesterkit) %1
</source>
        <translation>vesterkit (Orvella Vesterkit) %1
</translation>
    </message>
    <message>
        <source>Orvella Vesterkit: design themes for the Orvella clock for Palm OS handhelds
and compile them into Palm theme databases. Themes can also be compiled
without a window, with vesterkit-build.</source>
        <translation>Orvella Vesterkit: Themen für die Orvella-Uhr auf Palm-OS-Handhelds gestalten
und zu Palm-Themendatenbanken kompilieren. Themen lassen sich auch ohne
Fenster kompilieren, mit vesterkit-build.</translation>
    </message>
    <message>
        <source>only one project can be opened, not %1</source>
        <translation>es lässt sich nur ein Projekt öffnen, nicht %1</translation>
    </message>
    <message>
        <source>vesterkit: no display is available; the editor needs a graphical session (to compile a theme without one: vesterkit-build PROJECT.ovt)</source>
        <translation>vesterkit: kein Bildschirm verfügbar; der Editor braucht eine grafische Sitzung (ein Thema ohne sie kompilieren: vesterkit-build PROJEKT.ovt)</translation>
    </message>
    <message>
        <source>The theme project (.ovt) to open, as File &gt; Open does, or the theme database (.pdb) to import, as File &gt; Import theme database does.</source>
        <translation>Das zu öffnende Themenprojekt (.ovt), wie mit Datei &gt; Öffnen, oder die zu importierende Themendatenbank (.pdb), wie mit Datei &gt; Themendatenbank importieren.</translation>
    </message>
</context>
<context>
    <name>vk::FailureText</name>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genug Speicher</translation>
    </message>
</context>
<context>
    <name>vk::FieldLabels</name>
    <message>
        <source>no valid color</source>
        <translation>keine gültige Farbe</translation>
    </message>
    <message>
        <source>red %1, green %2, blue %3 (%4)</source>
        <translation>Rot %1, Grün %2, Blau %3 (%4)</translation>
    </message>
</context>
<context>
    <name>vk::ImportDatabase</name>
    <message>
        <source>The theme would write %1, outside the folder %2; nothing was written.</source>
        <translation>Das Thema würde %1 außerhalb des Ordners %2 schreiben; nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>New folder for the imported theme</source>
        <translation>Neuer Ordner für das importierte Thema</translation>
    </message>
    <message>
        <source>%1 already exists. A theme is imported into a new folder; choose a name that is not taken.</source>
        <translation>%1 existiert bereits. Ein Thema wird in einen neuen Ordner importiert; wählen Sie einen Namen, den es noch nicht gibt.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The theme was imported, with these notes:</source>
        <translation>Das Thema wurde importiert, mit diesen Hinweisen:</translation>
    </message>
</context>
<context>
    <name>vk::Licence</name>
    <message>
        <source>Copyright (C) 2026 The Orvella Vesterkit developers
License MIT: &lt;https://opensource.org/license/mit&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</source>
        <translation>Copyright (C) 2026 Die Entwickler von Orvella Vesterkit
Lizenz MIT: &lt;https://opensource.org/license/mit&gt;.
Dies ist freie Software: Sie dürfen sie ändern und weitergeben.
Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.
</translation>
    </message>
</context>
<context>
    <name>vk::NumbersPage</name>
    <message>
        <source>Load Image</source>
        <translation>Bild laden</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Select font bmp</source>
        <translation>Ziffern-Bitmap wählen</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>&amp;Colors:</source>
        <translation>&amp;Farben:</translation>
    </message>
    <message>
        <source>&amp;T:</source>
        <translation>&amp;T:</translation>
    </message>
    <message>
        <source>&amp;B:</source>
        <translation>&amp;H:</translation>
    </message>
    <message>
        <source>Digit color</source>
        <translation>Farbe der Ziffern</translation>
    </message>
    <message>
        <source>Digit background color</source>
        <translation>Hintergrundfarbe der Ziffern</translation>
    </message>
    <message>
        <source>Fo&amp;nt:</source>
        <translation>&amp;Schrift:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>&amp;Move:</source>
        <translation>&amp;Versatz:</translation>
    </message>
    <message>
        <source>Move left or right</source>
        <translation>Versatz nach links oder rechts</translation>
    </message>
    <message>
        <source>Move up or down</source>
        <translation>Versatz nach oben oder unten</translation>
    </message>
    <message>
        <source>Change font</source>
        <translation>Schrift ändern</translation>
    </message>
    <message>
        <source>Change size</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Move digits</source>
        <translation>Ziffern versetzen</translation>
    </message>
    <message>
        <source>Change digit color</source>
        <translation>Farbe der Ziffern ändern</translation>
    </message>
    <message>
        <source>Change digit background</source>
        <translation>Hintergrund der Ziffern ändern</translation>
    </message>
    <message>
        <source>Change digit colors</source>
        <translation>Farben der Ziffern ändern</translation>
    </message>
    <message>
        <source>Load digits</source>
        <translation>Ziffern laden</translation>
    </message>
    <message>
        <source>Clear digits</source>
        <translation>Ziffern leeren</translation>
    </message>
</context>
<context>
    <name>vk::PDBFile</name>
    <message>
        <source>A Palm database cannot hold more than %1 records</source>
        <translation>Eine Palm-Datenbank kann nicht mehr als %1 Datensätze enthalten</translation>
    </message>
    <message>
        <source>The records are too large for a Palm database</source>
        <translation>Die Datensätze sind zu groß für eine Palm-Datenbank</translation>
    </message>
</context>
<context>
    <name>vk::PDBReader</name>
    <message>
        <source>%1 is not a valid Palm database: %2</source>
        <translation>%1 ist keine gültige Palm-Datenbank: %2</translation>
    </message>
    <message>
        <source>it is a resource database, not a record database</source>
        <translation>sie ist eine Ressourcen-Datenbank, keine Datensatz-Datenbank</translation>
    </message>
    <message>
        <source>its record list continues in a second list, which is not supported</source>
        <translation>ihre Datensatzliste wird in einer zweiten Liste fortgesetzt, was nicht unterstützt wird</translation>
    </message>
    <message>
        <source>its record list of %1 entries ends at byte %2, beyond the end of the file (%3 bytes)</source>
        <translation>ihre Datensatzliste mit %1 Einträgen endet bei Byte %2, hinter dem Ende der Datei (%3 Bytes)</translation>
    </message>
    <message>
        <source>its %1 at offset %2 lies outside the data area (bytes %3 to %4)</source>
        <translation>ihr %1 an Position %2 liegt außerhalb des Datenbereichs (Bytes %3 bis %4)</translation>
    </message>
    <message>
        <source>application info block</source>
        <translation>Anwendungsinfoblock</translation>
    </message>
    <message>
        <source>sort info block</source>
        <translation>Sortierinfoblock</translation>
    </message>
    <message>
        <source>record %1 starts at offset %2, inside the header and record list, which end at %3</source>
        <translation>Datensatz %1 beginnt an Position %2, innerhalb von Kopf und Datensatzliste, die bei %3 enden</translation>
    </message>
    <message>
        <source>record %1 starts at offset %2, beyond the end of the file (%3 bytes)</source>
        <translation>Datensatz %1 beginnt an Position %2, hinter dem Ende der Datei (%3 Bytes)</translation>
    </message>
    <message>
        <source>record %1 starts at offset %2, before record %3 (offset %4)</source>
        <translation>Datensatz %1 beginnt an Position %2, vor Datensatz %3 (Position %4)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, shorter than the %2-byte header</source>
        <translation>sie ist %1 Bytes lang, kürzer als der Kopf von %2 Bytes</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, too large for a theme database</source>
        <translation>%1 ist größer als %2 MB, zu groß für eine Themendatenbank</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>Die Datei %1 kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>vk::PalmBitmapDecode</name>
    <message>
        <source>the bitmap has version %1; only version 2 is read</source>
        <translation>die Bitmap hat die Version %1; gelesen wird nur Version 2</translation>
    </message>
    <message>
        <source>the bitmap has %1 bits per pixel; 1, 2, 4, 8 or 16 are read</source>
        <translation>die Bitmap hat %1 Bit pro Pixel; gelesen werden 1, 2, 4, 8 oder 16</translation>
    </message>
    <message>
        <source>the bitmap has the flags 0x%1: compressed bitmaps, color tables and the other options are not read</source>
        <translation>die Bitmap hat die Flags 0x%1: komprimierte Bitmaps, Farbtabellen und die übrigen Optionen werden nicht gelesen</translation>
    </message>
    <message>
        <source>the 16-bit bitmap lacks the direct color flag</source>
        <translation>der 16-Bit-Bitmap fehlt das Flag für direkte Farben</translation>
    </message>
    <message>
        <source>the bitmap of %1 bits per pixel has the direct color flag</source>
        <translation>die Bitmap mit %1 Bit pro Pixel hat das Flag für direkte Farben</translation>
    </message>
    <message>
        <source>the bitmap holds further depths, which are not read</source>
        <translation>die Bitmap enthält weitere Farbtiefen, die nicht gelesen werden</translation>
    </message>
    <message>
        <source>the bitmap is %1 x %2 pixels, without a pixel</source>
        <translation>die Bitmap hat %1 × %2 Pixel, also kein einziges</translation>
    </message>
    <message>
        <source>the bitmap&apos;s rows are %1 bytes long, but %2 pixels at %3 bits take %4</source>
        <translation>die Zeilen der Bitmap sind %1 Bytes lang, aber %2 Pixel zu %3 Bit brauchen %4</translation>
    </message>
    <message>
        <source>the bitmap is %1 x %2 pixels, too large</source>
        <translation>die Bitmap hat %1 × %2 Pixel, zu viele</translation>
    </message>
    <message>
        <source>the bitmap&apos;s transparent index %1 does not fit %2 bits</source>
        <translation>der transparente Index %1 der Bitmap passt nicht in %2 Bit</translation>
    </message>
    <message>
        <source>the bitmap is %1 bytes long, shorter than its %2-byte header</source>
        <translation>die Bitmap ist %1 Bytes lang, kürzer als ihr Kopf von %2 Bytes</translation>
    </message>
    <message>
        <source>the bitmap is %1 bytes long; %2 x %3 pixels at %4 bits need %5</source>
        <translation>die Bitmap ist %1 Bytes lang; %2 × %3 Pixel zu %4 Bit brauchen %5</translation>
    </message>
    <message>
        <source>the 16-bit bitmap has %1-%2-%3 bits of red, green and blue; only 5-6-5 is read</source>
        <translation>die 16-Bit-Bitmap hat %1-%2-%3 Bit für Rot, Grün und Blau; gelesen wird nur 5-6-5</translation>
    </message>
    <message>
        <source>there is not enough memory for a picture of %1 x %2 pixels</source>
        <translation>es ist nicht genug Speicher für ein Bild von %1 × %2 Pixeln da</translation>
    </message>
</context>
<context>
    <name>vk::PictureFile</name>
    <message>
        <source>%1 is not a valid bitmap file</source>
        <translation>%1 ist keine gültige Bitmap-Datei</translation>
    </message>
    <message>
        <source>%1 is not a valid %2 file</source>
        <translation>%1 ist keine gültige %2-Datei</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>Windows Bitmaps (*.bmp)</source>
        <translation>Windows-Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, too large for a picture</source>
        <translation>%1 ist größer als %2 MB, zu groß für ein Bild</translation>
    </message>
    <message>
        <source>%1 declares a picture of %2 x %3 pixels; pictures of more than %4 pixels on a side or more pixels than %5 x %5 are not read</source>
        <translation>%1 gibt ein Bild von %2 x %3 Pixeln an; Bilder mit mehr als %4 Pixeln an einer Seite oder mehr Pixeln als %5 x %5 werden nicht gelesen</translation>
    </message>
    <message>
        <source>%1 is a JPEG picture of %2 scans; pictures of more than %3 scans are not read</source>
        <translation>%1 ist ein JPEG-Bild aus %2 Scans; Bilder aus mehr als %3 Scans werden nicht gelesen</translation>
    </message>
</context>
<context>
    <name>vk::ProfileFile</name>
    <message>
        <source>%1 is larger than %2 MB, too large for a project file</source>
        <translation>%1 ist größer als %2 MB, zu groß für eine Projektdatei</translation>
    </message>
</context>
<context>
    <name>vk::ProjectFile</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>%1 is not a theme project</source>
        <translation>%1 ist kein Themenprojekt</translation>
    </message>
    <message>
        <source>The picture %1 has a &quot;|&quot; in its name or folder, which a project file cannot store; rename it first.</source>
        <translation>Das Bild %1 hat ein &quot;|&quot; im Namen oder Ordner, das eine Projektdatei nicht speichern kann; benennen Sie es zuerst um.</translation>
    </message>
    <message>
        <source>%1 lists %2 backgrounds; projects of more than %3 are not read</source>
        <translation>%1 führt %2 Hintergründe auf; Projekte mit mehr als %3 werden nicht gelesen</translation>
    </message>
</context>
<context>
    <name>vk::QtDialogs</name>
    <message>
        <source>Orvella Vesterkit</source>
        <translation>Orvella Vesterkit</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
</context>
<context>
    <name>vk::SafeFile</name>
    <message>
        <source>Cannot create file %1</source>
        <translation>Die Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Cannot write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>vk::StripControls</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Windows bitmap (*.bmp)</source>
        <translation>Windows-Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Show as the handheld gets it</source>
        <translation>Wie auf dem Handheld zeigen</translation>
    </message>
    <message>
        <source>Show the strip reduced to its colors, as the theme database holds it; a click in it still picks the color of the strip as edited</source>
        <translation>Den Streifen auf seine Farben reduziert zeigen, wie ihn die Themendatenbank enthält; ein Klick hinein wählt weiterhin die Farbe des bearbeiteten Streifens</translation>
    </message>
    <message>
        <source>Transparent color:</source>
        <translation>Transparente Farbe:</translation>
    </message>
    <message>
        <source>(Click in preview to change)</source>
        <translation>(Zum Ändern in die Vorschau klicken)</translation>
    </message>
    <message>
        <source>No numbers</source>
        <translation>Keine Ziffern</translation>
    </message>
    <message>
        <source>No symbols</source>
        <translation>Keine Symbole</translation>
    </message>
    <message>
        <source>Transparent color</source>
        <translation>Transparente Farbe</translation>
    </message>
    <message>
        <source>Choose the transparent color among the strip&apos;s own colors</source>
        <translation>Die transparente Farbe unter den Farben des Streifens wählen</translation>
    </message>
    <message>
        <source>Choose the transparent color</source>
        <translation>Transparente Farbe wählen</translation>
    </message>
    <message>
        <source>Change transparency</source>
        <translation>Transparenz ändern</translation>
    </message>
    <message>
        <source>The strip, %1 by %2 pixels; a click in it takes the color under the pointer as the transparent color</source>
        <translation>Der Streifen, %1 mal %2 Pixel; ein Klick hinein nimmt die Farbe unter dem Zeiger als transparente Farbe</translation>
    </message>
    <message>
        <source>Pick transparent color</source>
        <translation>Transparente Farbe wählen</translation>
    </message>
</context>
<context>
    <name>vk::SymbolsPage</name>
    <message>
        <source>Exchange Color</source>
        <translation>Farbe tauschen</translation>
    </message>
    <message>
        <source>(exchanges the transparent color with a new one)</source>
        <translation>(ersetzt die transparente Farbe durch eine neue)</translation>
    </message>
    <message>
        <source>Load Image</source>
        <translation>Bild laden</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Select symbol bmp</source>
        <translation>Symbol-Bitmap wählen</translation>
    </message>
    <message>
        <source>&amp;Colors:</source>
        <translation>&amp;Farben:</translation>
    </message>
    <message>
        <source>Load symbols</source>
        <translation>Symbole laden</translation>
    </message>
    <message>
        <source>Default symbols</source>
        <translation>Standardsymbole</translation>
    </message>
    <message>
        <source>Clear symbols</source>
        <translation>Symbole leeren</translation>
    </message>
    <message>
        <source>Exchange symbol color</source>
        <translation>Farbe der Symbole tauschen</translation>
    </message>
    <message>
        <source>Change symbol colors</source>
        <translation>Farben der Symbole ändern</translation>
    </message>
</context>
<context>
    <name>vk::TFilenameEdit</name>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
</context>
<context>
    <name>vk::TForm1</name>
    <message>
        <source>Orvella theme (*.ovt)</source>
        <translation>Orvella-Thema (*.ovt)</translation>
    </message>
    <message>
        <source>Orvella Vesterkit</source>
        <translation>Orvella Vesterkit</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>Backgrounds</source>
        <translation>Hintergründe</translation>
    </message>
    <message>
        <source>Numbers</source>
        <translation>Ziffern</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>New theme</source>
        <translation>Neues Thema</translation>
    </message>
    <message>
        <source>Open theme</source>
        <translation>Thema öffnen</translation>
    </message>
    <message>
        <source>Save theme</source>
        <translation>Thema speichern</translation>
    </message>
    <message>
        <source>Create theme</source>
        <translation>Thema erstellen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Create theme</source>
        <translation>Thema &amp;erstellen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>Are you sure to start a new theme?</source>
        <translation>Wirklich ein neues Thema beginnen?</translation>
    </message>
    <message>
        <source>Load Orvella theme</source>
        <translation>Orvella-Thema laden</translation>
    </message>
    <message>
        <source>Save Orvella theme</source>
        <translation>Orvella-Thema speichern</translation>
    </message>
    <message>
        <source>The theme database would replace the project file %1; save the project under a name ending in .ovt first.</source>
        <translation>Die Themendatenbank würde die Projektdatei %1 ersetzen; speichern Sie das Projekt zuerst unter einem Namen, der auf .ovt endet.</translation>
    </message>
    <message>
        <source>V1.0 Beta</source>
        <translation>V1.0 Beta</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Preview theme</source>
        <translation>Thema in der &amp;Vorschau</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; is not installed, so the theme has no digits. Choose a font on the Numbers page, or install the font and open the theme again.</source>
        <translation>Die Schrift „%1“ ist nicht installiert, daher hat das Thema keine Ziffern. Wählen Sie auf der Seite Ziffern eine Schrift, oder installieren Sie die Schrift und öffnen Sie das Thema erneut.</translation>
    </message>
    <message>
        <source>Save changes to the theme?</source>
        <translation>Änderungen am Thema speichern?</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;Import theme database...</source>
        <translation>Themendatenbank &amp;importieren...</translation>
    </message>
    <message>
        <source>Import Orvella theme database</source>
        <translation>Orvella-Themendatenbank importieren</translation>
    </message>
    <message>
        <source>Orvella theme database (*.pdb)</source>
        <translation>Orvella-Themendatenbank (*.pdb)</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
</context>
<context>
    <name>vk::Tbackdialog</name>
    <message>
        <source>Background settings</source>
        <translation>Hintergrundeinstellungen</translation>
    </message>
    <message>
        <source>Display on</source>
        <translation>Anzeigen auf</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>both</source>
        <translation>beide</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 Uhr</translation>
    </message>
    <message>
        <source>In the time between</source>
        <translation>In der Zeit zwischen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Calculating preview...</source>
        <translation>Vorschau wird berechnet...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Image is not %1 * %2 pixels!</source>
        <translation>Das Bild hat nicht %1 * %2 Pixel!</translation>
    </message>
    <message>
        <source>You must select a valid image.</source>
        <translation>Sie müssen ein gültiges Bild wählen.</translation>
    </message>
    <message>
        <source>Fit…</source>
        <translation>Einpassen…</translation>
    </message>
    <message>
        <source>Make a picture of any size and kind fit the screen: scaled and cut around its centre, written as a bitmap beside the project</source>
        <translation>Ein Bild beliebiger Größe und Art dem Bildschirm anpassen: skaliert, um seine Mitte zugeschnitten und als Bitmap neben dem Projekt gespeichert</translation>
    </message>
    <message>
        <source>Picture to fit</source>
        <translation>Einzupassendes Bild</translation>
    </message>
    <message>
        <source>Save the fitted picture as</source>
        <translation>Eingepasstes Bild speichern unter</translation>
    </message>
    <message>
        <source>Windows Bitmaps (*.bmp)</source>
        <translation>Windows-Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>&amp;Filename:</source>
        <translation>&amp;Dateiname:</translation>
    </message>
    <message>
        <source>Browse for the picture</source>
        <translation>Bild suchen</translation>
    </message>
    <message>
        <source>&amp;Set:</source>
        <translation>&amp;Satz:</translation>
    </message>
    <message>
        <source>&amp;Page:</source>
        <translation>S&amp;eite:</translation>
    </message>
    <message>
        <source>a&amp;nd</source>
        <translation>u&amp;nd</translation>
    </message>
    <message>
        <source>First hour</source>
        <translation>Erste Stunde</translation>
    </message>
    <message>
        <source>Last hour</source>
        <translation>Letzte Stunde</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>The picture, %1 by %2 pixels, in the colors of the theme&apos;s backgrounds</source>
        <translation>Das Bild, %1 mal %2 Pixel, in den Farben der Hintergründe des Themas</translation>
    </message>
</context>
<context>
    <name>vk::ThemeBuild</name>
    <message>
        <source>Color value %1 of the %2 is out of range</source>
        <translation>Der Farbwert %1 von %2 liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>A theme can hold at most %1 backgrounds; this one has %2</source>
        <translation>Ein Thema kann höchstens %1 Hintergründe enthalten; dieses hat %2</translation>
    </message>
    <message>
        <source>The color depth %1 of the backgrounds is out of range</source>
        <translation>Die Farbtiefe %1 der Hintergründe liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>The color depth %1 of the digits is out of range</source>
        <translation>Die Farbtiefe %1 der Ziffern liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>The color depth %1 of the symbols is out of range</source>
        <translation>Die Farbtiefe %1 der Symbole liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>A high resolution theme cannot have backgrounds with 65k colors: each would take 89,304 bytes, more than a Palm record can hold. Choose fewer colors for the backgrounds.</source>
        <translation>Ein Thema mit hoher Auflösung kann keine Hintergründe mit 65k Farben haben: jeder bräuchte 89.304 Bytes, mehr als ein Palm-Datensatz fassen kann. Wählen Sie weniger Farben für die Hintergründe.</translation>
    </message>
    <message>
        <source>normal text background</source>
        <translation>Hintergrund des normalen Textes</translation>
    </message>
    <message>
        <source>normal text color</source>
        <translation>Farbe des normalen Textes</translation>
    </message>
    <message>
        <source>selected text background</source>
        <translation>Hintergrund des ausgewählten Textes</translation>
    </message>
    <message>
        <source>selected text color</source>
        <translation>Farbe des ausgewählten Textes</translation>
    </message>
    <message>
        <source>transparent color of the digits</source>
        <translation>transparenten Farbe der Ziffern</translation>
    </message>
    <message>
        <source>transparent color of the symbols</source>
        <translation>transparenten Farbe der Symbole</translation>
    </message>
    <message>
        <source>The digit strip is %1 x %2 pixels, smaller than the %3 x %4 it needs</source>
        <translation>Der Ziffernstreifen hat %1 × %2 Pixel, weniger als die nötigen %3 × %4</translation>
    </message>
    <message>
        <source>The symbols strip is %1 x %2 pixels, smaller than the %3 x %4 it needs</source>
        <translation>Der Symbolstreifen hat %1 × %2 Pixel, weniger als die nötigen %3 × %4</translation>
    </message>
    <message>
        <source>Adding %1</source>
        <translation>%1 wird hinzugefügt</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Adding info</source>
        <translation>Info wird hinzugefügt</translation>
    </message>
    <message>
        <source>Adding images</source>
        <translation>Bilder werden hinzugefügt</translation>
    </message>
    <message>
        <source>Adding symbols</source>
        <translation>Symbole werden hinzugefügt</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Cannot write the theme database</source>
        <translation>Die Themendatenbank kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Theme &quot;%1&quot; saved as &quot;%2&quot;</source>
        <translation>Thema „%1“ gespeichert als „%2“</translation>
    </message>
    <message>
        <source>The output file %1 is the project file %2</source>
        <translation>Die Ausgabedatei %1 ist die Projektdatei %2</translation>
    </message>
    <message>
        <source>The output file %1 is the picture %2 of the theme; the database would replace it</source>
        <translation>Die Ausgabedatei %1 ist das Bild %2 des Themes; die Datenbank würde es ersetzen</translation>
    </message>
</context>
<context>
    <name>vk::ThemeBuildPictures</name>
    <message>
        <source>Picture %1 is %2 x %3 pixels, smaller than the %4 x %5 of a background</source>
        <translation>Das Bild %1 hat %2 × %3 Pixel, weniger als die %4 × %5 eines Hintergrunds</translation>
    </message>
</context>
<context>
    <name>vk::ThemePage</name>
    <message>
        <source>Normal back color</source>
        <translation>Normale Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Selected back color</source>
        <translation>Ausgewählte Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Normal text color</source>
        <translation>Normale Textfarbe</translation>
    </message>
    <message>
        <source>Selected text color</source>
        <translation>Ausgewählte Textfarbe</translation>
    </message>
    <message>
        <source>&amp;Handera high resolution theme</source>
        <translation>&amp;Handera-Thema mit hoher Auflösung</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Info:</source>
        <translation>&amp;Info:</translation>
    </message>
    <message>
        <source>Default text color</source>
        <translation>Standard-Textfarbe</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Hinterg.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Change name</source>
        <translation>Name ändern</translation>
    </message>
    <message>
        <source>Change info</source>
        <translation>Info ändern</translation>
    </message>
    <message>
        <source>Change default text color</source>
        <translation>Standard-Textfarbe ändern</translation>
    </message>
    <message>
        <source>Change Handera resolution</source>
        <translation>Handera-Auflösung ändern</translation>
    </message>
</context>
<context>
    <name>vk::ThemePreview</name>
    <message>
        <source>both sets</source>
        <translation>beide Sätze</translation>
    </message>
    <message>
        <source>set %1</source>
        <translation>Satz %1</translation>
    </message>
    <message>
        <source>all pages</source>
        <translation>alle Seiten</translation>
    </message>
    <message>
        <source>page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>Theme preview</source>
        <translation>Themenvorschau</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>the theme</source>
        <translation>das Thema</translation>
    </message>
    <message>
        <source>The theme cannot be built</source>
        <translation>Das Thema kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>%1 bytes, %2 records</source>
        <translation>%1 Bytes, %2 Datensätze</translation>
    </message>
    <message>
        <source>Record %1: %2 x %3, %4</source>
        <translation>Datensatz %1: %2 × %3, %4</translation>
    </message>
    <message>
        <source>Backgrounds</source>
        <translation>Hintergründe</translation>
    </message>
    <message>
        <source>No backgrounds</source>
        <translation>Keine Hintergründe</translation>
    </message>
    <message>
        <source>%1, %2, %3 h to %4 h</source>
        <translation>%1, %2, %3 bis %4 Uhr</translation>
    </message>
    <message>
        <source>Record %1, %2</source>
        <translation>Datensatz %1, %2</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Records %1 to %2, %3</source>
        <translation>Datensätze %1 bis %2, %3</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>Ziffern</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Cannot create a file for the preview in %1</source>
        <translation>In %1 kann keine Datei für die Vorschau angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write the theme database</source>
        <translation>Die Themendatenbank kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>&amp;Export picture...</source>
        <translation>Bild &amp;exportieren...</translation>
    </message>
    <message>
        <source>Building the theme...</source>
        <translation>Das Thema wird erstellt...</translation>
    </message>
    <message>
        <source>Building the theme: %1</source>
        <translation>Das Thema wird erstellt: %1</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more backgrounds, not in this picture</source>
        <translation>
            <numerusform>... und %n weiterer Hintergrund, nicht in diesem Bild</numerusform>
            <numerusform>... und %n weitere Hintergründe, nicht in diesem Bild</numerusform>
        </translation>
    </message>
    <message>
        <source>Export picture</source>
        <translation>Bild exportieren</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
</context>
<context>
    <name>vk::ThemeReader</name>
    <message>
        <source>%1 is not a valid theme database: %2</source>
        <translation>%1 ist keine gültige Themendatenbank: %2</translation>
    </message>
    <message>
        <source>record %1 (%2)</source>
        <translation>Datensatz %1 (%2)</translation>
    </message>
    <message>
        <source>narrow symbol %1</source>
        <translation>schmales Symbol %1</translation>
    </message>
    <message>
        <source>wide symbol %1</source>
        <translation>breites Symbol %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The %1 of record %2 have %3, those of record %4 %5; a theme project has one depth for them</source>
        <translation>Die %1 von Datensatz %2 haben %3, die von Datensatz %4 %5; ein Themenprojekt hat eine Farbtiefe für sie</translation>
    </message>
    <message>
        <source>Records %1 and %2 of the %3 differ in their transparent color; a theme project has one for them</source>
        <translation>Die Datensätze %1 und %2 der %3 haben verschiedene transparente Farben; ein Themenprojekt hat eine für sie</translation>
    </message>
    <message>
        <source>Record %1 (%2) is %3 x %4 pixels; the theme&apos;s resolution needs %5 x %6</source>
        <translation>Datensatz %1 (%2) hat %3 × %4 Pixel; die Auflösung des Themas verlangt %5 × %6</translation>
    </message>
    <message>
        <source>%1 is not an Orvella theme database: its type and creator are &apos;%2&apos; and &apos;%3&apos;, not &apos;%4&apos; and &apos;%5&apos;</source>
        <translation>%1 ist keine Orvella-Themendatenbank: Typ und Ersteller sind „%2“ und „%3“, nicht „%4“ und „%5“</translation>
    </message>
    <message>
        <source>the background table (record 0) is %1 bytes long, shorter than its 4-byte head</source>
        <translation>die Hintergrundtabelle (Datensatz 0) ist %1 Bytes lang, kürzer als ihr Kopf von 4 Bytes</translation>
    </message>
    <message>
        <source>the background table (record 0) is %1 bytes long, but %2 backgrounds take %3</source>
        <translation>die Hintergrundtabelle (Datensatz 0) ist %1 Bytes lang, aber %2 Hintergründe brauchen %3</translation>
    </message>
    <message>
        <source>the first digit record is %1, but the ten digits need records %1 to %2 of records 3 to %3</source>
        <translation>der erste Ziffern-Datensatz ist %1, aber die zehn Ziffern brauchen die Datensätze %1 bis %2 von den Datensätzen 3 bis %3</translation>
    </message>
    <message>
        <source>the ten digit records are followed by %1 records; a theme has none or the six symbols there</source>
        <translation>auf die zehn Ziffern-Datensätze folgen %1 Datensätze; ein Thema hat dort keine oder die sechs Symbole</translation>
    </message>
    <message>
        <source>background %1 shows record %2, which is not one of the picture records 3 to %3</source>
        <translation>Hintergrund %1 zeigt Datensatz %2, der keiner der Bild-Datensätze 3 bis %3 ist</translation>
    </message>
    <message>
        <source>background %1 shows record %2, but the database has no picture records</source>
        <translation>Hintergrund %1 zeigt Datensatz %2, aber die Datenbank hat keine Bild-Datensätze</translation>
    </message>
    <message>
        <source>the theme info (record 1) is %1 bytes long instead of %2</source>
        <translation>die Themeninfo (Datensatz 1) ist %1 Bytes lang statt %2</translation>
    </message>
    <message>
        <source>the theme info (record 1) gives the resolution %1; it is 0 or 1</source>
        <translation>die Themeninfo (Datensatz 1) gibt die Auflösung %1 an; sie ist 0 oder 1</translation>
    </message>
    <message>
        <source>the theme info (record 1) gives MaxDepth %1; it is 0 to 3</source>
        <translation>die Themeninfo (Datensatz 1) gibt MaxDepth %1 an; sie ist 0 bis 3</translation>
    </message>
    <message>
        <source>background picture</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>digit %1</source>
        <translation>Ziffer %1</translation>
    </message>
    <message>
        <source>The theme name holds control characters; the project has &quot;?&quot; in their place.</source>
        <translation>Der Themenname enthält Steuerzeichen; das Projekt hat „?“ an ihrer Stelle.</translation>
    </message>
    <message>
        <source>The info text holds control characters; the project has &quot;?&quot; in their place.</source>
        <translation>Der Infotext enthält Steuerzeichen; das Projekt hat „?“ an ihrer Stelle.</translation>
    </message>
    <message>
        <source>The theme name starts or ends with a blank or is in quotes, which the project file does not keep.</source>
        <translation>Der Themenname beginnt oder endet mit einem Leerzeichen oder steht in Anführungszeichen, was die Projektdatei nicht bewahrt.</translation>
    </message>
    <message>
        <source>The info text starts or ends with a blank or is in quotes, which the project file does not keep.</source>
        <translation>Der Infotext beginnt oder endet mit einem Leerzeichen oder steht in Anführungszeichen, was die Projektdatei nicht bewahrt.</translation>
    </message>
    <message>
        <source>The database name fills all 32 bytes; a database built again keeps 31 of them.</source>
        <translation>Der Datenbankname füllt alle 32 Bytes; eine neu erstellte Datenbank behält 31 davon.</translation>
    </message>
    <message>
        <source>The info text record does not end with its only zero byte; a database built again holds the text and one zero byte.</source>
        <translation>Der Infotext-Datensatz endet nicht mit seinem einzigen Nullbyte; eine neu erstellte Datenbank enthält den Text und ein Nullbyte.</translation>
    </message>
    <message>
        <source>Default color %1 is table entry %2, which the same color (RGB %3) never maps to; a database built again holds entry %4.</source>
        <translation>Die Standardfarbe %1 ist Tabelleneintrag %2, auf den dieselbe Farbe (RGB %3) nie abgebildet wird; eine neu erstellte Datenbank enthält Eintrag %4.</translation>
    </message>
    <message>
        <source>Record %1 is a background picture of 1 bit per pixel; theme backgrounds have 4 grays at least</source>
        <translation>Datensatz %1 ist ein Hintergrundbild mit 1 Bit pro Pixel; Hintergründe eines Themas haben mindestens 4 Graustufen</translation>
    </message>
    <message>
        <source>The background pictures have different depths (%1 and %2); a theme project has one depth for them</source>
        <translation>Die Hintergrundbilder haben verschiedene Farbtiefen (%1 und %2); ein Themenprojekt hat eine Farbtiefe für sie</translation>
    </message>
    <message>
        <source>Background picture %1 has a transparent color, which a project cannot give a background; a database built again has none.</source>
        <translation>Das Hintergrundbild %1 hat eine transparente Farbe, die ein Projekt einem Hintergrund nicht geben kann; eine neu erstellte Datenbank hat keine.</translation>
    </message>
    <message>
        <source>The backgrounds do not use the picture records in their order; a database built again numbers the pictures by first use.</source>
        <translation>Die Hintergründe verwenden die Bild-Datensätze nicht in ihrer Reihenfolge; eine neu erstellte Datenbank nummeriert die Bilder nach der ersten Verwendung.</translation>
    </message>
    <message>
        <source>Picture record %1 is used by no background and is left out.</source>
        <translation>Der Bild-Datensatz %1 wird von keinem Hintergrund verwendet und weggelassen.</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>Ziffern</translation>
    </message>
    <message>
        <source>symbols</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Record %1 has %2 bytes after its pixels, which a database built again does not have.</source>
        <translation>Datensatz %1 hat %2 Bytes nach seinen Pixeln, die eine neu erstellte Datenbank nicht hat.</translation>
    </message>
    <message>
        <source>%1 pixels are of table entries 230 to 255, which no color maps to; a database built again holds entry 215 or 210 for them.</source>
        <translation>%1 Pixel haben die Tabelleneinträge 230 bis 255, auf die keine Farbe abgebildet wird; eine neu erstellte Datenbank enthält für sie Eintrag 215 oder 210.</translation>
    </message>
    <message>
        <source>A transparent index is one of the table entries 230 to 255, which no color maps to; a database built again holds entry 215 or 210.</source>
        <translation>Ein transparenter Index ist einer der Tabelleneinträge 230 bis 255, auf die keine Farbe abgebildet wird; eine neu erstellte Datenbank enthält Eintrag 215 oder 210.</translation>
    </message>
    <message>
        <source>MaxDepth is %1, more than the pictures use: the theme had a symbols strip of that depth, which a database holds only together with digits. The project has no symbols, and a database built again has MaxDepth %2.</source>
        <translation>MaxDepth ist %1, mehr als die Bilder verwenden: Das Thema hatte einen Symbolstreifen dieser Farbtiefe, den eine Datenbank nur zusammen mit Ziffern enthält. Das Projekt hat keine Symbole, und eine neu erstellte Datenbank hat MaxDepth %2.</translation>
    </message>
    <message>
        <source>MaxDepth is %1, but the pictures give %2, which a database built again holds.</source>
        <translation>MaxDepth ist %1, aber die Bilder ergeben %2, was eine neu erstellte Datenbank enthält.</translation>
    </message>
    <message>
        <source>The database header or record list has values of another writer (dates, attributes, record IDs); a database built again has Vesterkit&apos;s own.</source>
        <translation>Kopf oder Datensatzliste der Datenbank haben Werte eines anderen Programms (Daten, Attribute, Datensatz-IDs); eine neu erstellte Datenbank hat die von Vesterkit.</translation>
    </message>
    <message>
        <source>it has %1 records; a theme has at least three</source>
        <translation>sie hat %1 Datensätze; ein Thema hat mindestens drei</translation>
    </message>
    <message>
        <source>A high resolution theme with 65k color backgrounds cannot be built; choose fewer colors for the backgrounds in the project.</source>
        <translation>Ein Thema mit hoher Auflösung und Hintergründen mit 65k Farben kann nicht erstellt werden; wählen Sie im Projekt weniger Farben für die Hintergründe.</translation>
    </message>
    <message>
        <source>The name field holds bytes after the end of the name; a database built again has zero bytes there.</source>
        <translation>Das Namensfeld enthält Bytes nach dem Ende des Namens; eine neu erstellte Datenbank hat dort Nullbytes.</translation>
    </message>
    <message>
        <source>The info text record is empty; a database built again holds one zero byte there.</source>
        <translation>Der Datensatz des Infotexts ist leer; eine neu erstellte Datenbank enthält dort ein Nullbyte.</translation>
    </message>
    <message>
        <source>The reserved bytes of the theme info (record 1) are not zero; a database built again has zeros there.</source>
        <translation>Die reservierten Bytes der Theme-Info (Datensatz 1) sind nicht null; eine neu erstellte Datenbank hat dort Nullen.</translation>
    </message>
    <message>
        <source>The %1 bytes between the record list and the first record are not the usual two (&quot;RD&quot;); a database built again has those two.</source>
        <translation>Die %1 Bytes zwischen der Datensatzliste und dem ersten Datensatz sind nicht die üblichen zwei (&quot;RD&quot;); eine neu erstellte Datenbank hat diese zwei.</translation>
    </message>
    <message>
        <source>Record %1 holds a transparent index or color that its flags do not use; a database built again has zero there.</source>
        <translation>Datensatz %1 enthält einen transparenten Index oder eine transparente Farbe, die seine Flags nicht verwenden; eine neu erstellte Datenbank hat dort null.</translation>
    </message>
    <message>
        <source>Record %1 has a compression type or reserved bytes that are not zero; a database built again has zeros there.</source>
        <translation>Datensatz %1 hat einen Kompressionstyp oder reservierte Bytes, die nicht null sind; eine neu erstellte Datenbank hat dort Nullen.</translation>
    </message>
    <message>
        <source>Record %1 has bits set after the last pixel of a row; a database built again has zero bits there.</source>
        <translation>Datensatz %1 hat gesetzte Bits nach dem letzten Pixel einer Zeile; eine neu erstellte Datenbank hat dort Nullbits.</translation>
    </message>
    <message>
        <source>%1 declares %2 x %3 pixels; a theme&apos;s are at most %4 x %5</source>
        <translation>%1 gibt %2 x %3 Pixel an; die eines Themes sind höchstens %4 x %5</translation>
    </message>
</context>
<context>
    <name>vk::Tprogress</name>
    <message>
        <source>Creating theme....</source>
        <translation>Thema wird erstellt....</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>vk::WholeFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
</context>
</TS>
