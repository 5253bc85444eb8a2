#include "editor/worddocumentreader.h"

#include "editor/editormessages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <utility>

namespace tellora {

namespace {

QString message(const char *text) { return QCoreApplication::translate(editormessages::kContext, text); }

// Converters end paragraphs with LF and pad the document with blank lines; the box's
// lines end in CR LF.
QString tidyConverterText(const QByteArray &output)
{
    QString text = QString::fromUtf8(output);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    qsizetype begin = 0;
    while (begin < end && text[begin] == u'\n')
        ++begin;
    text = text.mid(begin, end - begin);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QString firstLine(const QByteArray &bytes)
{
    const QString all = QString::fromLocal8Bit(bytes).trimmed();
    return all.section(u'\n', 0, 0).trimmed();
}

enum class Outcome { Text, Empty, Missing, TimedOut, Failed };

struct Attempt {
    Outcome outcome = Outcome::Failed;
    QString text;
    QString reason;
};

Attempt runConverter(const WordDocumentReader::Converter &converter, const QString &path, int timeoutMs)
{
    QProcess process;
    process.setProgram(converter.program);
    process.setArguments(QStringList(converter.options) << path);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return {Outcome::Missing, {}, process.errorString()};

    if (!process.waitForFinished(timeoutMs)) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {Outcome::TimedOut, {}, {}};
        }
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {Outcome::Failed, {}, process.errorString()};
    if (process.exitCode() != 0) {
        QString reason = firstLine(process.readAllStandardError());
        if (reason.isEmpty())
            reason
                = message(editormessages::kConverterExitCode).arg(converter.program).arg(process.exitCode());
        return {Outcome::Failed, {}, reason};
    }
    QString text = tidyConverterText(process.readAllStandardOutput());
    if (text.isEmpty())
        return {Outcome::Empty, {}, {}};
    return {Outcome::Text, std::move(text), {}};
}

} // namespace

WordDocumentReader::WordDocumentReader() : WordDocumentReader(defaultConverters()) { }

WordDocumentReader::WordDocumentReader(QList<Converter> converters, int timeoutMs)
    : m_converters(std::move(converters)), m_timeoutMs(timeoutMs)
{
}

QList<WordDocumentReader::Converter> WordDocumentReader::defaultConverters()
{
    // -w 0 / -w: a paragraph on one line, as the editing box wraps by itself.
    return {
        {QStringLiteral("antiword"),
         {QStringLiteral("-w"), QStringLiteral("0"), QStringLiteral("-m"), QStringLiteral("UTF-8.txt")}},
        {QStringLiteral("catdoc"), {QStringLiteral("-w"), QStringLiteral("-d"), QStringLiteral("utf-8")}},
    };
}

WordDocumentText WordDocumentReader::read(const QString &sFile) const
{
    // An absolute path begins with "/", so no converter can read it as an option.
    const QString path = QFileInfo(sFile).absoluteFilePath();

    bool empty = false;
    bool timedOut = false;
    QString failure;
    for (const Converter &converter : m_converters) {
        Attempt attempt = runConverter(converter, path, m_timeoutMs);
        switch (attempt.outcome) {
        case Outcome::Text:
            return {std::move(attempt.text), {}};
        case Outcome::Empty:
            empty = true;
            break;
        case Outcome::TimedOut:
            timedOut = true;
            break;
        case Outcome::Failed:
            if (failure.isEmpty())
                failure = attempt.reason;
            break;
        case Outcome::Missing:
            break;
        }
    }

    if (empty)
        return {{}, message(editormessages::kWordEmpty).arg(sFile)};
    if (!failure.isEmpty())
        return {{}, message(editormessages::kWordFailed).arg(sFile, failure)};
    if (timedOut)
        return {{}, message(editormessages::kWordTimedOut).arg(sFile).arg(m_timeoutMs / 1000.0)};
    return {{}, message(editormessages::kWordNoConverter).arg(sFile)};
}

WordDocumentText ReadWordDocument(const QString &sFile) { return WordDocumentReader().read(sFile); }

} // namespace tellora
