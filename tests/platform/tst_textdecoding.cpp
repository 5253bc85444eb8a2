/*
 * Runs byte sequences through the text decoder and the binary check and compares the results with
 * fixed expectations. The rows describe an order of choice: a byte order mark decides first, then
 * valid UTF-8, and Windows-1252 takes what is left. Both functions work on plain byte arrays, so
 * the tests need no window.
 */
#include "platform/textdecoding.h"

#include <QTest>

using namespace tellora;

class TstTextDecoding : public QObject {
    Q_OBJECT

private slots:
    void decodeText_data();
    void decodeText();
    void looksBinary_data();
    void looksBinary();
};

void TstTextDecoding::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("nominal: plain ASCII keeps its CR LF")
        << QByteArray("Hello\r\nWorld") << QStringLiteral("Hello\r\nWorld");
    QTest::newRow("nominal: UTF-8 without mark")
        << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral(u"café €");
    QTest::newRow("nominal: UTF-8 mark is dropped")
        << QByteArray("\xEF\xBB\xBFzo\xC3\xAB") << QStringLiteral(u"zoë");
    QTest::newRow("nominal: UTF-16 LE with mark")
        << QByteArray("\xFF\xFEH\0i\0\xAC\x20", 8) << QStringLiteral(u"Hi€");
    QTest::newRow("nominal: UTF-16 BE with mark")
        << QByteArray("\xFE\xFF\0H\0i\x20\xAC", 8) << QStringLiteral(u"Hi€");
    QTest::newRow("nominal: Windows-1252 quotes, euro and dash")
        << QByteArray("\x93quoted\x94 \x80 5\x96 6") << QStringLiteral(u"\u201Cquoted\u201D € 5\u2013 6");
    QTest::newRow("nominal: Windows-1252 Latin-1 range")
        << QByteArray("caf\xE9 na\xEFve") << QStringLiteral(u"café naïve");
    QTest::newRow("robustness: unassigned 1252 byte keeps its code point")
        << QByteArray("a\x81z") << QStringLiteral(u"a\u0081z");
    QTest::newRow("robustness: truncated UTF-8 sequence falls back to 1252")
        << QByteArray("ok\xC3") << QStringLiteral(u"ok\u00C3");
    QTest::newRow("robustness: empty") << QByteArray() << QString();
}

void TstTextDecoding::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The qualified name is required: inside the class, decodeText alone would find the test slot,
    // which takes no arguments.
    QCOMPARE(tellora::decodeText(bytes), text);
}

void TstTextDecoding::looksBinary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");

    QTest::newRow("text") << QByteArray("line one\r\nline two") << false;
    QTest::newRow("NUL byte") << QByteArray("MZ\x90\0\x03", 5) << true;
    // The mark must be considered before the NUL bytes, or the zero high bytes of "Hi" would make
    // this text count as binary.
    QTest::newRow("UTF-16 text has NUL bytes but is text") << QByteArray("\xFF\xFEH\0i\0", 6) << false;
}

void TstTextDecoding::looksBinary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    QCOMPARE(tellora::looksBinary(bytes), binary);
}

QTEST_GUILESS_MAIN(TstTextDecoding)
#include "tst_textdecoding.moc"
