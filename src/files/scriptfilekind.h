#pragma once

#include <QString>
#include <QStringView>

namespace tellora {

// How the editor treats a chosen file. First the last three characters of its name,
// lower-cased, with no dot required before them ("notestxt" is a text file); then, for
// formatted documents, the ending after the last dot, lower-cased ("a.DOCX").
enum class ScriptFileKind {
    Text, // "txt": read by the editing box itself
    WordDocument, // "doc": read through a Word document converter
    OfficeDocument, // ".docx"
    OpenDocument, // ".odt"
    Markdown, // ".md"
    Html, // ".html", ".htm"
    RichText, // ".rtf"
    Unsupported,
};

// What Save writes: the text rule of old (last three characters "txt"), or a formatted
// document by its ending after the last dot.
enum class SaveFileKind { Text, OpenDocument, Html, Unsupported };
SaveFileKind saveFileKind(QStringView fileName);

ScriptFileKind scriptFileKind(QStringView fileName);

// True when the name is one the editor saves to (its last three characters are "txt").
bool isTextFileName(QStringView fileName);

} // namespace tellora
