#pragma once

#include "files/scriptfilekind.h"

#include <QString>

#include <memory>

class QTextDocument;

namespace tellora {

struct LoadedDocument {
    std::unique_ptr<QTextDocument> document; // null on failure
    QString error; // empty on success, otherwise a sentence for the user
};

// Reads a .docx, .odt, .md or .html file into a script document (buildScriptDocument's
// kind). The file is read into memory once; nothing is written anywhere.
LoadedDocument readFormattedDocument(const QString &sFile, ScriptFileKind kind);
// The same from bytes already read (the fuzzers and benchmarks use it).
LoadedDocument formattedDocumentFromBytes(const QByteArray &bytes, ScriptFileKind kind, const QString &sFile);

// Writes the document as OpenDocument text or as HTML, through a temporary file renamed
// into place. Empty on success, otherwise the reason for the user.
QString writeFormattedDocument(const QString &sFile, const QTextDocument &document, SaveFileKind kind);

} // namespace tellora
