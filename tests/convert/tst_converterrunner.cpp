/*
 * Runs real shell scripts through the converter runner and checks how each run ends: normally, at
 * the time or output limit, cancelled, crashed or never started. A run is started, its single
 * finished signal is awaited in the event loop, and the result it carries is compared. Scripts
 * that leave a background child write its process id to a file, so the tests can check that the
 * child dies with the run. The last test starts a second run from within the signal.
 */
#include "convert/converterrunner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using tellora::ConverterRunner;
using Outcome = ConverterRunner::Outcome;

// QSignalSpy stores signal arguments as QVariant, and value<Result>() reads them back; both need
// the type to be known to the meta-type system.
Q_DECLARE_METATYPE(tellora::ConverterRunner::Result)

namespace {

// True while the process runs (a zombie waiting to be reaped counts as ended).
bool alive(qint64 pid)
{
    // Relies on the /proc file system of Linux.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself contain a closing one, so the last is
    // searched. The state letter follows two characters later: in "123 (sleep) S 1" the
    // parenthesis is at 10 and the S at 12.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}

// Returns 0 while the file is missing, empty or not a number, so callers can poll until the shell
// has written the id.
qint64 pidIn(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toLongLong();
}

} // namespace

class TstConverterRunner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<ConverterRunner::Result>(); }
    void outcomes_data();
    void outcomes();
    void destroyedWhileBusyEndsTheGroup();
    void missingProgram();
    void startAgainFromFinished();
};

void TstConverterRunner::outcomes_data()
{
    QTest::addColumn<QString>("script"); // for sh -c; CHILD is replaced by a file for $!
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<qint64>("maxOutput");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors");

    const qint64 MB = 1024 * 1024;
    QTest::newRow("nominal: output, errors and exit code")
        << "printf hello; printf oops >&2; exit 3" << 10000 << MB << false << int(Outcome::Finished) << 3
        << QByteArray("hello") << QByteArray("oops");
    // cat returns only at the end of its input, so the word "read" shows that the script does not
    // hang waiting for it.
    QTest::newRow("nominal: reads nothing from its input")
        << "cat; echo read" << 10000 << MB << false << int(Outcome::Finished) << 0 << QByteArray("read\n")
        << QByteArray();
    // The shell exits at once while its sleep stays behind with the inherited output open. The run
    // still has to finish with code 0, long before the 60 seconds are over.
    QTest::newRow("robustness: a child that stays is ended with it")
        << "sleep 60 & echo $! > CHILD; echo done" << 10000 << MB << false << int(Outcome::Finished) << 0
        << QByteArray("done\n") << QByteArray();
    // Runs that do not exit by themselves report -1 as exit code.
    QTest::newRow("limit: killed with its children at the time limit")
        << "sleep 60 & echo $! > CHILD; sleep 60" << 300 << MB << false << int(Outcome::TimedOut) << -1
        << QByteArray() << QByteArray();
    // yes prints without end, so the cap of 1 MB is certain to be passed. The output collected up
    // to then is not handed over: the result must be empty.
    QTest::newRow("limit: killed with its children when the output grows too large")
        << "sleep 60 & echo $! > CHILD; yes" << 10000 << MB << false << int(Outcome::OutputTooLarge) << -1
        << QByteArray() << QByteArray();
    // The cap is inclusive: 1000 bytes with a cap of 1000 still finish normally with all their
    // output.
    QTest::newRow("limit: output exactly at the cap is kept")
        << "head -c 1000 /dev/zero | tr '\\0' x" << 10000 << qint64(1000) << false << int(Outcome::Finished)
        << 0 << QByteArray(1000, 'x') << QByteArray();
    QTest::newRow("cancel: killed with its children")
        << "sleep 60 & echo $! > CHILD; sleep 60" << 10000 << MB << true << int(Outcome::Cancelled) << -1
        << QByteArray() << QByteArray();
    // $$ is the shell's own process id, so the script kills itself and not a child.
    QTest::newRow("robustness: ended by a signal")
        << "kill -SEGV $$" << 10000 << MB << false << int(Outcome::Crashed) << -1 << QByteArray()
        << QByteArray();
}

void TstConverterRunner::outcomes()
{
    QFETCH(QString, script);
    QFETCH(int, timeoutMs);
    QFETCH(qint64, maxOutput);
    QFETCH(bool, cancel);
    QFETCH(int, outcome);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString childFile = dir.filePath(QStringLiteral("child"));
    // Changes only the local copy made by QFETCH, not the data row.
    script.replace(QStringLiteral("CHILD"), childFile);

    ConverterRunner runner;
    QSignalSpy spy(&runner, &ConverterRunner::finished);
    runner.start(QStringLiteral("sh"), {QStringLiteral("-c"), script}, {timeoutMs, maxOutput});
    QVERIFY(runner.isRunning());
    QVERIFY(runner.processGroup() > 0);
    QCOMPARE(spy.size(), 0); // never from inside start()
    const bool hasChild = script.contains(childFile);
    // The id must be on disk before cancel() is called; otherwise the shell could be killed before
    // writing it and there would be no child to check.
    if (hasChild)
        QTRY_VERIFY(pidIn(childFile) > 0);
    const qint64 child = pidIn(childFile);
    if (cancel)
        runner.cancel();

    // Longer than the 10 seconds most rows give the runner, so its own time limit would show up as
    // an outcome before this wait gives up.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 15000);
    const auto result = spy.at(0).at(0).value<ConverterRunner::Result>();
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.output, output);
    QCOMPARE(result.errors, errors);
    QVERIFY(!runner.isRunning());
    QCOMPARE(runner.processGroup(), qint64(0));
    // Polled, because a killed process may take a moment to disappear.
    if (hasChild)
        QTRY_VERIFY2(!alive(child), "the converter's child outlived it");
    // Keeps the event loop running a little longer, so that a second signal would have time to
    // arrive.
    QTest::qWait(50);
    QCOMPARE(spy.size(), 1); // exactly once
}

void TstConverterRunner::destroyedWhileBusyEndsTheGroup()
{
    QTemporaryDir dir;
    const QString childFile = dir.filePath(QStringLiteral("child"));
    auto runner = std::make_unique<ConverterRunner>();
    runner->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("sleep 60 & echo $! > %1; sleep 60").arg(childFile)});
    QTRY_VERIFY(pidIn(childFile) > 0);
    const qint64 child = pidIn(childFile);
    // Without this check the test would also pass if the child had ended by itself before the
    // runner was destroyed.
    QVERIFY(alive(child));
    runner.reset(); // as at exit
    QTRY_VERIFY2(!alive(child), "the converter's child outlived the program's runner");
}

void TstConverterRunner::missingProgram()
{
    ConverterRunner runner;
    QSignalSpy spy(&runner, &ConverterRunner::finished);
    // A failed start is reported through the signal as well, and only after start() has returned:
    // the count is still 0 on the next line.
    runner.start(QStringLiteral("/nonexistent/bin/converter"), {QStringLiteral("file.doc")});
    QCOMPARE(spy.size(), 0);
    QVERIFY(spy.wait(5000));
    const auto result = spy.at(0).at(0).value<ConverterRunner::Result>();
    QCOMPARE(result.outcome, Outcome::NotStarted);
    QVERIFY(!result.errorString.isEmpty());
    QVERIFY(!runner.isRunning());
}

void TstConverterRunner::startAgainFromFinished()
{
    // A caller that tries one converter after another starts the next from the signal.
    ConverterRunner runner;
    // Declared after the runner; the lambda below uses both by reference.
    QList<QByteArray> outputs;
    connect(&runner, &ConverterRunner::finished, this, [&](const ConverterRunner::Result &result) {
        outputs << result.output;
        // Only the first result starts another run; without the condition each run would start the
        // next one endlessly. The runner must already accept a new start while it emits the
        // signal.
        if (outputs.size() == 1)
            runner.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf second")});
    });
    runner.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf first")});
    // The extra parentheses keep the commas of the list from being read as separators between
    // macro arguments.
    QTRY_COMPARE(outputs, (QList<QByteArray> {"first", "second"}));
}

QTEST_GUILESS_MAIN(TstConverterRunner)
#include "tst_converterrunner.moc"
