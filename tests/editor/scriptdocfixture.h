#pragma once

// The Word document the editor's tests open, and the text it holds.

#include <QFile>
#include <QString>

namespace tellora::test {

inline const QString kScriptDoc = QStringLiteral(TELLORA_TEST_DATA "/data/script.doc");

// The document's text as the box holds it: paragraphs on lines ending in CR LF; empty when
// the fixture's text file is missing.
inline QString scriptDocText()
{
    QFile file(QStringLiteral(TELLORA_TEST_DATA "/data/script-doc-text.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed().replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace tellora::test
