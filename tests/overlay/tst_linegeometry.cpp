/*
 * Checks the two formulas that place the line band: overlayRect gives it on the screen from the
 * window corner, the position of picBack and the line, while bandRectInBack gives it inside
 * picBack from the line alone. Both make the band 60 narrower than the line and keep its height.
 */
#include "overlay/linegeometry.h"

#include <QTest>

using namespace tellora;

class TestLineGeometry : public QObject {
    Q_OBJECT

private slots:
    void overlay_data();
    void overlay();
    void band_data();
    void band();
};

void TestLineGeometry::overlay_data()
{
    QTest::addColumn<QPointF>("corner");
    QTest::addColumn<QPointF>("back");
    QTest::addColumn<QRectF>("line");
    QTest::addColumn<QRectF>("expected");

    // Left is 1500 + 100 + 30 + 60 = 1690, top is 1200 + 0 + 2260 + 500 = 3960, and the width is
    // 8880 - 60 = 8820.
    QTest::newRow("worked figures") << QPointF(1500, 1200) << QPointF(100, 0) << QRectF(30, 2260, 8880, 460)
                                    << QRectF(1690, 3960, 8820, 460);
    QTest::newRow("maximised at the screen corner")
        << QPointF(0, 0) << QPointF(100, 0) << QRectF(30, 2302.5, 12000, 460)
        << QRectF(190, 2802.5, 11940, 460);
    QTest::newRow("window partly off screen") << QPointF(-2000, -300) << QPointF(100, 0)
                                              << QRectF(30, -150, 8880, 205) << QRectF(-1810, 50, 8820, 205);
}

void TestLineGeometry::overlay()
{
    QFETCH(QPointF, corner);
    QFETCH(QPointF, back);
    QFETCH(QRectF, line);
    QFETCH(QRectF, expected);
    QCOMPARE(overlayRect(corner, back, line), expected);
}

void TestLineGeometry::band_data()
{
    QTest::addColumn<QRectF>("line");
    QTest::addColumn<QRectF>("expected");

    QTest::newRow("centred line") << QRectF(30, 2260, 8880, 460) << QRectF(30, 2260, 8820, 460);
    QTest::newRow("dragged above the top") << QRectF(30, -150, 8880, 460) << QRectF(30, -150, 8820, 460);
    // The width is not held at zero: 40 - 60 gives -20, so whoever uses the rectangle must cope
    // with a negative width.
    QTest::newRow("narrower than the allowance") << QRectF(30, 100, 40, 45) << QRectF(30, 100, -20, 45);
}

// Inside picBack the band lies where the screen formula puts it relative to the window's
// inner area, whatever the window's corner.
void TestLineGeometry::band()
{
    QFETCH(QRectF, line);
    QFETCH(QRectF, expected);
    QCOMPARE(bandRectInBack(line), expected);
}

QTEST_GUILESS_MAIN(TestLineGeometry)
#include "tst_linegeometry.moc"
