#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tellora {

// What the editor makes of a converter's output: decoded as UTF-8, every line break as
// CR LF (the box's own), blank lines and spaces trimmed from both ends.
QString tidyConverterText(const QByteArray &output);

// True when the bytes begin with the signature of a compound document, the container
// of Word 97-2003 files (D0 CF 11 E0 A1 B1 1A E1).
bool hasWordSignature(QByteArrayView start);

// The most output to read from a converter for a document of `fileBytes` bytes: twenty
// times the document, at most 64 MB (a converter printing more is stuck or hostile), and
// never below 1 MB, so a short document's text always fits.
qint64 converterOutputLimit(qint64 fileBytes);

// True when a converter's error output says the file is not a Word document: a refusal
// that a fallback converter must not overrule (it would print the bytes as text).
bool refusesAsNotWord(QByteArrayView errors);

} // namespace tellora
