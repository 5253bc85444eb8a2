/*
 * Checks how a WindowPlacement sizes a new main window, limits how small it gets, and brings back
 * its last size and place. Each case pairs a window with a placement on the same store;
 * placeBeforeShow acts on the window before it is shown, and closing the window comes before the
 * stored values are read. The cases that test remembering run a first window in an inner block,
 * then look at the store or at a second window built on it. Geometry is in pixels, while the
 * control helpers measure in twips.
 */
#include "core/twips.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/windowplacement.h"
#include "platform/control.h"
#include "platform/toolbar.h"
#include "settings/inisettingsstore.h"
#include "windowtesting.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tellora;
using namespace tellora::test;

// The main window's first size, its minimum, and the size and place it comes back to.
class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstWindowFitsTheToolbarOrIsMaximised();
    void minimumKeepsTheToolbarOffTheScript();
    void placeComesBack_data();
    void placeComesBack();
    void fullScreenIsNotRemembered();

private:
    QTemporaryDir m_config;
    std::unique_ptr<IniSettingsStore> m_store;
    ManualClock m_clock;
};

void TestWindowPlacement::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestWindowPlacement::init()
{
    // The directory is shared by all cases, so the file goes first; otherwise a place stored by
    // one case would decide the first size in the next.
    QFile::remove(m_config.filePath(QStringLiteral("window.conf")));
    m_store = std::make_unique<IniSettingsStore>(m_config.filePath(QStringLiteral("window.conf")));
}

void TestWindowPlacement::firstWindowFitsTheToolbarOrIsMaximised()
{
    FrmMain window(&m_clock);
    WindowPlacement placement(window, *m_store);
    placement.placeBeforeShow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.contains(window.geometry()));
    window.ArrangeControls();
    const auto *toolbar = requireControl<Toolbar>(window, "tlbMain");
    // Grows to the widest and the tallest button hint, which may come from different buttons, so
    // one cell has room for any of them.
    QSize cell;
    for (const QString &key : toolbar->keys())
        cell = cell.expandedTo(toolbar->button(key)->sizeHint());
    const float oneRow = pixelsToTwips(cell.height());
    // Maximised is accepted only on a small screen. With cells 60 pixels wide the limit is 14 * 60
    // + 8 = 848, so a width of 800 passes; so does an available height below 471.
    if (window.isMaximized()) {
        // Only when the screen is too small for the toolbar's row and a full prompter area.
        QVERIFY(available.width() < 14 * cell.width() + 8 || available.height() < 431 + 40);
    } else {
        QCOMPARE(Height(toolbar), oneRow); // one row
        QVERIFY(Height(requireControl<QWidget>(window, "picBack")) >= 4960);
    }
}

void TestWindowPlacement::minimumKeepsTheToolbarOffTheScript()
{
    FrmMain window(&m_clock);
    WindowPlacement placement(window, *m_store);
    placement.placeBeforeShow();
    // Clears a maximised state that the placement may have chosen, since a maximised window would
    // not follow the resize below.
    window.setWindowState(Qt::WindowNoState);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1, 1); // as small as the user can drag it
    // Qt holds a resize to the minimum size, so asking for 1 by 1 lands exactly on it.
    QCOMPARE(window.size(), window.minimumSize());
    window.ArrangeControls();
    const auto *toolbar = requireControl<QWidget>(window, "tlbMain");
    const auto *picBack = requireControl<QWidget>(window, "picBack");
    const auto *panel = requireControl<QWidget>(window, "picPanel");
    // From the top down the order is picBack, picPanel, tlbMain. Each must end no lower than the
    // next begins, and the script area must keep some height.
    QVERIFY(Top(panel) + Height(panel) <= Top(toolbar));
    QVERIFY(Top(picBack) + Height(picBack) <= Top(panel));
    QVERIFY(Height(picBack) > 0);
}

void TestWindowPlacement::placeComesBack_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("nominal: restored") << false;
    QTest::newRow("nominal: maximised") << true;
}

void TestWindowPlacement::placeComesBack()
{
    QFETCH(bool, maximised);
    const QRect place(40, 30, 620, 470);
    {
        // The block ends the first window and its placement before the second pair is made, as in
        // a restart. placeBeforeShow is left out here, so the geometry is the one set by the test.
        FrmMain window(&m_clock);
        WindowPlacement placement(window, *m_store);
        window.setGeometry(place);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (maximised)
            window.showMaximized();
        window.close();
    }
    // Holds in the maximised row too: the stored width is the 620 of the normal window, not that
    // of the screen.
    QCOMPARE(m_store->read(QStringLiteral("Window"), QStringLiteral("Width")),
             QString::number(place.width()));
    QCOMPARE(m_store->read(QStringLiteral("General"), QStringLiteral("Width")),
             QString()); // a section of its own

    FrmMain window(&m_clock);
    WindowPlacement placement(window, *m_store);
    placement.placeBeforeShow();
    // The window is not shown yet, so the requested state is what counts. The exact geometry is
    // compared only for the row that is not maximised.
    QCOMPARE(window.isMaximized() || window.windowState().testFlag(Qt::WindowMaximized), maximised);
    if (!maximised)
        QCOMPARE(window.geometry(), place);
}

void TestWindowPlacement::fullScreenIsNotRemembered()
{
    const QRect place(40, 30, 620, 470);
    {
        FrmMain window(&m_clock);
        WindowPlacement placement(window, *m_store);
        window.setGeometry(place);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ToggleFullScreen(true);
        window.close();
    }
    // Closing from full screen stores neither a maximised state nor the enlarged size: the height
    // stays 470.
    QCOMPARE(m_store->read(QStringLiteral("Window"), QStringLiteral("Maximized")), QStringLiteral("False"));
    QCOMPARE(m_store->read(QStringLiteral("Window"), QStringLiteral("Height")),
             QString::number(place.height()));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_gui_windowplacement.moc"
