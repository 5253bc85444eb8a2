/*
 * Runs WordDocumentReader on a real .doc file, with antiword, catdoc or ordinary Unix commands as
 * its converters. Each test chooses the converters, calls start() and waits for finished(), whose
 * result carries the text, an error or a cancelled mark. The rows show the fallback order: a
 * converter that is missing or fails gives way to the next, while antiword's verdict that a file
 * is not a Word document is final. The cancel test also looks into /proc to see that the process
 * is gone.
 */
#include "../files/filetesting.h"
#include "editor/editormessages.h"
#include "editor/worddocumentreader.h"
#include "scriptdocfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using tellora::WordDocumentReader;
using tellora::test::fileBytes;
using tellora::test::kScriptDoc;
using tellora::test::scriptDocText;
using Converters = QList<WordDocumentReader::Converter>;

// Both types travel inside a QVariant: the list as a test data column, the result as the argument
// recorded by QSignalSpy.
Q_DECLARE_METATYPE(Converters)
Q_DECLARE_METATYPE(tellora::WordDocumentText)

namespace {

// Builds the expected errors from the editor's own message constants and translation context, so
// rewording a message does not break the tests.
QString message(const char *text)
{
    return QCoreApplication::translate(tellora::editormessages::kContext, text);
}

// Relies on the order of defaultConverters(): antiword first, catdoc second. Changing that order
// changes what the rows named after them test.
WordDocumentReader::Converter antiword() { return WordDocumentReader::defaultConverters().at(0); }

WordDocumentReader::Converter catdoc() { return WordDocumentReader::defaultConverters().at(1); }

// A full path is not looked up in PATH, so this fails to start even where antiword is installed.
WordDocumentReader::Converter missing() { return {QStringLiteral("/nonexistent/bin/antiword"), {}}; }

// Reads the file and waits for the answer, which never comes from inside start().
tellora::WordDocumentText readNow(WordDocumentReader &reader, const QString &file)
{
    // Connected before start(), so that an answer sent too early is recorded and can be reported.
    QSignalSpy spy(&reader, &WordDocumentReader::finished);
    reader.start(file);
    // QVERIFY cannot be used in a function that returns a value, so trouble comes back as an error
    // text that no test expects.
    if (!spy.isEmpty())
        return {{}, QStringLiteral("answered from inside start()")};
    if (!spy.wait(20000))
        return {{}, QStringLiteral("no answer")};
    return spy.takeFirst().at(0).value<tellora::WordDocumentText>();
}

// The reader lives until the answer has arrived or the wait has ended, so each call starts with a
// fresh one.
tellora::WordDocumentText readNow(const Converters &converters, const QString &file,
                                  int timeoutMs = WordDocumentReader::kDefaultTimeoutMs)
{
    WordDocumentReader reader(converters, timeoutMs);
    return readNow(reader, file);
}

} // namespace

class TstWordDocumentReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTheFixture_data();
    void readsTheFixture();
    void pathIsNeverAnOption();
    void failures_data();
    void failures();
    void refusals_data();
    void refusals();
    void cancelEndsTheConverter();
};

void TstWordDocumentReader::initTestCase()
{
    // When a check here fails, Qt Test runs none of the other tests, so a missing tool shows up
    // once by name instead of as many odd failures.
    QVERIFY2(QFile::exists(kScriptDoc), qPrintable(kScriptDoc));
    QVERIFY(!scriptDocText().isEmpty());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("antiword")).isEmpty(),
             "antiword is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("catdoc")).isEmpty(), "catdoc is not installed");
}

void TstWordDocumentReader::readsTheFixture_data()
{
    QTest::addColumn<Converters>("converters");

    QTest::newRow("nominal: default converters") << WordDocumentReader::defaultConverters();
    QTest::newRow("nominal: antiword alone") << Converters {antiword()};
    QTest::newRow("nominal: catdoc alone") << Converters {catdoc()};
    QTest::newRow("robustness: catdoc when antiword is missing") << Converters {missing(), catdoc()};
    // The command "false" starts properly but exits with 1, so this covers a failed run, where the
    // row above covers a failed start.
    QTest::newRow("robustness: catdoc when the first fails")
        << Converters {{QStringLiteral("false"), {}}, catdoc()};
}

void TstWordDocumentReader::readsTheFixture()
{
    QFETCH(Converters, converters);
    const tellora::WordDocumentText document = readNow(converters, kScriptDoc);
    QCOMPARE(document.error, QString());
    QCOMPARE(document.text, scriptDocText());
}

void TstWordDocumentReader::pathIsNeverAnOption()
{
    // A document named like an option, given relative to the working folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name starts with a dash, so handed over as it stands it would be taken for an option and
    // not for a file.
    QVERIFY(QFile::copy(kScriptDoc, dir.filePath(QStringLiteral("-h.doc"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const tellora::WordDocumentText document = readNow(Converters {antiword()}, QStringLiteral("-h.doc"));
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // later tests in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(document.error, QString());
    QCOMPARE(document.text, scriptDocText());
}

void TstWordDocumentReader::failures_data()
{
    QTest::addColumn<Converters>("converters");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("error");

    const QString name = kScriptDoc;
    const int normal = WordDocumentReader::kDefaultTimeoutMs;
    QTest::newRow("robustness: no converter installed")
        << Converters {missing(), {QStringLiteral("/nonexistent/bin/catdoc"), {}}} << normal
        << message(tellora::editormessages::kWordNoConverter).arg(name);
    // The inner message, with the program name and exit code 1, becomes the second argument of the
    // outer one. Passing both in one arg() call keeps a percent sign in the file name from being
    // filled in again.
    QTest::newRow("robustness: converter fails")
        << Converters {{QStringLiteral("false"), {}}} << normal
        << message(tellora::editormessages::kWordFailed)
               .arg(name,
                    message(tellora::editormessages::kConverterExitCode).arg(QStringLiteral("false")).arg(1));
    // The leading star is a mark for failures(): the rest need only occur somewhere in the error.
    // The wording is that of GNU ls.
    QTest::newRow("robustness: converter's own reason is shown")
        << Converters {{QStringLiteral("ls"), {QStringLiteral("--no-such-option")}}} << normal
        << QStringLiteral("*unrecognized option '--no-such-option'");
    // The command "true" succeeds and prints nothing, so success without text must still be
    // reported as an error.
    QTest::newRow("robustness: document without text")
        << Converters {{QStringLiteral("true"), {}}} << normal
        << message(tellora::editormessages::kWordEmpty).arg(name);
    // Following a file does not end by itself, so only the limit of 300 ms can stop it. The
    // message gives that limit in seconds, hence 0.3.
    QTest::newRow("robustness: converter that never ends is killed")
        << Converters {{QStringLiteral("tail"), {QStringLiteral("-f")}}} << 300
        << message(tellora::editormessages::kWordTimedOut).arg(name).arg(0.3);
}

void TstWordDocumentReader::failures()
{
    QFETCH(Converters, converters);
    QFETCH(int, timeoutMs);
    QFETCH(QString, error);

    const tellora::WordDocumentText document = readNow(converters, kScriptDoc, timeoutMs);
    // A failure must not hand over partial text along with its error.
    QCOMPARE(document.text, QString());
    if (error.startsWith(u'*')) // a fragment of the converter's own words
        QVERIFY2(document.error.contains(error.mid(1)), qPrintable(document.error));
    else
        QCOMPARE(document.error, error);
}

void TstWordDocumentReader::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Converters>("converters");
    QTest::addColumn<QString>("error"); // a fragment of the message

    const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QByteArray noise(20000, '\0');
    // A fixed pattern rather than random bytes, so each run sees the same file: it begins 13, 151.
    // The largest product, about 158 million, still fits an int.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    // Had the converter run, its "ran" would have come back as text, so the expected error also
    // shows that it was not started. The path is not known yet, so refusals() replaces the mark
    // with the full message.
    QTest::newRow("robustness: no Word signature, no converter runs")
        << noise << Converters {{QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo ran")}}}
        << QStringLiteral("NOT-WORD"); // the message naming the file
    // The signature in front gets the file past the first check, so this time antiword runs and
    // the error must hold its own words.
    QTest::newRow("robustness: antiword's refusal is not overruled by catdoc") << signature
            + noise << WordDocumentReader::defaultConverters() << QStringLiteral("is not a Word Document");
    // The shell's printf turns \000 into a zero byte between a and b, and that byte makes the
    // output count as not text.
    QTest::newRow("robustness: output that is not text")
        << fileBytes(kScriptDoc)
        << Converters {{QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf 'a\\000b'")}}}
        << message(tellora::editormessages::kConverterNotText).arg(QStringLiteral("sh"));
    // The command "yes" prints without end, so the size of the output must stop it. Only the
    // message after its first colon is compared.
    QTest::newRow("limit: endless output is cut off")
        << fileBytes(kScriptDoc)
        << Converters {{QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("yes")}}}
        << message(tellora::editormessages::kWordTooMuchText).section(u':', 1);
}

void TstWordDocumentReader::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Converters, converters);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("script.doc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the reader opens the file.
    file.close();

    const tellora::WordDocumentText document = readNow(converters, path);
    if (error == u"NOT-WORD")
        error = message(tellora::editormessages::kNotWordDocument).arg(path);
    QCOMPARE(document.text, QString());
    QVERIFY2(document.error.contains(error), qPrintable(document.error));
}

void TstWordDocumentReader::cancelEndsTheConverter()
{
    WordDocumentReader reader(Converters {{QStringLiteral("sleep"), {QStringLiteral("60")}}});
    QSignalSpy spy(&reader, &WordDocumentReader::finished);
    reader.start(kScriptDoc);
    QVERIFY(reader.busy());
    // The process group may not be known as soon as start() returns, so it is polled.
    QTRY_VERIFY(reader.processGroup() > 0);
    // Fetched before cancel(), since it is needed afterwards to look for the process.
    const qint64 group = reader.processGroup();
    reader.cancel();
    // The reader must be free at once, while the finished signal is given time to arrive through
    // the event loop.
    QVERIFY(!reader.busy());
    QTRY_COMPARE(spy.size(), 1);
    QVERIFY(spy.at(0).at(0).value<tellora::WordDocumentText>().cancelled);
    // Gone, or a zombie waiting to be reaped (a zombie has no command line).
    const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(group);
    QTRY_VERIFY(!QFile::exists(cmdline) || [&] {
        QFile f(cmdline);
        return f.open(QIODevice::ReadOnly) && f.readAll().isEmpty();
    }());
}

QTEST_GUILESS_MAIN(TstWordDocumentReader)
#include "tst_worddocumentreader.moc"
