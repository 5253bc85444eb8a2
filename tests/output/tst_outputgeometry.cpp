/*
 * Checks the arithmetic that places the operator's view on an output screen, on plain numbers with
 * no window open. Each slot whose name ends in _data fills a table, and Qt Test runs the slot of
 * the same name once for each row. The first two tables and the anchor test go through
 * outputFrame, which turns an operator area, a screen and the settings into a frame; the anchor
 * test then maps scroll positions through that frame. The last table tests by itself the step that
 * carries a place from one line layout to another.
 */
#include "output/outputgeometry.h"
#include "output/outputsettings.h"

#include <QTest>

using namespace tellora;

// Lets a table column hold whole settings, since Qt Test stores cells by meta-type. It has to
// stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(tellora::OutputSettings)

class TestOutputGeometry : public QObject {
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void readingLineFollowsRelativeHeight_data();
    void readingLineFollowsRelativeHeight();
    void anchorLandsOnTheReadingLine();
    void otherLayoutKeepsThePlaceInTheLine_data();
    void otherLayoutKeepsThePlaceInTheLine();
};

namespace {

// Margins are percentages of the screen width. Settings not passed here keep their defaults.
OutputSettings look(double scale, double left, double right)
{
    OutputSettings settings;
    settings.textScale = scale;
    settings.leftMarginPercent = left;
    settings.rightMarginPercent = right;
    return settings;
}

} // namespace

void TestOutputGeometry::frame_data()
{
    // The first three columns are inputs, the rest expected results. Rows must stream their values
    // in this order and with exactly these types, so whole numbers are written as 1280.0.
    QTest::addColumn<double>("operatorWidth");
    QTest::addColumn<double>("screenWidth");
    QTest::addColumn<OutputSettings>("settings");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("textLeft");
    QTest::addColumn<double>("textWidth");
    QTest::addColumn<double>("wrapWidth");
    QTest::addColumn<bool>("ownLayout");

    QTest::newRow("nominal: defaults share the operator's lines")
        << 1280.0 << 1920.0 << look(1, 0, 0) << 1.5 << 0.0 << 1920.0 << 1280.0 << false;
    QTest::newRow("nominal: same width, same lines")
        << 1920.0 << 1920.0 << look(1, 0, 0) << 1.0 << 0.0 << 1920.0 << 1920.0 << false;
    // The width ratio 1920 / 1280 = 1.5 times the text scale 2 gives 3. The wrap width is in the
    // operator's units: 1920 / 3 = 640, not 1280, so the lines break elsewhere.
    QTest::newRow("nominal: bigger text wraps on its own")
        << 1280.0 << 1920.0 << look(2, 0, 0) << 3.0 << 0.0 << 1920.0 << 640.0 << true;
    // 10 % of 1920 is 192 on the left; 75 % remains, 1440, and 1440 / 1.5 = 960.
    QTest::newRow("nominal: margins wrap on their own")
        << 1280.0 << 1920.0 << look(1, 10, 15) << 1.5 << 192.0 << 1440.0 << 960.0 << true;
    // Scale and margins cancel out: 1536 / (1.5 * 0.8) = 1280, so sharing depends on the resulting
    // wrap, not on the settings being at their defaults.
    QTest::newRow("nominal: smaller text in margins gives the operator's wrap again")
        << 1280.0 << 1920.0 << look(0.8, 10, 10) << 1.2 << 192.0 << 1536.0 << 1280.0 << false;
    // The text is 999.6 wide, yet the wrap expected is the operator's exact 1000, as the layout is
    // shared.
    QTest::newRow("edge: under half a pixel of difference keeps one layout")
        << 1000.0 << 1000.0 << look(1, 0.04, 0) << 1.0 << 0.4 << 999.6 << 1000.0 << false;
    // Each margin is held separately: 800 on either side of 2000 leaves 400, and 400 / 2 = 200.
    QTest::newRow("robustness: margins past the limit are held at 40 %")
        << 1000.0 << 2000.0 << look(1, 70, 55) << 2.0 << 800.0 << 400.0 << 200.0 << true;
    QTest::newRow("robustness: a scale past the limit is held at 4")
        << 1000.0 << 1000.0 << look(50, 0, 0) << 4.0 << 0.0 << 1000.0 << 250.0 << true;
    // The width ratio falls back to 1, so the wrap is the full 1920.
    QTest::newRow("robustness: an operator area of no width is not divided by")
        << 0.0 << 1920.0 << look(1, 0, 0) << 1.0 << 0.0 << 1920.0 << 1920.0 << true;
}

void TestOutputGeometry::frame()
{
    QFETCH(double, operatorWidth);
    QFETCH(double, screenWidth);
    QFETCH(OutputSettings, settings);
    QFETCH(double, scale);
    QFETCH(double, textLeft);
    QFETCH(double, textWidth);
    QFETCH(double, wrapWidth);
    QFETCH(bool, ownLayout);

    // Height 600, line top 280 and line height 40 stay fixed, as no column checked here concerns
    // the vertical place.
    const OperatorArea area {operatorWidth, 600, 280, 40};
    const OutputFrame frame = outputFrame(area, OutputScreen {screenWidth, 1080, 1}, settings);
    QCOMPARE(frame.scale, scale);
    QCOMPARE(frame.textLeft, textLeft);
    QCOMPARE(frame.textWidth, textWidth);
    QCOMPARE(frame.wrapWidth, wrapWidth);
    QCOMPARE(frame.ownLayout, ownLayout);
}

// The line sits at the same fraction of the height on both surfaces, whatever their sizes
// and pixel ratios; the band covers as much text as on the operator's screen.
void TestOutputGeometry::readingLineFollowsRelativeHeight_data()
{
    QTest::addColumn<double>("areaHeight");
    QTest::addColumn<double>("lineTop");
    QTest::addColumn<double>("screenHeight");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<double>("readingY");
    QTest::addColumn<double>("bandTop");
    QTest::addColumn<double>("bandHeight");

    // Operator 1280 wide, line 40 high; output 1920 wide: scale 1.5, band 60 high.
    QTest::newRow("nominal: middle of a 1080 screen")
        << 600.0 << 280.0 << 1080.0 << 1.0 << 540.0 << 510.0 << 60.0;
    // The line's centre counts, not its top: (180 + 20) / 600 is a third, and a third of 1080 is
    // 360. The band of 60 is centred there, so it starts at 330.
    QTest::newRow("nominal: line dragged to a third")
        << 600.0 << 180.0 << 1080.0 << 1.0 << 360.0 << 330.0 << 60.0;
    QTest::newRow("nominal: a 4K screen at ratio 2 has the same logical place")
        << 600.0 << 280.0 << 1080.0 << 2.0 << 540.0 << 510.0 << 60.0;
    QTest::newRow("nominal: a taller screen") << 600.0 << 280.0 << 1200.0 << 1.0 << 600.0 << 570.0 << 60.0;
    QTest::newRow("robustness: an area of no height puts the line in the middle")
        << 0.0 << 280.0 << 1080.0 << 1.0 << 540.0 << 510.0 << 60.0;
}

void TestOutputGeometry::readingLineFollowsRelativeHeight()
{
    QFETCH(double, areaHeight);
    QFETCH(double, lineTop);
    QFETCH(double, screenHeight);
    QFETCH(double, dpr);
    QFETCH(double, readingY);
    QFETCH(double, bandTop);
    QFETCH(double, bandHeight);

    const OutputScreen screen {1920, screenHeight, dpr};
    const OutputFrame frame
        = outputFrame(OperatorArea {1280, areaHeight, lineTop, 40}, screen, OutputSettings());
    QCOMPARE(frame.readingY, readingY);
    QCOMPARE(frame.lineTop, bandTop);
    QCOMPARE(frame.lineHeight, bandHeight);
    // The one check the pixel ratio changes: 540 logical becomes 1080 device pixels at ratio 2.
    QCOMPARE(outputDevicePixels(screen, frame.readingY), readingY * dpr);
}

// Whatever the operator's scroll position, the script's point under its reading line is
// drawn under the output's.
void TestOutputGeometry::anchorLandsOnTheReadingLine()
{
    const OperatorArea area {1280, 600, 280, 40};
    const OutputFrame frame = outputFrame(area, OutputScreen {1920, 1080, 1}, OutputSettings());
    // Unscrolled, by a fraction, far down, and with the text starting below the area's top. For
    // -1234.25 the anchor is 300 + 1234.25 = 1534.25, and the output's document top is 540 -
    // 1534.25 * 1.5 = -1761.375.
    for (const double documentTop : {0.0, -0.5, -1234.25, 150.0}) {
        const double anchor = operatorAnchor(area, documentTop);
        QCOMPARE(documentTop + anchor, 300.0); // on the operator's line
        QCOMPARE(outputDocumentTop(frame, anchor) + anchor * frame.scale, frame.readingY);
    }
}

void TestOutputGeometry::otherLayoutKeepsThePlaceInTheLine_data()
{
    QTest::addColumn<double>("anchor");
    QTest::addColumn<double>("lineTop");
    QTest::addColumn<double>("lineHeight");
    QTest::addColumn<double>("otherTop");
    QTest::addColumn<double>("otherHeight");
    QTest::addColumn<double>("expected");

    QTest::newRow("nominal: a quarter into the line") << 110.0 << 100.0 << 40.0 << 500.0 << 40.0 << 510.0;
    // The fraction of the line is kept, not the distance: 20 of 40 is half, and half of 60 below
    // 500 is 530.
    QTest::newRow("nominal: line of another height") << 120.0 << 100.0 << 40.0 << 500.0 << 60.0 << 530.0;
    QTest::newRow("edge: top of the line") << 100.0 << 100.0 << 40.0 << 7.0 << 40.0 << 7.0;
    // 90 / 40 would be 2.25 lines down; the fraction is held at 1, the line's bottom edge.
    QTest::newRow("robustness: past the line's end stays in it")
        << 190.0 << 100.0 << 40.0 << 500.0 << 40.0 << 540.0;
    // With no height to divide by, the place is the other line's top.
    QTest::newRow("robustness: a line of no height") << 100.0 << 100.0 << 0.0 << 500.0 << 40.0 << 500.0;
}

void TestOutputGeometry::otherLayoutKeepsThePlaceInTheLine()
{
    QFETCH(double, anchor);
    QFETCH(double, lineTop);
    QFETCH(double, lineHeight);
    QFETCH(double, otherTop);
    QFETCH(double, otherHeight);
    QFETCH(double, expected);
    QCOMPARE(anchorInOtherLayout(anchor, lineTop, lineHeight, otherTop, otherHeight), expected);
}

// Runs without a GUI application, so the functions tested here must not come to need screens,
// fonts or widgets.
QTEST_GUILESS_MAIN(TestOutputGeometry)
#include "tst_outputgeometry.moc"
