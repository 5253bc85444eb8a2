#pragma once

#include "convert/converterrunner.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tellora {

struct WordDocumentConverter {
    QString program;
    QStringList options; // placed before the document's path
};

struct WordDocumentText {
    QString text; // lines separated by CR LF; empty on failure
    QString error; // empty on success, otherwise a sentence for the user
    bool cancelled = false; // cancel() ended it: nothing to show or say
};

// Reads the text of a Word 97-2003 document through a command-line converter, without
// blocking the event loop: antiword first, catdoc when antiword is missing or fails for
// another reason than finding no Word document. A file without the Word signature is
// refused before any converter runs. Each converter runs through a ConverterRunner (an
// argument list, no shell, its own process group, killed at the time limit), the
// document given as an absolute path so that it can never be taken for an option; its
// output is capped, decoded as UTF-8 and must be text.
class WordDocumentReader : public QObject {
    Q_OBJECT

public:
    using Converter = WordDocumentConverter;

    static constexpr int kDefaultTimeoutMs = 30000;

    explicit WordDocumentReader(QObject *parent = nullptr);
    explicit WordDocumentReader(QList<Converter> converters, int timeoutMs = kDefaultTimeoutMs,
                                QObject *parent = nullptr);
    ~WordDocumentReader() override;

    static QList<Converter> defaultConverters();
    void setConverters(QList<Converter> converters, int timeoutMs = kDefaultTimeoutMs);

    // Starts reading; finished() follows from the event loop, also for a failure found at
    // once. A read still going is cancelled first.
    void start(const QString &sFile);
    // Ends the read at once (the converter's whole group is killed); finished() follows
    // with `cancelled` set. Nothing when idle.
    void cancel();
    bool busy() const { return m_busy; }
    // The running converter's process group, 0 when none runs (tests look for leftovers).
    qint64 processGroup() const;

signals:
    void finished(const tellora::WordDocumentText &document);

private:
    void converterFinished(const ConverterRunner::Result &result);
    void runNext();
    void done(WordDocumentText document);

    QList<Converter> m_converters;
    int m_timeoutMs;
    ConverterRunner *m_runner = nullptr;
    // The read in progress.
    bool m_busy = false;
    quint64 m_generation = 0;
    QString m_file; // as the caller named it
    QString m_path; // absolute
    qint64 m_outputLimit = 0;
    qsizetype m_next = 0;
    bool m_empty = false;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    QString m_failure;
};

} // namespace tellora
