#include "editor/editormessages.h"
#include "editor/worddocumentreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using tellora::WordDocumentReader;
using Converters = QList<WordDocumentReader::Converter>;

Q_DECLARE_METATYPE(Converters)

namespace {

const QString kFixture = QStringLiteral(TELLORA_TEST_DATA "/data/script.doc");

// The fixture's text as the box holds it: paragraphs on lines ending in CR LF.
QString expectedFixtureText()
{
    QFile file(QStringLiteral(TELLORA_TEST_DATA "/data/script-doc-text.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed().replace(u'\n', QStringLiteral("\r\n"));
}

QString message(const char *text)
{
    return QCoreApplication::translate(tellora::editormessages::kContext, text);
}

WordDocumentReader::Converter antiword() { return WordDocumentReader::defaultConverters().at(0); }

WordDocumentReader::Converter catdoc() { return WordDocumentReader::defaultConverters().at(1); }

WordDocumentReader::Converter missing() { return {QStringLiteral("/nonexistent/bin/antiword"), {}}; }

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
};

void TstWordDocumentReader::initTestCase()
{
    QVERIFY2(QFile::exists(kFixture), qPrintable(kFixture));
    QVERIFY(!expectedFixtureText().isEmpty());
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
    QTest::newRow("robustness: catdoc when the first fails")
        << Converters {{QStringLiteral("false"), {}}, catdoc()};
}

void TstWordDocumentReader::readsTheFixture()
{
    QFETCH(Converters, converters);
    const tellora::WordDocumentText document = WordDocumentReader(converters).read(kFixture);
    QCOMPARE(document.error, QString());
    QCOMPARE(document.text, expectedFixtureText());
}

void TstWordDocumentReader::pathIsNeverAnOption()
{
    // A document named like an option, given relative to the working folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(kFixture, dir.filePath(QStringLiteral("-h.doc"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const tellora::WordDocumentText document
        = WordDocumentReader(Converters {antiword()}).read(QStringLiteral("-h.doc"));
    QDir::setCurrent(previous);
    QCOMPARE(document.error, QString());
    QCOMPARE(document.text, expectedFixtureText());
}

void TstWordDocumentReader::failures_data()
{
    QTest::addColumn<Converters>("converters");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("error");

    const QString name = kFixture;
    const int normal = WordDocumentReader::kDefaultTimeoutMs;
    QTest::newRow("robustness: no converter installed")
        << Converters {missing(), {QStringLiteral("/nonexistent/bin/catdoc"), {}}} << normal
        << message(tellora::editormessages::kWordNoConverter).arg(name);
    QTest::newRow("robustness: converter fails")
        << Converters {{QStringLiteral("false"), {}}} << normal
        << message(tellora::editormessages::kWordFailed)
               .arg(name,
                    message(tellora::editormessages::kConverterExitCode).arg(QStringLiteral("false")).arg(1));
    QTest::newRow("robustness: converter's own reason is shown")
        << Converters {{QStringLiteral("ls"), {QStringLiteral("--no-such-option")}}} << normal
        << QStringLiteral("*unrecognized option '--no-such-option'");
    QTest::newRow("robustness: document without text")
        << Converters {{QStringLiteral("true"), {}}} << normal
        << message(tellora::editormessages::kWordEmpty).arg(name);
    QTest::newRow("robustness: converter that never ends is killed")
        << Converters {{QStringLiteral("tail"), {QStringLiteral("-f")}}} << 300
        << message(tellora::editormessages::kWordTimedOut).arg(name).arg(0.3);
}

void TstWordDocumentReader::failures()
{
    QFETCH(Converters, converters);
    QFETCH(int, timeoutMs);
    QFETCH(QString, error);

    const tellora::WordDocumentText document = WordDocumentReader(converters, timeoutMs).read(kFixture);
    QCOMPARE(document.text, QString());
    if (error.startsWith(u'*')) // a fragment of the converter's own words
        QVERIFY2(document.error.contains(error.mid(1)), qPrintable(document.error));
    else
        QCOMPARE(document.error, error);
}

QTEST_GUILESS_MAIN(TstWordDocumentReader)
#include "tst_worddocumentreader.moc"
