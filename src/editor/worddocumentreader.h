#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tellora {

struct WordDocumentText {
    QString text; // lines separated by CR LF; empty on failure
    QString error; // empty on success, otherwise a sentence for the user
};

// Reads the text of a Word 97-2003 document through a command-line converter: antiword
// first, catdoc when antiword is missing or fails. Each runs as a process with an
// argument list (no shell), the document given as an absolute path so that it can never
// be taken for an option, its output decoded as UTF-8, and is killed after the timeout.
class WordDocumentReader {
public:
    struct Converter {
        QString program;
        QStringList options; // placed before the document's path
    };

    static constexpr int kDefaultTimeoutMs = 30000;

    WordDocumentReader();
    explicit WordDocumentReader(QList<Converter> converters, int timeoutMs = kDefaultTimeoutMs);

    static QList<Converter> defaultConverters();

    WordDocumentText read(const QString &sFile) const;

private:
    QList<Converter> m_converters;
    int m_timeoutMs;
};

// The text of a Word document with the default converters.
WordDocumentText ReadWordDocument(const QString &sFile);

} // namespace tellora
