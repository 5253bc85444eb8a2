#include "editor/worddocumentreader.h"

#include "convert/converterrunner.h"
#include "convert/convertertext.h"
#include "editor/editormessages.h"
#include "platform/textdecoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <utility>

namespace tellora {

namespace {

QString message(const char *text) { return QCoreApplication::translate(editormessages::kContext, text); }

QString firstLine(const QByteArray &bytes)
{
    const QString all = QString::fromLocal8Bit(bytes).trimmed();
    return all.section(u'\n', 0, 0).trimmed();
}

} // namespace

WordDocumentReader::WordDocumentReader(QObject *parent)
    : WordDocumentReader(defaultConverters(), kDefaultTimeoutMs, parent)
{
}

WordDocumentReader::WordDocumentReader(QList<Converter> converters, int timeoutMs, QObject *parent)
    : QObject(parent), m_converters(std::move(converters)), m_timeoutMs(timeoutMs)
{
}

void WordDocumentReader::converterFinished(const ConverterRunner::Result &result)
{
    if (!m_busy)
        return; // a read that was cancelled or replaced
    const Converter &converter = m_converters.at(m_next - 1);
    switch (result.outcome) {
    case ConverterRunner::Outcome::Finished:
        if (result.exitCode != 0) {
            QString reason = firstLine(result.errors);
            if (reason.isEmpty())
                reason
                    = message(editormessages::kConverterExitCode).arg(converter.program).arg(result.exitCode);
            if (refusesAsNotWord(result.errors)) {
                // A fallback would only print the file's bytes as text.
                done({{}, message(editormessages::kWordFailed).arg(m_file, reason)});
                return;
            }
            if (m_failure.isEmpty())
                m_failure = reason;
        } else if (looksBinary(result.output)) {
            if (m_failure.isEmpty())
                m_failure = message(editormessages::kConverterNotText).arg(converter.program);
        } else {
            QString text = tidyConverterText(result.output);
            if (!text.isEmpty()) {
                done({std::move(text), {}});
                return;
            }
            m_empty = true;
        }
        break;
    case ConverterRunner::Outcome::TimedOut:
        m_timedOut = true;
        break;
    case ConverterRunner::Outcome::OutputTooLarge:
        m_tooLarge = true;
        break;
    case ConverterRunner::Outcome::Crashed:
        if (m_failure.isEmpty())
            m_failure = message(editormessages::kConverterCrashed).arg(converter.program);
        break;
    case ConverterRunner::Outcome::Cancelled:
        return; // only ever our own doing: the read it belonged to is over
    case ConverterRunner::Outcome::NotStarted:
        break;
    }
    runNext();
}

WordDocumentReader::~WordDocumentReader() = default;

QList<WordDocumentReader::Converter> WordDocumentReader::defaultConverters()
{
    // -w 0 / -w: a paragraph on one line, as the editing box wraps by itself.
    return {
        {QStringLiteral("antiword"),
         {QStringLiteral("-w"), QStringLiteral("0"), QStringLiteral("-m"), QStringLiteral("UTF-8.txt")}},
        {QStringLiteral("catdoc"), {QStringLiteral("-w"), QStringLiteral("-d"), QStringLiteral("utf-8")}},
    };
}

void WordDocumentReader::setConverters(QList<Converter> converters, int timeoutMs)
{
    m_converters = std::move(converters);
    m_timeoutMs = timeoutMs;
}

qint64 WordDocumentReader::processGroup() const { return m_runner ? m_runner->processGroup() : 0; }

void WordDocumentReader::start(const QString &sFile)
{
    if (m_busy)
        cancel();
    // A runner of its own for each read, so nothing an earlier one still reports can
    // reach this one; dropping a runner kills what it ran.
    delete m_runner;
    m_runner = new ConverterRunner(this);
    connect(m_runner, &ConverterRunner::finished, this, &WordDocumentReader::converterFinished);
    ++m_generation;
    m_busy = true;
    m_file = sFile;
    // An absolute path begins with "/", so no converter can read it as an option.
    m_path = QFileInfo(sFile).absoluteFilePath();
    m_next = 0;
    m_empty = m_timedOut = m_tooLarge = false;
    m_failure.clear();

    const QString shown = QDir::toNativeSeparators(sFile);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        done({{}, message(editormessages::kWordFailed).arg(shown, file.errorString())});
        return;
    }
    if (!hasWordSignature(file.read(8))) {
        done({{}, message(editormessages::kNotWordDocument).arg(shown)});
        return;
    }
    m_outputLimit = converterOutputLimit(file.size());
    runNext();
}

void WordDocumentReader::cancel()
{
    if (!m_busy)
        return;
    m_runner->cancel();
    m_busy = false;
    ++m_generation; // what the read was about to report is dropped
    WordDocumentText cancelled;
    cancelled.cancelled = true;
    QTimer::singleShot(0, this, [this, cancelled] { emit finished(cancelled); });
}

void WordDocumentReader::runNext()
{
    if (m_next < m_converters.size()) {
        const Converter &converter = m_converters.at(m_next++);
        ConverterRunner::Limits limits;
        limits.timeoutMs = m_timeoutMs;
        limits.maxOutputBytes = m_outputLimit;
        m_runner->start(converter.program, QStringList(converter.options) << m_path, limits);
        return;
    }
    if (m_empty)
        done({{}, message(editormessages::kWordEmpty).arg(m_file)});
    else if (!m_failure.isEmpty())
        done({{}, message(editormessages::kWordFailed).arg(m_file, m_failure)});
    else if (m_tooLarge)
        done({{}, message(editormessages::kWordTooMuchText).arg(m_file)});
    else if (m_timedOut)
        done({{}, message(editormessages::kWordTimedOut).arg(m_file).arg(m_timeoutMs / 1000.0)});
    else
        done({{}, message(editormessages::kWordNoConverter).arg(m_file)});
}

void WordDocumentReader::done(WordDocumentText document)
{
    // Always from the event loop, so that start() never reports from inside itself; busy
    // until then, so a caller that waits for busy() to end sees the result at once.
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation, document = std::move(document)] {
        if (generation != m_generation)
            return;
        m_busy = false;
        emit finished(document);
    });
}

} // namespace tellora
