#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class QTimer;

namespace tellora {

// Runs one command-line converter (a program that reads a file and prints text) without
// blocking the event loop, within limits:
//   - the program gets an argument list, never a shell, and /dev/null as its input;
//   - it runs in a process group of its own, and the whole group (its own children too)
//     is killed on timeout, on cancel(), when the output grows past the cap, when the
//     runner is destroyed (so at exit), and after it ends (leftover children);
//   - standard output is collected up to `maxOutputBytes`; standard error up to 64 KB.
// (The limits are a ConverterLimits.) One conversion at a time; finished() is emitted exactly once per
// start(), always from the event loop (never from inside start() or cancel()), except that a runner destroyed
// while busy kills the group and emits nothing.
//
//   auto *runner = new ConverterRunner(this);
//   connect(runner, &ConverterRunner::finished, this, [](const ConverterRunner::Result &r) {
//       if (r.outcome == ConverterRunner::Outcome::Finished && r.exitCode == 0) use(r.output);
//   });
//   runner->start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
struct ConverterLimits {
    int timeoutMs = 30000; // then the converter is killed
    qint64 maxOutputBytes = qint64(64) * 1024 * 1024; // more output: killed
};

class ConverterRunner : public QObject {
    Q_OBJECT

public:
    using Limits = ConverterLimits;
    static constexpr qint64 kMaxErrorBytes = 64 * 1024;

    enum class Outcome {
        Finished, // ended by itself: see exitCode; output is complete
        NotStarted, // could not be started (missing, not executable): see errorString
        TimedOut, // still running at the time limit: killed
        OutputTooLarge, // printed more than maxOutputBytes: killed
        Crashed, // ended by a signal it did not get from us
        Cancelled, // cancel() was called: killed
    };

    struct Result {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = -1; // Finished only
        QByteArray output; // standard output; complete only for Finished
        QByteArray errors; // the start of standard error
        QString errorString; // NotStarted: the system's reason
    };

    explicit ConverterRunner(QObject *parent = nullptr);
    ~ConverterRunner() override;

    // Starts `program` (found on PATH when it has no slash) with `arguments`. A runner that
    // is still busy cancels its conversion first (which then reports Cancelled).
    void start(const QString &program, const QStringList &arguments, const Limits &limits = {});
    // Kills the running conversion's group; finished(Cancelled) follows. Nothing when idle.
    void cancel();
    bool isRunning() const { return m_process != nullptr; }
    // The process group of the running converter, 0 when idle (tests look for leftovers).
    qint64 processGroup() const { return m_group; }

signals:
    void finished(const tellora::ConverterRunner::Result &result);

private:
    void readOutput();
    void readErrors();
    void stop(Outcome outcome);
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processError(QProcess::ProcessError error);
    void finish(Result result);
    void killGroup();

    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
    qint64 m_group = 0;
    Limits m_limits;
    Result m_result;
    bool m_stopping = false; // killed by us: m_result.outcome says why
};

} // namespace tellora
