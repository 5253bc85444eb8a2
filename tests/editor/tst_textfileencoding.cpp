/*
 * Checks the exact bytes a script turns into when saved. Every kind of line break becomes CR LF,
 * one more is appended, and the result is encoded as asked, with a flag telling whether all
 * characters had a form in that encoding. Everything happens in memory; no file is written.
 */
#include "editor/textfileencoding.h"

#include <QTest>

class TstTextFileEncoding : public QObject {
    Q_OBJECT

private slots:
    void bytesWritten_data();
    void bytesWritten();
};

void TstTextFileEncoding::bytesWritten_data()
{
    QTest::addColumn<QString>("text");
    // Held as an int in the table and cast back to the converter's enum in the test.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");

    const int utf8 = QStringConverter::Utf8;
    const int latin1 = QStringConverter::Latin1;
    QTest::newRow("nominal: empty text is one line break") << "" << utf8 << QByteArray("\r\n") << true;
    QTest::newRow("nominal: one line break appended") << "Hello" << utf8 << QByteArray("Hello\r\n") << true;
    QTest::newRow("nominal: CR LF kept") << "a\r\nb" << utf8 << QByteArray("a\r\nb\r\n") << true;
    // The final break is added without looking at how the text ends, so a text that already ends
    // in one gets a second.
    QTest::newRow("nominal: text ending in a break gets one more") << "a\r\n"
                                                                   << utf8 << QByteArray("a\r\n\r\n") << true;
    QTest::newRow("robustness: lone LF becomes CR LF") << "a\nb" << utf8 << QByteArray("a\r\nb\r\n") << true;
    QTest::newRow("robustness: lone CR becomes CR LF") << "a\rb" << utf8 << QByteArray("a\r\nb\r\n") << true;
    // LF, LF, CR, CR are four breaks, so four CR LF pairs stand before the b and the appended one
    // after it.
    QTest::newRow("robustness: blank lines kept")
        << "a\n\n\r\rb" << utf8 << QByteArray("a\r\n\r\n\r\n\r\nb\r\n") << true;
    // Only CR followed by LF counts as a single break; in the reverse order each stands for
    // itself.
    QTest::newRow("robustness: LF CR is two breaks")
        << "a\n\rb" << utf8 << QByteArray("a\r\n\r\nb\r\n") << true;
    QTest::newRow("nominal: UTF-8") << QString::fromUtf8("caf\xc3\xa9 \xe2\x80\x9cx\xe2\x80\x9d") << utf8
                                    << QByteArray("caf\xc3\xa9 \xe2\x80\x9cx\xe2\x80\x9d\r\n") << true;
    QTest::newRow("nominal: 8-bit code page")
        << QString::fromUtf8("caf\xc3\xa9") << latin1 << QByteArray("caf\xe9\r\n") << true;
    // The lost character is written as "?", so only the flag tells it from a question mark the
    // user typed.
    QTest::newRow("robustness: character the code page lacks")
        << QString::fromUtf8("\xd0\x96") << latin1 << QByteArray("?\r\n") << false;
    QTest::newRow("robustness: lone surrogate in UTF-8")
        << QString(QChar(0xD800)) << utf8 << QByteArray() << false;
}

void TstTextFileEncoding::bytesWritten()
{
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);

    const tellora::EncodedTextFile encoded
        = tellora::encodeTextFile(text, QStringConverter::Encoding(encoding));
    QCOMPARE(encoded.complete, complete);
    // An incomplete row with no bytes leaves them unchecked: for the lone surrogate only the flag
    // matters.
    if (complete || !bytes.isEmpty())
        QCOMPARE(encoded.bytes, bytes);
}

QTEST_GUILESS_MAIN(TstTextFileEncoding)
#include "tst_textfileencoding.moc"
