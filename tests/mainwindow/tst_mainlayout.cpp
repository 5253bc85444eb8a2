/*
 * Checks arrangeMainLayout, which lays out the main window's boxes in place, in twips, and returns
 * false when the client area is too short for the prompter area. Each test starts from designed(),
 * runs the layout once or more and compares boxes with figures worked out by hand. Runs are linked
 * through the line height: the first centres with the designed 465 and then stores 460, so the
 * result settles only from the second run on.
 */
#include "mainwindow/mainlayout.h"

#include <QTest>

using namespace tellora;

namespace {

// The window as designed, before its first layout: initial rectangles, client size
// 8880 x 6465, a toolbar 540 twips high and handles that make a 460-twip line.
MainLayout designed(float clientWidth = 8880, float clientHeight = 6465, float toolbarHeight = 540)
{
    MainLayout g;
    g.clientWidth = clientWidth;
    g.clientHeight = clientHeight;
    g.outerWidth = clientWidth + 120;
    g.toolbarHeight = toolbarHeight;
    g.tlbMain = {0, 5925, 8880, 540};
    g.picBack = {330, 390, 2445, 4515};
    g.picLine = {360, 2520, 1725, 465};
    g.picMove = {0, 0, 105, 415};
    g.picResize = {0, 1740, 105, 45};
    g.picPanel = {30, 5040, 10125, 915};
    g.optDown = {3660, 480, 525, 345};
    g.optUp = {3660, 120, 525, 345};
    g.prgDoc = {6180, 120, 3435, 195};
    g.sldSpeed = {30, 60, 3615, 495};
    g.lblWords = {8070, 390, 1545, 225};
    g.lblToGo = {6180, 390, 585, 225};
    g.picMark = {30, 5040, 11265, 915};
    g.cmdCancel = {9570, 150, 1305, 615};
    g.cmdMark = {8100, 150, 1305, 615};
    g.lineColour = 0x00C000;
    return g;
}

} // namespace

class TestMainLayout : public QObject {
    Q_OBJECT

private slots:
    void initialSizeFigures();
    void readingLineCentredAfterFirstRun();
    void handleColour_data();
    void handleColour();
    void tooShortKeepsPrompterArea_data();
    void tooShortKeepsPrompterArea();
    void fullScreenKeepsPanels();
    void narrowWindowHasNoNegativeWidths();
    void secondRunGivesTheSameResult();
};

void TestMainLayout::initialSizeFigures()
{
    MainLayout g = designed();
    QVERIFY(arrangeMainLayout(g));

    QCOMPARE(g.tlbMain, (TwipsBox {0, 5925, 8880, 540}));
    QCOMPARE(g.picPanel, (TwipsBox {0, 5010, 8880, 915}));
    QCOMPARE(g.sldSpeed.left, 100.0f);
    // Slider and bar share equally what optUp and 800 of gaps leave: (8880 - 525 - 800) / 2 =
    // 3777.5.
    QCOMPARE(g.sldSpeed.width, 3777.5f);
    // 100 + 3777.5 + 100; the bar follows at 3977.5 + 525 + 200 = 4702.5.
    QCOMPARE(g.optUp.left, 3977.5f);
    QCOMPARE(g.optDown.left, 3977.5f);
    QCOMPARE(g.prgDoc.left, 4702.5f);
    QCOMPARE(g.prgDoc.width, 3777.5f);
    QCOMPARE(g.prgDoc.left + g.prgDoc.width, 8480.0f);
    QCOMPARE(g.lblToGo.left, 4702.5f);
    QCOMPARE(g.lblWords.left, 6935.0f);
    QCOMPARE(g.picMark, g.picPanel);
    // Placed from the right: 8880 - 1305 - 200 = 7375, then cmdMark at 7375 - 1305 - 50 = 6020.
    QCOMPARE(g.cmdCancel.left, 7375.0f);
    QCOMPARE(g.cmdMark.left, 6020.0f);
    // The height is 6465 - 50 - 540 - 915 = 4960, what toolbar, panel and a margin of 50 leave.
    QCOMPARE(g.picBack, (TwipsBox {100, 0, 8880, 4960}));

    // Only the lefts move; tops, widths and heights stay designed.
    QCOMPARE(g.sldSpeed.top, 60.0f);
    QCOMPARE(g.sldSpeed.height, 495.0f);
    QCOMPARE(g.optUp.top, 120.0f);
    QCOMPARE(g.optDown.top, 480.0f);
    QCOMPARE(g.lblWords.width, 1545.0f);
    QCOMPARE(g.cmdCancel.top, 150.0f);
}

void TestMainLayout::readingLineCentredAfterFirstRun()
{
    // The move handle's top works out as (4960 - 465) / 2 + 60 = 2307.5 on the first run and (4960
    // - 460) / 2 + 60 = 2310 on the second; the line lies 50 higher.
    MainLayout g = designed();
    QVERIFY(arrangeMainLayout(g));
    // The first run still finds the designed line height 465.
    QCOMPARE(g.picMove.top, 2307.5f);
    // The handles reach 10000 past the left edge and their width grows by the same amount, so
    // their right end stays at outerWidth.
    QCOMPARE(g.picMove.left, -10000.0f);
    QCOMPARE(g.picMove.width, g.outerWidth + 10000);
    QCOMPARE(g.picResize.top, 2307.5f + 415);
    QCOMPARE(g.picResize.left, g.picMove.left);
    QCOMPARE(g.picResize.width, g.picMove.width);
    QCOMPARE(g.picLine, (TwipsBox {30, 2257.5f, 8880, 460}));

    // Every later run uses the line's own 460.
    QVERIFY(arrangeMainLayout(g));
    QCOMPARE(g.picMove.top, 2310.0f);
    QCOMPARE(g.picLine.top, 2260.0f);
    QCOMPARE(g.picLine.height, 460.0f);
}

void TestMainLayout::handleColour_data()
{
    QTest::addColumn<qint32>("line");
    QTest::addColumn<qint32>("handles");
    // The handles' colour is the line's plus 200, added as one integer: 0xC000 + 0xC8 = 0xC0C8.
    // Bytes are not limited one by one, so 0xFF + 0xC8 = 0x1C7 spills into the next byte.
    QTest::newRow("green line") << qint32(0x0000C000) << qint32(0x0000C0C8);
    QTest::newRow("red above 55 carries into green") << qint32(0x000000FF) << qint32(0x000001C7);
    QTest::newRow("system colour wraps as 32-bit") << qint32(0x80000012) << qint32(0x800000DA);
}

void TestMainLayout::handleColour()
{
    QFETCH(qint32, line);
    QFETCH(qint32, handles);
    MainLayout g = designed();
    g.lineColour = line;
    QVERIFY(arrangeMainLayout(g));
    QCOMPARE(g.handleColour, handles);
}

void TestMainLayout::tooShortKeepsPrompterArea_data()
{
    QTest::addColumn<float>("clientHeight");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("complete");
    // T + P + 50 = 540 + 915 + 50 = 1505.
    QTest::newRow("edge: exactly tall enough") << 1505.0f << false << true;
    QTest::newRow("one twip too short") << 1504.0f << false << false;
    QTest::newRow("minimised, empty inner area") << 0.0f << false << false;
    // Without the panels the area would be 1504 - 50 = 1454 high, yet the run is still refused,
    // since toolbar and panel count regardless.
    QTest::newRow("full screen tests the hidden sizes too") << 1504.0f << true << false;
}

void TestMainLayout::tooShortKeepsPrompterArea()
{
    QFETCH(float, clientHeight);
    QFETCH(bool, fullScreen);
    QFETCH(bool, complete);
    MainLayout g = designed(8880, clientHeight);
    g.fullScreen = fullScreen;
    const MainLayout before = g;
    QCOMPARE(arrangeMainLayout(g), complete);
    if (complete) {
        QCOMPARE(g.picBack.height, 0.0f); // H - 50 - T - P
        return;
    }
    // A refused run is partial: the prompter boxes keep their old values, while the toolbar and,
    // outside full screen, the panel are already placed.
    QCOMPARE(g.picBack, before.picBack);
    QCOMPARE(g.picMove, before.picMove);
    QCOMPARE(g.picResize, before.picResize);
    QCOMPARE(g.picLine, before.picLine);
    QCOMPARE(g.tlbMain.top, clientHeight - 540); // the toolbar stays docked
    if (!fullScreen)
        QCOMPARE(g.picPanel.top, clientHeight - 540 - 915);
}

void TestMainLayout::fullScreenKeepsPanels()
{
    MainLayout g = designed(19200, 15000);
    g.fullScreen = true;
    const MainLayout before = g;
    QVERIFY(arrangeMainLayout(g));
    // Toolbar and panel take no room here, so only the margin of 50 comes off the height.
    QCOMPARE(g.picBack, (TwipsBox {100, 0, 19200, 15000 - 50}));
    QCOMPARE(g.picPanel, before.picPanel);
    QCOMPARE(g.sldSpeed, before.sldSpeed);
    QCOMPARE(g.picMark, before.picMark);
    QCOMPARE(g.cmdMark, before.cmdMark);
}

void TestMainLayout::narrowWindowHasNoNegativeWidths()
{
    // Below optUp's width + 800 the slider and bar would get negative widths.
    MainLayout g = designed(600, 6465);
    QVERIFY(arrangeMainLayout(g));
    // (600 - 525 - 800) / 2 gives -362.5, which is raised to 0.
    QCOMPARE(g.sldSpeed.width, 0.0f);
    QCOMPARE(g.prgDoc.width, 0.0f);
    QVERIFY(g.picPanel.width >= 0);
    QVERIFY(g.picBack.width >= 0);
    QVERIFY(g.picLine.width >= 0);
}

void TestMainLayout::secondRunGivesTheSameResult()
{
    MainLayout g = designed();
    QVERIFY(arrangeMainLayout(g));
    QVERIFY(arrangeMainLayout(g));
    const MainLayout once = g;
    QVERIFY(arrangeMainLayout(g));
    QCOMPARE(g.picBack, once.picBack);
    QCOMPARE(g.picMove, once.picMove);
    QCOMPARE(g.picLine, once.picLine);
    QCOMPARE(g.lblWords, once.lblWords);
}

QTEST_GUILESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
