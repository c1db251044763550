<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>vesterkit</name>
    <message>
        <source>Try &apos;vesterkit --help&apos; for more information.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::BackgroundsPage</name>
    <message>
        <source>Dither</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reduce the background pictures to their colors by error diffusion instead of the nearest color (not at 65k colors)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No backgrounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Colors:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backgrounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each row a background: its picture, set, page, first and last hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change background colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change dithering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete background</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ColorDepth</name>
    <message>
        <source>Use colors set in Orvella (1 bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 Grayscale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 Grayscale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>256 Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>65k Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>depth %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use colors set in Orvella</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::EditorCommandLine</name>
    <message>
        <source>vesterkit (Orvella Vesterkit) %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvella Vesterkit: design themes for the Orvella clock for Palm OS handhelds
and compile them into Palm theme databases. Themes can also be compiled
without a window, with vesterkit-build.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only one project can be opened, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vesterkit: no display is available; the editor needs a graphical session (to compile a theme without one: vesterkit-build PROJECT.ovt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The theme project (.ovt) to open, as File &gt; Open does, or the theme database (.pdb) to import, as File &gt; Import theme database does.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::FailureText</name>
    <message>
        <source>Out of memory</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::FieldLabels</name>
    <message>
        <source>no valid color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>red %1, green %2, blue %3 (%4)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ImportDatabase</name>
    <message>
        <source>The theme would write %1, outside the folder %2; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New folder for the imported theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists. A theme is imported into a new folder; choose a name that is not taken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The theme was imported, with these notes:</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::NumbersPage</name>
    <message>
        <source>Load Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select font bmp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Colors:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;T:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;B:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digit color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digit background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fo&amp;nt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move left or right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up or down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change digit color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change digit background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change digit colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear digits</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::PDBFile</name>
    <message>
        <source>A Palm database cannot hold more than %1 records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The records are too large for a Palm database</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::PDBReader</name>
    <message>
        <source>%1 is not a valid Palm database: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a resource database, not a record database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its record list continues in a second list, which is not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its record list of %1 entries ends at byte %2, beyond the end of the file (%3 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its %1 at offset %2 lies outside the data area (bytes %3 to %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>application info block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sort info block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record %1 starts at offset %2, inside the header and record list, which end at %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record %1 starts at offset %2, beyond the end of the file (%3 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record %1 starts at offset %2, before record %3 (offset %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is %1 bytes long, shorter than the %2-byte header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, too large for a theme database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::PalmBitmapDecode</name>
    <message>
        <source>the bitmap has version %1; only version 2 is read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap has %1 bits per pixel; 1, 2, 4, 8 or 16 are read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap has the flags 0x%1: compressed bitmaps, color tables and the other options are not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the 16-bit bitmap lacks the direct color flag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap of %1 bits per pixel has the direct color flag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap holds further depths, which are not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap is %1 x %2 pixels, without a pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap&apos;s rows are %1 bytes long, but %2 pixels at %3 bits take %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap is %1 x %2 pixels, too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap&apos;s transparent index %1 does not fit %2 bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap is %1 bytes long, shorter than its %2-byte header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bitmap is %1 bytes long; %2 x %3 pixels at %4 bits need %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the 16-bit bitmap has %1-%2-%3 bits of red, green and blue; only 5-6-5 is read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is not enough memory for a picture of %1 x %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::PictureFile</name>
    <message>
        <source>%1 is not a valid bitmap file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a valid %2 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows Bitmaps (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, too large for a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 declares a picture of %2 x %3 pixels; pictures of more than %4 pixels on a side or more pixels than %5 x %5 are not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a JPEG picture of %2 scans; pictures of more than %3 scans are not read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ProfileFile</name>
    <message>
        <source>%1 is larger than %2 MB, too large for a project file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ProjectFile</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a theme project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture %1 has a &quot;|&quot; in its name or folder, which a project file cannot store; rename it first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lists %2 backgrounds; projects of more than %3 are not read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::QtDialogs</name>
    <message>
        <source>Orvella Vesterkit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::SafeFile</name>
    <message>
        <source>Cannot create file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::StripControls</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows bitmap (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show as the handheld gets it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the strip reduced to its colors, as the theme database holds it; a click in it still picks the color of the strip as edited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Click in preview to change)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the transparent color among the strip&apos;s own colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the transparent color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The strip, %1 by %2 pixels; a click in it takes the color under the pointer as the transparent color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick transparent color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::SymbolsPage</name>
    <message>
        <source>Exchange Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(exchanges the transparent color with a new one)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select symbol bmp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Colors:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exchange symbol color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change symbol colors</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::TFilenameEdit</name>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::TForm1</name>
    <message>
        <source>Orvella theme (*.ovt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvella Vesterkit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backgrounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Create theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to start a new theme?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Orvella theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Orvella theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The theme database would replace the project file %1; save the project under a name ending in .ovt first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V1.0 Beta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preview theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; is not installed, so the theme has no digits. Choose a font on the Numbers page, or install the font and open the theme again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to the theme?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import theme database...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Orvella theme database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvella theme database (*.pdb)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::Tbackdialog</name>
    <message>
        <source>Background settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the time between</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating preview...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image is not %1 * %2 pixels!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must select a valid image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a picture of any size and kind fit the screen: scaled and cut around its centre, written as a bitmap beside the project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture to fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the fitted picture as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows Bitmaps (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filename:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Set:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a&amp;nd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture, %1 by %2 pixels, in the colors of the theme&apos;s backgrounds</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ThemeBuild</name>
    <message>
        <source>Color value %1 of the %2 is out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A theme can hold at most %1 backgrounds; this one has %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The color depth %1 of the backgrounds is out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The color depth %1 of the digits is out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The color depth %1 of the symbols is out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A high resolution theme cannot have backgrounds with 65k colors: each would take 89,304 bytes, more than a Palm record can hold. Choose fewer colors for the backgrounds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal text background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>selected text background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>selected text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>transparent color of the digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>transparent color of the symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The digit strip is %1 x %2 pixels, smaller than the %3 x %4 it needs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The symbols strip is %1 x %2 pixels, smaller than the %3 x %4 it needs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the theme database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme &quot;%1&quot; saved as &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file %1 is the project file %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file %1 is the picture %2 of the theme; the database would replace it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ThemeBuildPictures</name>
    <message>
        <source>Picture %1 is %2 x %3 pixels, smaller than the %4 x %5 of a background</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ThemePage</name>
    <message>
        <source>Normal back color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected back color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Handera high resolution theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Info:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change default text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Handera resolution</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ThemePreview</name>
    <message>
        <source>both sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1×</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The theme cannot be built</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes, %2 records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1: %2 x %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backgrounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No backgrounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2, %3 h to %4 h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Records %1 to %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create a file for the preview in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the theme database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export picture...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Building the theme...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Building the theme: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>... and %n more backgrounds, not in this picture</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Export picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::ThemeReader</name>
    <message>
        <source>%1 is not a valid theme database: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>narrow symbol %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wide symbol %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 of record %2 have %3, those of record %4 %5; a theme project has one depth for them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Records %1 and %2 of the %3 differ in their transparent color; a theme project has one for them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 (%2) is %3 x %4 pixels; the theme&apos;s resolution needs %5 x %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not an Orvella theme database: its type and creator are &apos;%2&apos; and &apos;%3&apos;, not &apos;%4&apos; and &apos;%5&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the background table (record 0) is %1 bytes long, shorter than its 4-byte head</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the background table (record 0) is %1 bytes long, but %2 backgrounds take %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the first digit record is %1, but the ten digits need records %1 to %2 of records 3 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the ten digit records are followed by %1 records; a theme has none or the six symbols there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background %1 shows record %2, which is not one of the picture records 3 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background %1 shows record %2, but the database has no picture records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the theme info (record 1) is %1 bytes long instead of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the theme info (record 1) gives the resolution %1; it is 0 or 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the theme info (record 1) gives MaxDepth %1; it is 0 to 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>digit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The theme name holds control characters; the project has &quot;?&quot; in their place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The info text holds control characters; the project has &quot;?&quot; in their place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The theme name starts or ends with a blank or is in quotes, which the project file does not keep.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The info text starts or ends with a blank or is in quotes, which the project file does not keep.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database name fills all 32 bytes; a database built again keeps 31 of them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The info text record does not end with its only zero byte; a database built again holds the text and one zero byte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default color %1 is table entry %2, which the same color (RGB %3) never maps to; a database built again holds entry %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 is a background picture of 1 bit per pixel; theme backgrounds have 4 grays at least</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The background pictures have different depths (%1 and %2); a theme project has one depth for them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background picture %1 has a transparent color, which a project cannot give a background; a database built again has none.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backgrounds do not use the picture records in their order; a database built again numbers the pictures by first use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture record %1 is used by no background and is left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 has %2 bytes after its pixels, which a database built again does not have.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pixels are of table entries 230 to 255, which no color maps to; a database built again holds entry 215 or 210 for them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A transparent index is one of the table entries 230 to 255, which no color maps to; a database built again holds entry 215 or 210.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MaxDepth is %1, more than the pictures use: the theme had a symbols strip of that depth, which a database holds only together with digits. The project has no symbols, and a database built again has MaxDepth %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MaxDepth is %1, but the pictures give %2, which a database built again holds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database header or record list has values of another writer (dates, attributes, record IDs); a database built again has Vesterkit&apos;s own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has %1 records; a theme has at least three</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A high resolution theme with 65k color backgrounds cannot be built; choose fewer colors for the backgrounds in the project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name field holds bytes after the end of the name; a database built again has zero bytes there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The info text record is empty; a database built again holds one zero byte there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reserved bytes of the theme info (record 1) are not zero; a database built again has zeros there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 bytes between the record list and the first record are not the usual two (&quot;RD&quot;); a database built again has those two.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 holds a transparent index or color that its flags do not use; a database built again has zero there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 has a compression type or reserved bytes that are not zero; a database built again has zeros there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record %1 has bits set after the last pixel of a row; a database built again has zero bits there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 declares %2 x %3 pixels; a theme&apos;s are at most %4 x %5</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::Tprogress</name>
    <message>
        <source>Creating theme....</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vk::WholeFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
