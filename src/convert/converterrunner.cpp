#include "convert/converterrunner.h"

#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace tellora {

ConverterRunner::ConverterRunner(QObject *parent) : QObject(parent)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { stop(Outcome::TimedOut); });
}

ConverterRunner::~ConverterRunner()
{
    if (!m_process)
        return;
    // At exit too: no converter and none of its children outlives the program.
    disconnect(m_process, nullptr, this, nullptr);
    killGroup();
    m_process->waitForFinished(1000);
}

void ConverterRunner::start(const QString &program, const QStringList &arguments, const Limits &limits)
{
    if (m_process) {
        // The earlier conversion is abandoned; its caller still hears that it ended.
        disconnect(m_process, nullptr, this, nullptr);
        killGroup();
        m_process->waitForFinished(1000);
        delete m_process;
        m_process = nullptr;
        Result cancelled;
        cancelled.outcome = Outcome::Cancelled;
        finish(std::move(cancelled));
    }
    m_limits = limits;
    m_result = Result();
    m_stopping = false;
    m_group = 0;

    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setChildProcessModifier([] {
        // Only async-signal-safe calls here (between fork and exec). A group of its own,
        // so that killing the group also ends what the converter starts; and the
        // converter itself dies with us even if we are killed.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ConverterRunner::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, &ConverterRunner::readErrors);
    connect(m_process, &QProcess::finished, this, &ConverterRunner::processFinished);
    connect(m_process, &QProcess::errorOccurred, this, &ConverterRunner::processError);
    m_process->start();
    // setsid() made the child the leader of a group numbered like its process.
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_group = m_process->processId();
    if (m_process)
        m_timer->start(m_limits.timeoutMs);
}

void ConverterRunner::cancel()
{
    if (m_process && !m_stopping)
        stop(Outcome::Cancelled);
}

void ConverterRunner::readOutput()
{
    if (!m_process || m_stopping)
        return;
    m_result.output += m_process->readAllStandardOutput();
    if (m_result.output.size() > m_limits.maxOutputBytes)
        stop(Outcome::OutputTooLarge);
}

void ConverterRunner::readErrors()
{
    if (!m_process)
        return;
    const QByteArray more = m_process->readAllStandardError();
    const qint64 room = kMaxErrorBytes - m_result.errors.size();
    if (room > 0)
        m_result.errors += more.left(room);
}

void ConverterRunner::stop(Outcome outcome)
{
    if (m_stopping)
        return;
    m_stopping = true;
    m_result.outcome = outcome;
    m_result.output.clear(); // incomplete: never used, and may be large
    m_timer->stop();
    killGroup();
    // processFinished() follows once the killed converter has been reaped.
}

void ConverterRunner::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_stopping) {
        readOutput();
        readErrors();
    }
    // Whatever the converter left running in its group goes with it.
    killGroup();
    m_timer->stop();
    if (!m_stopping) {
        if (status == QProcess::CrashExit) {
            m_result.outcome = Outcome::Crashed;
            m_result.output.clear();
        } else {
            m_result.outcome = Outcome::Finished;
            m_result.exitCode = exitCode;
        }
    }
    m_process->deleteLater();
    m_process = nullptr;
    m_group = 0;
    finish(std::move(m_result));
}

void ConverterRunner::processError(QProcess::ProcessError error)
{
    // Every other error is followed by finished(); a failed start is not.
    if (error != QProcess::FailedToStart || !m_process)
        return;
    m_timer->stop();
    Result result;
    result.outcome = Outcome::NotStarted;
    result.errorString = m_process->errorString();
    m_process->deleteLater();
    m_process = nullptr;
    m_group = 0;
    finish(std::move(result));
}

void ConverterRunner::finish(Result result)
{
    // Queued, so that a caller never hears of the end from inside its own call.
    QTimer::singleShot(0, this, [this, result = std::move(result)] { emit finished(result); });
}

void ConverterRunner::killGroup()
{
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
}

} // namespace tellora
