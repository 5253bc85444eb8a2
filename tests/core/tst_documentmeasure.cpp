#include "core/documentmeasure.h"

#include <QTest>

using tellora::documentHeightFor;

class TestDocumentMeasure : public QObject {
    Q_OBJECT

private slots:
    void documentHeight_data();
    void documentHeight();
};

void TestDocumentMeasure::documentHeight_data()
{
    QTest::addColumn<float>("lineHeight");
    QTest::addColumn<int>("lastLine"); // 0-based: n lines have lastLine n - 1
    QTest::addColumn<float>("H");
    QTest::addColumn<float>("D");

    QTest::newRow("20 lines: 7200 trimmed to 6600") << 400.f << 19 << 6000.f << 12600.f;
    QTest::newRow("19 lines: 6800 trimmed to 6200") << 400.f << 18 << 6000.f << 12200.f;
    QTest::newRow("18 lines: 6400 trimmed below H, static") << 400.f << 17 << 6000.f << 6000.f;
    QTest::newRow("trimmed to exactly H is static") << 600.f << 12 << 6000.f << 6000.f;
    QTest::newRow("trimmed just above H scrolls") << 601.f << 12 << 6000.f << 12011.f;
    QTest::newRow("taller line gives a taller document") << 800.f << 19 << 6000.f << 19800.f;
    QTest::newRow("empty script: negative extent, static") << 400.f << 0 << 6000.f << 6000.f;
    QTest::newRow("one line, static") << 400.f << 1 << 6000.f << 6000.f;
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

QTEST_GUILESS_MAIN(TestDocumentMeasure)
#include "tst_documentmeasure.moc"
