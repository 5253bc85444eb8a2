#include "layout/windowfit.h"

#include <QTest>

using namespace tellora;

namespace {
// The designed window: 592 x 431 client pixels with a 331 px prompter area; buttons of
// 80 x 36 px need 1120 px for one row.
WindowParts parts()
{
    WindowParts p;
    p.toolbarButton = QSize(80, 36);
    p.buttons = 14;
    p.panelHeight = 61;
    p.gap = 3;
    p.prompterHeight = 331;
    p.designed = QSize(592, 431);
    p.frame = QSize(8, 40);
    return p;
}
} // namespace

// The first window's size: toolbar in one row, prompter area as tall as designed, capped
// by the screen; the smallest size; whether a remembered place still shows.
class TestWindowFit : public QObject {
    Q_OBJECT

private slots:
    void firstWindow_data();
    void firstWindow();
    void minimumKeepsToolbarOffTheScript();
    void stillOnScreen_data();
    void stillOnScreen();
};

void TestWindowFit::firstWindow_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("maximised");
    // 331 + 3 + 61 + 36 = 431 high; one row of 1120 px.
    QTest::newRow("nominal: full HD") << QRect(0, 0, 1920, 1040) << QSize(1120, 431) << false;
    QTest::newRow("nominal: second screen to the right")
        << QRect(1920, 0, 2560, 1400) << QSize(1120, 431) << false;
    QTest::newRow("edge: just wide enough") << QRect(0, 0, 1128, 800) << QSize(1120, 431) << false;
    QTest::newRow("robustness: small screen: maximised")
        << QRect(0, 0, 1024, 740) << QSize(1016, 431) << true;
    QTest::newRow("robustness: tiny screen") << QRect(0, 0, 500, 400) << QSize(492, 360) << true;
}

void TestWindowFit::firstWindow()
{
    QFETCH(QRect, available);
    QFETCH(QSize, client);
    QFETCH(bool, maximised);
    const WindowFit fit = firstWindowFit(parts(), available);
    QCOMPARE(fit.client.size(), client);
    QCOMPARE(fit.maximised, maximised);
    QVERIFY(available.contains(fit.client.center()));
    QVERIFY(available.contains(fit.client));
    // With the buttons in one row the prompter area is at least the designed one.
    if (!maximised)
        QVERIFY(fit.client.height() - 3 - 61 - 36 >= 331);
}

void TestWindowFit::minimumKeepsToolbarOffTheScript()
{
    const QSize minimum = minimumClientSize(parts(), 100);
    // Five buttons a row: three rows of 36 px, the panel, the gap and 100 px of script.
    QCOMPARE(minimum, QSize(400, 100 + 3 + 61 + 3 * 36));
    // At that width the toolbar really takes no more than three rows.
    QCOMPARE((14 + minimum.width() / 80 - 1) / (minimum.width() / 80), 3);
}

void TestWindowFit::stillOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("shows");
    QTest::newRow("nominal: inside") << QRect(100, 100, 800, 600) << true;
    QTest::newRow("edge: mostly off to the right, 150 px left") << QRect(1770, 100, 800, 600) << true;
    QTest::newRow("robustness: on a screen that is gone") << QRect(2200, 100, 800, 600) << false;
    QTest::newRow("robustness: a sliver only") << QRect(1900, 100, 800, 600) << false;
    QTest::newRow("robustness: empty") << QRect() << false;
}

void TestWindowFit::stillOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(bool, shows);
    QCOMPARE(tellora::stillOnScreen(frame, QRect(0, 0, 1920, 1040)), shows);
}

QTEST_GUILESS_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
