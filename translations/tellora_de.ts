<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>FrmEditText</name>
    <message>
        <source>Edit Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt);;Word Files (*.doc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has been saved : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: only text files (ending in txt) and Word documents (ending in doc) are supported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was saved to &quot;%1&quot;: the file name must end in txt, for example script.txt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be saved: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>some characters of the text cannot be written in the system&apos;s character encoding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: no program to read Word documents is installed (antiword or catdoc).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read as a Word document: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended with code %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read: the Word document converter did not finish in %2 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 Words</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IniSettingsStore</name>
    <message>
        <source>The settings file %1 could not be read; the default appearance is used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings could not be saved to %1; changes to the appearance will be lost when Tellora closes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MarkingWorkflow</name>
    <message>
        <source>Unmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump To</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Edit Text</source>
        <translation>Text bearbeiten</translation>
    </message>
    <message>
        <source>Edit Text  (F2)</source>
        <translation>Text bearbeiten  (F2)</translation>
    </message>
    <message>
        <source>     Start     </source>
        <translation>     Start     </translation>
    </message>
    <message>
        <source>Prompter Start  (F3)</source>
        <translation>Prompter starten  (F3)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Prompter Stop  (F3)</source>
        <translation>Prompter anhalten  (F3)</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset  (F4)</source>
        <translation>Zurücksetzen  (F4)</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>Mark  (F5)</source>
        <translation>Markieren  (F5)</translation>
    </message>
    <message>
        <source>Jump To</source>
        <translation>Springen</translation>
    </message>
    <message>
        <source>Jump To Marker  (F6)</source>
        <translation>Zur Markierung springen  (F6)</translation>
    </message>
    <message>
        <source>Unmark</source>
        <translation>Entmarkieren</translation>
    </message>
    <message>
        <source>Unmark  (F7)</source>
        <translation>Markierung entfernen  (F7)</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Clear All Markers  (F8)</source>
        <translation>Alle Markierungen löschen  (F8)</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Full Screen Toggle  (F9)</source>
        <translation>Vollbild ein/aus  (F9)</translation>
    </message>
    <message>
        <source>Speed Down</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Speed Down  (-)</source>
        <translation>Langsamer  (-)</translation>
    </message>
    <message>
        <source>Speed Up</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>Speed Up  (+)</source>
        <translation>Schneller  (+)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Options  (F10)</source>
        <translation>Optionen  (F10)</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Help  (F1)</source>
        <translation>Hilfe  (F1)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit  (Esc)</source>
        <translation>Beenden  (Esc)</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Teleprompter for one presenter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A script to show: a .txt or .doc file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give at most one script file.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tellora::DlgOptions</name>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set your Teleprompter Preferences Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tellora::DlgSelectMarker</name>
    <message>
        <source>Select Marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tellora::FontChooser</name>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stri&amp;keout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;olor...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AaBbYyZz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tellora::FrmMain</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tellora could not use its settings file %1:
%2

The prompter works, but font and colour choices will not be kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Script</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tellora::RichTextBox</name>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a text file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large to be a script.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; does not contain plain text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
