/*
 * Checks four helpers around an outside text converter: one tidies its output, one recognises a
 * file by its first bytes, one derives an output limit from the file size, and one looks for a
 * refusal in the error text. Each helper has a table in a _data slot, which Qt Test runs first
 * before calling the slot of the same name once per row. The helpers are plain functions, so rows
 * share no state and their order does not matter.
 */
#include "convert/convertertext.h"

#include <QTest>

#include <limits>

using namespace tellora;

class TstConverterText : public QObject {
    Q_OBJECT

private slots:
    void tidy_data();
    void tidy();
    void wordSignature_data();
    void wordSignature();
    void outputLimit_data();
    void outputLimit();
    void refusal_data();
    void refusal();
};

void TstConverterText::tidy_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("text");

    QTest::newRow("nominal: LF lines, blank lines around")
        << QByteArray("\n\nOne\nTwo\n\n\n") << "One\r\nTwo";
    QTest::newRow("nominal: CR LF and lone CR") << QByteArray("a\r\nb\rc") << "a\r\nb\r\nc";
    QTest::newRow("nominal: UTF-8") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("caf\xC3\xA9");
    // Blank lines go as whole lines, not by trimming white space: the break before "  indented" is
    // dropped, its two spaces stay.
    QTest::newRow("edge: leading spaces of the first line stay")
        << QByteArray("\n  indented\n") << "  indented";
    // The mark is not at byte 0 here, so looking for it only there would leave it in front of
    // "Text".
    QTest::newRow("edge: a byte order mark after blank lines")
        << QByteArray("\n\xEF\xBB\xBFText\n") << "Text";
    QTest::newRow("edge: only white space") << QByteArray(" \n\t\r\n") << "";
    QTest::newRow("edge: empty") << QByteArray() << "";
}

void TstConverterText::tidy()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, text);
    QCOMPARE(tidyConverterText(output), text);
}

void TstConverterText::wordSignature_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("word");

    // The rows below cut or alter these eight bytes to show that a prefix of seven, or a wrong
    // eighth byte, is not enough.
    const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QTest::newRow("nominal: signature and more") << signature + QByteArray(100, 'x') << true;
    QTest::newRow("nominal: signature alone") << signature << true;
    QTest::newRow("robustness: text") << QByteArray("Good evening") << false;
    QTest::newRow("robustness: zip (docx)") << QByteArray("PK\x03\x04", 4) << false;
    QTest::newRow("robustness: seven bytes of it") << signature.left(7) << false;
    QTest::newRow("robustness: last byte differs") << signature.left(7) + "\xE0" << false;
    QTest::newRow("robustness: empty") << QByteArray() << false;
}

void TstConverterText::wordSignature()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, word);
    QCOMPARE(hasWordSignature(start), word);
}

void TstConverterText::outputLimit_data()
{
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<qint64>("limit");

    // A qint64, so that products such as 2 * MB have the column's type. Qt Test rejects a cell of
    // another type, hence also qint64(512) below.
    constexpr qint64 MB = 1024 * 1024;
    QTest::newRow("nominal: twenty times the file") << 2 * MB << 40 * MB;
    QTest::newRow("limit: 64 MB at most") << 10 * MB << 64 * MB;
    // 64 MB / 20 is 3355443 after integer division, and twenty times that is 67108860, four bytes
    // under the cap, so the factor still decides.
    QTest::newRow("limit: exactly at 64 MB") << 64 * MB / 20 << 64 * MB / 20 * 20;
    QTest::newRow("limit: at least 1 MB") << qint64(512) << MB;
    QTest::newRow("robustness: empty file") << qint64(0) << MB;
    // Twenty times this value does not fit in a qint64, so a plain multiplication before the
    // comparison with 64 MB would overflow.
    QTest::newRow("robustness: huge size does not overflow") << std::numeric_limits<qint64>::max() << 64 * MB;
    QTest::newRow("robustness: negative size") << qint64(-5) << MB;
}

void TstConverterText::outputLimit()
{
    QFETCH(qint64, fileBytes);
    QFETCH(qint64, limit);
    QCOMPARE(converterOutputLimit(fileBytes), limit);
}

void TstConverterText::refusal_data()
{
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<bool>("refused");

    QTest::newRow("nominal: antiword's refusal")
        << QByteArray("/tmp/x.doc is not a Word Document.\n") << true;
    QTest::newRow("nominal: other letter case") << QByteArray("x.doc IS NOT A WORD DOCUMENT") << true;
    QTest::newRow("robustness: another failure") << QByteArray("I can't open your file") << false;
    // A failure to read the file is not a refusal; only the "not a Word Document" wording counts,
    // in upper or lower case.
    QTest::newRow("robustness: catdoc's words")
        << QByteArray("Broken OLE file. Try using -b switch") << false;
    QTest::newRow("robustness: nothing") << QByteArray() << false;
}

void TstConverterText::refusal()
{
    QFETCH(QByteArray, errors);
    QFETCH(bool, refused);
    QCOMPARE(refusesAsNotWord(errors), refused);
}

QTEST_GUILESS_MAIN(TstConverterText)
#include "tst_convertertext.moc"
