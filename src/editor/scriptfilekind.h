#pragma once

#include <QString>
#include <QStringView>

namespace tellora {

// How the editor treats a chosen file: only the last three characters of its name count,
// lower-cased, with no dot required before them ("notestxt" is a text file, "a.docx" is
// neither).
enum class ScriptFileKind {
    Text, // "txt": read by the editing box itself
    WordDocument, // "doc": read through a Word document converter
    Unsupported,
};

ScriptFileKind scriptFileKind(QStringView fileName);

// True when the name is one the editor saves to (its last three characters are "txt").
bool isTextFileName(QStringView fileName);

// The word-count label's caption: one space, the count in decimal digits, " Words" (the
// same word for every count).
QString wordCountCaption(qint32 count);

} // namespace tellora
