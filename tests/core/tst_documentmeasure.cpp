/*
 * Checks the arithmetic that turns line, text and viewport sizes into a document height, an
 * estimated line count and a usable font size. Each table feeds one function that takes plain
 * numbers or text, so no view or real font is needed. Heights are in twips, 20 to a point, while
 * font sizes are in points.
 */
#include "core/documentmeasure.h"

#include <QTest>

using tellora::documentHeightFor;
using tellora::estimatedLineCount;
using tellora::largestFittingFontSize;
using tellora::shownPointSize;

class TestDocumentMeasure : public QObject {
    Q_OBJECT

private slots:
    void documentHeight_data();
    void documentHeight();
    void estimatedLines_data();
    void estimatedLines();
    void fittingFontSize_data();
    void fittingFontSize();
    void shownSize_data();
    void shownSize();
};

void TestDocumentMeasure::documentHeight_data()
{
    QTest::addColumn<float>("lineHeight");
    QTest::addColumn<int>("lastLine"); // 0-based: n lines have lastLine n - 1
    QTest::addColumn<float>("H");
    QTest::addColumn<float>("D");

    // The extent is lineHeight x (lastLine - 1), here 400 x 18 = 7200, and loses 600 at this H.
    // The 6600 left exceeds H, so the document scrolls and its height is 6600 + 6000 = 12600.
    QTest::newRow("20 lines: 7200 trimmed to 6600") << 400.f << 19 << 6000.f << 12600.f;
    QTest::newRow("19 lines: 6800 trimmed to 6200") << 400.f << 18 << 6000.f << 12200.f;
    QTest::newRow("18 lines: 6400 trimmed below H, static") << 400.f << 17 << 6000.f << 6000.f;
    // 600 x 11 = 6600 trims to 6000, which is not above H, so the height is H and nothing scrolls.
    // At 601 the 6011 left is above H, which gives 12011.
    QTest::newRow("trimmed to exactly H is static") << 600.f << 12 << 6000.f << 6000.f;
    QTest::newRow("trimmed just above H scrolls") << 601.f << 12 << 6000.f << 12011.f;
    QTest::newRow("taller line gives a taller document") << 800.f << 19 << 6000.f << 19800.f;
    QTest::newRow("empty script: negative extent, static") << 400.f << 0 << 6000.f << 6000.f;
    QTest::newRow("one line, static") << 400.f << 1 << 6000.f << 6000.f;
    // lastLine - 1 does not fit in an int here, so doing the subtraction in int would overflow.
    QTest::newRow("robustness: lowest line number") << 400.f << int(INT_MIN) << 6000.f << 6000.f;
}

void TestDocumentMeasure::documentHeight()
{
    QFETCH(float, lineHeight);
    QFETCH(int, lastLine);
    QFETCH(float, H);
    QFETCH(float, D);
    QCOMPARE(documentHeightFor(lineHeight, lastLine, H), D);
}

void TestDocumentMeasure::estimatedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("lineWidth"); // characters of width 1
    QTest::addColumn<qint64>("lines");

    QTest::newRow("nominal: short lines") << "ab\r\ncd\r\nef" << 10.0 << qint64(3);
    // 25 characters of width 1 fill 2.5 lines of 10; a part line counts as a whole one.
    QTest::newRow("nominal: a paragraph wraps") << QString(25, u'x') << 10.0 << qint64(3);
    QTest::newRow("nominal: exactly one line") << QString(10, u'x') << 10.0 << qint64(1);
    QTest::newRow("edge: empty text is one line") << "" << 10.0 << qint64(1);
    // CR LF is a single break, so two pairs separate three empty lines; counting CR and LF apart
    // would give five.
    QTest::newRow("edge: empty lines count") << "\r\n\r\n" << 10.0 << qint64(3);
    QTest::newRow("edge: LF and lone CR break too") << "a\nb\rc" << 10.0 << qint64(3);
    // A width of 0 cannot be divided by; the expected count is one line per character.
    QTest::newRow("robustness: no width") << "abc" << 0.0 << qint64(3);
}

void TestDocumentMeasure::estimatedLines()
{
    QFETCH(QString, text);
    QFETCH(double, lineWidth);
    QFETCH(qint64, lines);
    QCOMPARE(estimatedLineCount(text, 1.0, lineWidth), lines);
}

void TestDocumentMeasure::fittingFontSize_data()
{
    QTest::addColumn<float>("H");
    QTest::addColumn<double>("points");

    // Rounded down so that the text still fits: 231 points would need 231 x 1.3 x 20 = 6006 twips,
    // more than H.
    QTest::newRow("nominal: 400 px area") << 6000.f << 230.0; // 6000 / 20 / 1.3 = 230.8
    // The quotient is about 0.38 and would round down to 0, so 1 is the lowest result.
    QTest::newRow("edge: tiny area still 1 point") << 10.f << 1.0;
    QTest::newRow("edge: no area") << 0.f << 1.0;
}

void TestDocumentMeasure::fittingFontSize()
{
    QFETCH(float, H);
    QFETCH(double, points);
    QCOMPARE(largestFittingFontSize(H), points);
}

void TestDocumentMeasure::shownSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("shown");
    QTest::newRow("no limit keeps a large size") << 400.0 << 0.0 << 400.0;
    QTest::newRow("within the limit") << 12.5 << 40.0 << 12.5;
    QTest::newRow("at the limit") << 40.0 << 40.0 << 40.0;
    QTest::newRow("beyond the limit") << 72.0 << 40.0 << 40.0;
    QTest::newRow("no size is 8.25") << 0.0 << 0.0 << 8.25;
    // The 8.25 that replaces a missing size is itself subject to the limit, so the order is
    // default first, limit second.
    QTest::newRow("no size, limit below 8.25") << 0.0 << 6.0 << 6.0;
    QTest::newRow("negative limit is none") << 72.0 << -1.0 << 72.0;
}

void TestDocumentMeasure::shownSize()
{
    QFETCH(double, size);
    QFETCH(double, limit);
    QFETCH(double, shown);
    QCOMPARE(shownPointSize(size, limit), shown);
}

QTEST_GUILESS_MAIN(TestDocumentMeasure)
#include "tst_documentmeasure.moc"
