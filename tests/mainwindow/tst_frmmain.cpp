/*
 * Drives a real FrmMain through its commands, keys, drops and timer ticks, and reads the outcome
 * back from its named child controls. Each test gets a freshly built and shown window from init()
 * and loses it in cleanup(); the settings directory made in initTestCase() is shared by all tests,
 * so a setting changed in one must be put back. Time comes from a hand-driven clock: the script
 * moves only when a test advances m_clock and a tick follows. Lengths are mostly in twips, 15 to
 * the pixel, while resize() takes pixels.
 */
#include "commands/commandtable.h"
#include "core/millisecondclock.h"
#include "core/rounding.h"
#include "display/scriptsurface.h"
#include "editor/worddocumentreader.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/helppage.h"
#include "mainwindow/helpwindow.h"
#include "mainwindow/scriptopener.h"
#include "platform/control.h"
#include "platform/progressbar.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "platform/toolbar.h"
#include "settings/inisettingsstore.h"
#include "windowtesting.h"

#include <QAccessible>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace tellora;
using namespace tellora::test;

namespace {

// Counts the paint events a set of widgets receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // The counter does not own the widget. One counter can watch several widgets, and their paints
    // go into one sum.
    void watch(QWidget *widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false below lets the event go on to the widget, so watching does not suppress
        // the painting it counts.
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QString longScript(int lines)
{
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("Line %1 of the script that the presenter reads aloud").arg(i + 1);
    return text.join(QStringLiteral("\r\n"));
}

// Both constants are markers in the top column of keys_data(), not real positions. Real tops there
// are zero or negative, so a positive 1 cannot be mistaken for one, and -1e9 lies far below any
// top in the table. keys() tests for them with ==, which is exact because the value is passed
// through unchanged.
constexpr float kAtEnd = -1e9f; // expected top: the end of the scroll range
constexpr float kPlaceKept = 1; // expected: the character at the reading line stays there

} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT

public slots:
    // This is a public slot because Qt Test runs the private slots as tests. It must stay a slot
    // taking one QUrl, since QDesktopServices finds it by the name given in initTestCase().
    void openUrl(const QUrl &url) { m_openedUrls << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpState();
    void defaultsStored();
    void layoutAtInitialSize();
    void tooShortKeepsPrompterArea();
    void tinyWindowGivesNoNegativeSizes();
    void fullScreenEnterAndLeave();
    void fullScreenEnterTwiceStaysMaximised();
    void toolbarCommands();
    void resetWhileRunning();
    void markingModeIgnoresAllButExit();
    void keys_data();
    void keys();
    void readoutsAfterModalWindow_data();
    void readoutsAfterModalWindow();
    void indicatorsForEyesAndScreenReaders();
    void sliderMoveGivesFocusBack();
    void helpOpensThePage_data();
    void helpOpensThePage();
    void idleTicksRepaintNothing();
    void stoppedWindowRunsNoTimer();
    void droppedScriptIsLoaded();
    void scriptNamedBeforeShowLoadsOnceShown();
    void wordScriptIsReadBesideTheEventLoop();
    void longTimeLeftIsNotCutOff();
    void minimiseAndRestoreWhileRunning();
    void escWhileRunningClosesEverything();
    void mirrorByKeyAndPanelIsKept();

private:
    // Looks a control up by its object name in the current m_window. The pointer is good only
    // until cleanup() or until a test replaces m_window.
    template<typename T> T *control(const char *name) { return requireControl<T>(*m_window, name); }
    void loadScrollingScript();
    float scrollRange();

    QTemporaryDir m_config;
    // Declared before m_window, which holds its address: members are destroyed in reverse order,
    // so the clock outlives the window.
    ManualClock m_clock;
    std::unique_ptr<FrmMain> m_window;
    QList<QUrl> m_openedUrls;
};

void TestFrmMain::initTestCase()
{
    // Without a valid directory the settings would have nowhere of their own to go, so this is
    // checked before its path is used.
    QVERIFY(m_config.isValid());
    // Set before init() builds the first window, so that the settings are read and written below
    // the temporary directory and not in the user's own configuration. defaultsStored() checks
    // that the store's path really lies there.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // Help must never start a real browser from a test.
    for (const char *scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
}

void TestFrmMain::init()
{
    // Every test starts from the same time, whatever the one before did to the clock.
    m_clock.ms = 1000;
    m_openedUrls.clear();
    m_window = std::make_unique<FrmMain>(&m_clock);
    m_window->show();
    // Sizes and visibility are only worth checking once the window system has shown the window, so
    // each test starts after that.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestFrmMain::cleanup() { m_window.reset(); }

// Gives a test a script that can scroll. A failing check in here normally leaves only this helper:
// the test is marked as failed, but its next lines still run.
void TestFrmMain::loadScrollingScript()
{
    control<RichTextBox>("rtDoc")->SetText(longScript(400));
    // Laid out by hand after the text changes, so that the heights compared next belong to the new
    // script and not to the empty one.
    m_window->ArrangeControls();
    QVERIFY(m_window->documentHeight() > m_window->viewportHeight());
}

// The distance from the first to the last position, as a positive number. Document tops run the
// other way, from 0 down to -scrollRange(), so callers negate it. It expects a document taller
// than the viewport, which loadScrollingScript() has checked.
float TestFrmMain::scrollRange()
{
    return float(roundHalfEven(double(m_window->documentHeight()) - double(m_window->viewportHeight())));
}

void TestFrmMain::startUpState()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tellora"));
    // 592 x 431 pixels at 15 twips each: 592 x 15 = 8880 and 431 x 15 = 6465. The layout tests
    // below build on these two numbers.
    QCOMPARE(ClientWidth(m_window.get()), 8880.0f);
    QCOMPARE(ClientHeight(m_window.get()), 6465.0f);

    auto *toolbar = control<Toolbar>("tlbMain");
    QStringList keys;
    for (const CommandInfo &command : commandTable())
        keys << QString::fromLatin1(command.key);
    // Compares the order as well as the names: the buttons must stand in the order of the command
    // table.
    QCOMPARE(toolbar->keys(), keys);
    QCOMPARE(keys.size(), 14);

    const QRect client = m_window->rect();
    for (const CommandInfo &command : commandTable()) {
        QToolButton *button = toolbar->button(QString::fromLatin1(command.key));
        QVERIFY2(button, command.key);
        QCOMPARE(button->text(), QString::fromLatin1(command.caption));
        QCOMPARE(button->toolTip(), QString::fromLatin1(command.toolTip));
        QVERIFY2(!button->icon().isNull(), command.key);
        // All fourteen can be seen and clicked in the first window.
        QVERIFY2(button->isVisible(), command.key);
        // A button's own geometry is relative to its parent, so its corner is mapped to the window
        // before it is compared with the client area.
        const QRect inWindow(button->mapTo(m_window.get(), QPoint(0, 0)), button->size());
        QVERIFY2(client.contains(inWindow), command.key);
        QVERIFY(!button->accessibleName().isEmpty());
    }
    QCOMPARE(toolbar->button("Start")->text(), QStringLiteral("     Start     "));
    QCOMPARE(toolbar->button("Start")->toolTip(), QStringLiteral("Prompter Start  (F3)"));

    QVERIFY(!m_window->running());
    QVERIFY(!m_window->fullScreen());
    QVERIFY(!m_window->marking());
    QVERIFY(!m_window->findChild<QTimer *>("timTick")->isActive());
    QCOMPARE(control<RichTextBox>("rtDoc")->TextLength(), 0);
    // This is the text before any script is timed. Computed times have a single minute digit when
    // they are short, as in "0:26".
    QCOMPARE(control<QLabel>("lblToGo")->text(), QStringLiteral("00:00"));
    QCOMPARE(control<Slider>("sldSpeed")->Value(), 1);
    QVERIFY(control<QToolButton>("optUp")->isChecked());
    QVERIFY(!control<QToolButton>("optUp")->icon().isNull());
    QVERIFY(!control<QToolButton>("optDown")->icon().isNull());
    QVERIFY(!control<QPushButton>("cmdMark")->icon().isNull());
    QVERIFY(!control<QPushButton>("cmdCancel")->icon().isNull());
    QVERIFY(!control<QWidget>("picMark")->isVisible());
    QVERIFY(!control<QWidget>("picLine")->isVisible());
    QVERIFY(!control<RichTextBox>("rtMirror")->Visible());
    // Focus may arrive through the event loop after the window is exposed, so this waits for it
    // and does not check just once.
    QTRY_VERIFY(control<QWidget>("picBack")->hasFocus());

    // A screen reader has a name for every control; the changing labels read their text.
    for (const char *name :
         {"tlbMain", "picBack", "rtDoc", "rtMirror", "txtFocus", "picMove", "picResize", "picPanel", "optUp",
          "optDown", "prgDoc", "sldSpeed", "picMark", "cmdMark", "cmdCancel"})
        QVERIFY2(!control<QWidget>(name)->accessibleName().isEmpty(), name);
    // An accessible name would be read in place of the label's text. It has to stay empty for the
    // current time and word count to be heard.
    QVERIFY(control<QLabel>("lblToGo")->accessibleName().isEmpty());
    QVERIFY(control<QLabel>("lblWords")->accessibleName().isEmpty());
}

// Reads the settings through a store of its own, so the values must have been written by the
// window that init() built and not merely be held in it. The window's own appearance is then
// checked for two of them.
void TestFrmMain::defaultsStored()
{
    const IniSettingsStore store;
    QVERIFY(store.filePath().startsWith(m_config.path()));
    const QList<std::pair<const char *, const char *>> defaults {
        {"BackColor", "&HC0FFFF"},      {"ForeColor", "&H80000012&"}, {"FontName", "MS Sans Serif"},
        {"FontBold", "False"},          {"FontItalic", "False"},      {"FontSize", "28"},
        {"FontStrikethrough", "False"}, {"FontUnderline", "False"},   {"LineColor", "&H0000C000&"},
    };
    for (const auto &[key, text] : defaults)
        QCOMPARE(store.read(QStringLiteral("General"), QLatin1String(key)), QLatin1String(text));
    QCOMPARE(m_window->appearance().fontSize, qint16(28));
    // The stored text &H0000C000& is hexadecimal: C000 is 12 x 4096 = 49152.
    QCOMPARE(m_window->appearance().lineColor, qint32(49152));
}

// Checks the layout arithmetic at 8880 x 6465 twips. The toolbar height T is read from the control
// and everything above it is expected relative to T. With T = 540, for example, the panel's top is
// at 6465 - 540 - 915 = 5010.
void TestFrmMain::layoutAtInitialSize()
{
    m_window->ArrangeControls();
    const float T = Height(control<QWidget>("tlbMain"));
    QCOMPARE(T, control<Toolbar>("tlbMain")->ButtonHeight());
    QVERIFY(T > 0);
    QCOMPARE(Top(control<QWidget>("tlbMain")) + T, 6465.0f);

    QCOMPARE(TwipsRect(control<QWidget>("picPanel")), QRectF(0, 6465 - T - 915, 8880, 915));
    QCOMPARE(Left(control<QWidget>("sldSpeed")), 100.0f);
    // The slider and the progress bar share what the fixed parts leave: 8880 - 1325 = 7555, and
    // half of that is 3777.5. The 1325 are 100 before the slider, 100 after it, 725 from the
    // option buttons to the bar, and 400 after the bar.
    QCOMPARE(Width(control<QWidget>("sldSpeed")), 3777.5f);
    QCOMPARE(Left(control<QWidget>("optUp")), 3977.5f);
    QCOMPARE(Left(control<QWidget>("optDown")), 3977.5f);
    QCOMPARE(Left(control<QWidget>("prgDoc")), 4702.5f);
    QCOMPARE(Width(control<QWidget>("prgDoc")), 3777.5f);
    QCOMPARE(Left(control<QWidget>("lblToGo")), 4702.5f);
    QCOMPARE(Left(control<QWidget>("lblWords")), 6935.0f);
    QCOMPARE(Left(control<QWidget>("cmdCancel")), 7375.0f);
    QCOMPARE(Left(control<QWidget>("cmdMark")), 6020.0f);
    // Window height less a gap of 50, the toolbar and the panel. With T = 540 this gives 6465 - 50
    // - 540 - 915 = 4960.
    const float backHeight = 6465 - 50 - T - 915;
    QCOMPARE(TwipsRect(control<QWidget>("picBack")), QRectF(100, 0, 8880, backHeight));
    QCOMPARE(control<RichTextBox>("rtDoc")->Width(), 8880.0f);
    // An empty script is a static document: exactly as tall as the viewport.
    QCOMPARE(control<RichTextBox>("rtDoc")->Height(), backHeight);

    // The reading line in the middle of the prompter area, 60 below it, 460 high.
    const float moveTop = backHeight / 2 - 460.0f / 2 + 60;
    QCOMPARE(Top(control<QWidget>("picMove")), moveTop);
    QCOMPARE(Left(control<QWidget>("picMove")), -10000.0f);
    // The control starts 10000 twips left of the window and is wider by the same amount, so its
    // right edge falls at the window's outer width.
    QCOMPARE(Width(control<QWidget>("picMove")), OuterWidth(m_window.get()) + 10000);
    QCOMPARE(TwipsRect(control<QWidget>("picLine")), QRectF(30, moveTop - 50, 8880, 460));
    QCOMPARE(BackColor(control<QWidget>("picMove")), qint32(0x0000C0C8));
    QCOMPARE(BackColor(control<QWidget>("picResize")), qint32(0x0000C0C8));
    QCOMPARE(Tag(control<QWidget>("lblToGo")), QStringLiteral("0")); // static: not refreshed
}

// When the height left for the prompter area would be negative, the layout must keep the old area
// and reading line but still move the docked parts. Here 900 - 50 - 915 is already below zero
// before the toolbar is taken off.
void TestFrmMain::tooShortKeepsPrompterArea()
{
    auto *picBack = control<QWidget>("picBack");
    const QRectF before = TwipsRect(picBack);
    const float linetop = Top(control<QWidget>("picLine"));
    const float T = Height(control<QWidget>("tlbMain"));

    m_window->resize(m_window->width(), 60); // 900 twips: less than T + 915 + 50
    QTRY_COMPARE(ClientHeight(m_window.get()), 900.0f);
    // Run once more by hand, so that the kept values are the answer of a layout known to have seen
    // the 900 twips.
    m_window->ArrangeControls();
    QCOMPARE(TwipsRect(picBack), before);
    QCOMPARE(Top(control<QWidget>("picLine")), linetop);
    // The docked parts still follow the window.
    QCOMPARE(Top(control<QWidget>("tlbMain")) + Height(control<QWidget>("tlbMain")), 900.0f);

    // Back at the designed height the area must be computed again. Keeping the old size is not
    // allowed to stick.
    m_window->resize(m_window->width(), 431);
    QTRY_COMPARE(Height(picBack), 6465 - 50 - T - 915);
}

void TestFrmMain::tinyWindowGivesNoNegativeSizes()
{
    // One pixel is 15 twips. By the slider's formula the width would be (15 - 1325) / 2 = -655, so
    // the layout has to clamp it.
    m_window->resize(1, 1);
    QTRY_COMPARE(m_window->width(), 1);
    m_window->ArrangeControls();
    for (QWidget *child : m_window->findChildren<QWidget *>())
        QVERIFY2(Width(child) >= 0 && Height(child) >= 0, qPrintable(child->objectName()));
    // The designed width must bring back exactly 3777.5, which shows that clamping lost nothing
    // the layout needs.
    m_window->resize(592, 431);
    QTRY_COMPARE(Width(control<QWidget>("sldSpeed")), 3777.5f);
}

void TestFrmMain::fullScreenEnterAndLeave()
{
    // Taken before entering, to check afterwards that leaving brings back the size as well as the
    // state.
    const QSize normalSize = m_window->size();
    m_window->RunCommand(QStringLiteral("FullScreen"));
    QVERIFY(m_window->fullScreen());
    QVERIFY(!control<QWidget>("tlbMain")->isVisible());
    QVERIFY(!control<QWidget>("picPanel")->isVisible());
    // Code 2 is the maximised state and 0, checked after leaving, the normal one.
    QCOMPARE(WindowStateCode(m_window.get()), 2);
    // With toolbar and panel hidden, only the gap of 50 is taken off the client height. The wait
    // is there because the new size can arrive after the command has returned.
    QTRY_COMPARE(Height(control<QWidget>("picBack")), ClientHeight(m_window.get()) - 50);
    QCOMPARE(Top(control<QWidget>("picBack")), 0.0f);

    // The command only enters; F9 leaves.
    m_window->HandleKey(120, 0);
    QVERIFY(!m_window->fullScreen());
    QVERIFY(control<QWidget>("tlbMain")->isVisible());
    QVERIFY(control<QWidget>("picPanel")->isVisible());
    QCOMPARE(WindowStateCode(m_window.get()), 0);
    QTRY_COMPARE(m_window->size(), normalSize);
    const float T = Height(control<QWidget>("tlbMain"));
    QTRY_COMPARE(Height(control<QWidget>("picBack")), 6465 - 50 - T - 915);
}

// Entering saves the window state to go back to. The second call saves the state the first one
// set, so leaving ends full screen and shows the bars again but restores code 2 instead of 0.
void TestFrmMain::fullScreenEnterTwiceStaysMaximised()
{
    m_window->ToggleFullScreen(true);
    m_window->ToggleFullScreen(true); // overwrites the saved state with "maximised"
    m_window->ToggleFullScreen(false);
    QVERIFY(!m_window->fullScreen());
    QCOMPARE(WindowStateCode(m_window.get()), 2);
    QVERIFY(control<QWidget>("tlbMain")->isVisible());
    QVERIFY(control<QWidget>("picPanel")->isVisible());
}

void TestFrmMain::toolbarCommands()
{
    auto *toolbar = control<Toolbar>("tlbMain");
    auto *speed = control<Slider>("sldSpeed");
    // From 1 to 16 takes 15 steps, so 20 presses also show that the value stops at the maximum.
    // The 20 presses down from 15 do the same for the minimum.
    for (int press = 0; press < 20; ++press)
        QTest::mouseClick(toolbar->button("SpeedUp"), Qt::LeftButton);
    QCOMPARE(speed->Value(), speed->Max());
    QCOMPARE(speed->Max(), 16);
    QTest::mouseClick(toolbar->button("SpeedDown"), Qt::LeftButton);
    QCOMPARE(speed->Value(), 15);
    for (int press = 0; press < 20; ++press)
        QTest::mouseClick(toolbar->button("SpeedDown"), Qt::LeftButton);
    QCOMPARE(speed->Value(), 1);

    QTest::mouseClick(toolbar->button("Start"), Qt::LeftButton);
    QVERIFY(m_window->running());
    QVERIFY(m_window->findChild<QTimer *>("timTick")->isActive());
    QTest::mouseClick(toolbar->button("Stop"), Qt::LeftButton);
    QVERIFY(!m_window->running());
    QVERIFY(!m_window->findChild<QTimer *>("timTick")->isActive());

    QTest::mouseClick(toolbar->button("Exit"), Qt::LeftButton);
    // Exit closes the window but does not delete it: m_window still owns the object, so it can be
    // asked whether it is visible.
    QVERIFY(!m_window->isVisible());
}

void TestFrmMain::resetWhileRunning()
{
    loadScrollingScript();
    m_window->RunCommand(QStringLiteral("Start"));
    // The distance is meant to be far longer than the script, so the move must stop exactly at the
    // end of the range and show 100 per cent.
    m_window->Scroll(1, 10000000, false);
    QCOMPARE(m_window->documentTop(), -scrollRange());
    QCOMPARE(control<ProgressBar>("prgDoc")->Value(), 100.0f);

    m_window->RunCommand(QStringLiteral("Reset"));
    QVERIFY(!m_window->running());
    QCOMPARE(m_window->documentTop(), 0.0f);
    QCOMPARE(control<ProgressBar>("prgDoc")->Value(), 0.0f);
    // At the end of the script there is no time left. After Reset the whole script lies ahead
    // again, so the label must have been worked out anew.
    QVERIFY(control<QLabel>("lblToGo")->text() != QStringLiteral("0:00"));
}

void TestFrmMain::markingModeIgnoresAllButExit()
{
    loadScrollingScript();
    m_window->RunCommand(QStringLiteral("Mark"));
    QVERIFY(m_window->marking());
    QVERIFY(control<QWidget>("picMark")->isVisible());
    QVERIFY(!control<QWidget>("picPanel")->isVisible());

    // Reset would set the top to 0, so a scroll away from the start comes first and the top is
    // noted for comparison.
    m_window->Scroll(1, 1000, false);
    const float top = m_window->documentTop();
    // Each of these commands would leave a trace if it got through: running, a changed top, full
    // screen, or speed 2. The checks below look for all four.
    m_window->RunCommand(QStringLiteral("Start"));
    m_window->RunCommand(QStringLiteral("Reset"));
    m_window->RunCommand(QStringLiteral("FullScreen"));
    m_window->RunCommand(QStringLiteral("SpeedUp"));
    QVERIFY(!m_window->running());
    QCOMPARE(m_window->documentTop(), top);
    QVERIFY(!m_window->fullScreen());
    QCOMPARE(control<Slider>("sldSpeed")->Value(), 1);

    // Esc cancels the marking; the program goes on.
    QTest::keyClick(control<QLineEdit>("txtFocus"), Qt::Key_Escape);
    QVERIFY(!m_window->marking());
    QVERIFY(m_window->isVisible());
    QVERIFY(control<QWidget>("picPanel")->isVisible());
    QVERIFY(!control<QWidget>("picMark")->isVisible());
}

void TestFrmMain::keys_data()
{
    // The values of a row must follow these columns in order and exact type. Qt Test rejects a
    // mismatch, hence the int() around the keys and the f on the tops.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("fullScreenBefore");
    QTest::addColumn<float>("top"); // expected rtDoc Top, from -1000
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("speed"); // from 5
    QTest::addColumn<bool>("up");

    const QString txt = QStringLiteral("txtFocus");
    const QString back = QStringLiteral("picBack");
    // Default-constructed flags are zero, which means no modifier.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    // Line moves are 3 x 200 + 5 = 605 twips, pages 3005.
    QTest::newRow("Up") << txt << int(Qt::Key_Up) << none << false << -395.0f << false << false << 5 << true;
    QTest::newRow("Down") << txt << int(Qt::Key_Down) << none << false << -1605.0f << false << false << 5
                          << true;
    QTest::newRow("Ctrl+Down turns the direction")
        << txt << int(Qt::Key_Down) << ctrl << false << -1000.0f << false << false << 5 << false;
    QTest::newRow("Ctrl+Up keeps it up")
        << txt << int(Qt::Key_Up) << ctrl << false << -1000.0f << false << false << 5 << true;
    // -1000 + 3005 would be 2005, past the start, so the top stops at 0. Page Down has room and
    // reaches -1000 - 3005 = -4005.
    QTest::newRow("Page Up stops at the start")
        << txt << int(Qt::Key_PageUp) << none << false << 0.0f << false << false << 5 << true;
    QTest::newRow("Page Down") << txt << int(Qt::Key_PageDown) << none << false << -4005.0f << false << false
                               << 5 << true;
    QTest::newRow("Home") << txt << int(Qt::Key_Home) << none << false << 0.0f << false << false << 5 << true;
    QTest::newRow("End") << txt << int(Qt::Key_End) << none << false << kAtEnd << false << false << 5 << true;
    QTest::newRow("Left") << txt << int(Qt::Key_Left) << none << false << -1000.0f << false << false << 4
                          << true;
    QTest::newRow("Right") << txt << int(Qt::Key_Right) << none << false << -1000.0f << false << false << 6
                           << true;
    // The top is still -1000 after a start because m_clock stands still during the row, and
    // without time passing no step is due.
    QTest::newRow("Space starts") << txt << int(Qt::Key_Space) << none << false << -1000.0f << true << false
                                  << 5 << true;
    QTest::newRow("F3 starts") << txt << int(Qt::Key_F3) << none << false << -1000.0f << true << false << 5
                               << true;
    QTest::newRow("Backspace resets")
        << txt << int(Qt::Key_Backspace) << none << false << 0.0f << false << false << 5 << true;
    QTest::newRow("Shift+F4 resets") << txt << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                     << false << 0.0f << false << false << 5 << true;
    QTest::newRow("F9 enters full screen")
        << txt << int(Qt::Key_F9) << none << false << kPlaceKept << false << true << 5 << true;
    QTest::newRow("F9 leaves full screen")
        << txt << int(Qt::Key_F9) << none << true << kPlaceKept << false << false << 5 << true;
    QTest::newRow("Enter enters full screen")
        << txt << int(Qt::Key_Return) << none << false << kPlaceKept << false << true << 5 << true;
    QTest::newRow("picBack: keys work there too")
        << back << int(Qt::Key_Down) << none << false << -1605.0f << false << false << 5 << true;
    // On picBack a character without a command leaves full screen. Enter must not do both,
    // entering and leaving again with the same press.
    QTest::newRow("picBack: Enter enters and stays")
        << back << int(Qt::Key_Return) << none << false << kPlaceKept << false << true << 5 << true;
    // A key with a command does only its command: full screen stays on.
    QTest::newRow("picBack: Space in full screen starts and stays")
        << back << int(Qt::Key_Space) << none << true << -1000.0f << true << true << 5 << true;
    QTest::newRow("picBack: Backspace in full screen resets and stays")
        << back << int(Qt::Key_Backspace) << none << true << 0.0f << false << true << 5 << true;
    QTest::newRow("picBack: + in full screen speeds up and stays")
        << back << int(Qt::Key_Plus) << none << true << -1000.0f << false << true << 6 << true;
    QTest::newRow("- slows down") << txt << int(Qt::Key_Minus) << none << false << -1000.0f << false << false
                                  << 4 << true;
    // The keypad modifier comes with the key and must not hide the command: the result is the same
    // as for the plain key.
    QTest::newRow("keypad + speeds up")
        << txt << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << -1000.0f << false
        << false << 6 << true;
    QTest::newRow("keypad - slows down")
        << txt << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << -1000.0f
        << false << false << 4 << true;
    // The arrow key types no character, so it only moves the script, by 605 to -395.
    QTest::newRow("picBack: Up in full screen is no character")
        << back << int(Qt::Key_Up) << none << true << -395.0f << false << true << 5 << true;
    QTest::newRow("picBack: a letter leaves full screen")
        << back << int(Qt::Key_A) << none << true << kPlaceKept << false << false << 5 << true;
    QTest::newRow("picBack: a letter does nothing otherwise")
        << back << int(Qt::Key_A) << none << false << -1000.0f << false << false << 5 << true;
    QTest::newRow("picBack: R is a letter like any other")
        << back << int(Qt::Key_R) << none << true << kPlaceKept << false << false << 5 << true;
    // With Ctrl held, R does not count as a typed letter, so full screen and the place both stay
    // as they were.
    QTest::newRow("picBack: Ctrl+R shows the remote window and keeps full screen")
        << back << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier) << true << -1000.0f << false
        << true << 5 << true;
}

void TestFrmMain::keys()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, fullScreenBefore);
    QFETCH(float, top);
    QFETCH(bool, running);
    QFETCH(bool, fullScreen);
    QFETCH(int, speed);
    QFETCH(bool, up);

    loadScrollingScript();
    // Speed 5 lies between the limits 1 and 16, so a step either way shows as 4 or 6 and is not
    // swallowed by a limit.
    control<Slider>("sldSpeed")->SetValue(5);
    if (fullScreenBefore)
        m_window->ToggleFullScreen(true);
    // Set after the switch to full screen, whose layout may move the script. Each row therefore
    // starts from exactly -1000.
    m_window->setDocumentTop(-1000);
    auto *rtDoc = control<RichTextBox>("rtDoc");
    // Noted before the key is sent; rows that change the layout are judged by this character and
    // not by the top.
    const qint32 atLine = m_window->readingPlace().character;
    QWidget *receiver = control<QWidget>(qPrintable(target));
    receiver->setFocus();

    QTest::keyClick(receiver, Qt::Key(key), modifiers);

    // Switching full screen changes the viewport height, so the same place has a different top.
    // Lines are compared and not characters, because the character found at the reading line may
    // differ within one line.
    if (top == kPlaceKept) {
        // The layout ran for a new size; the top is clamped at 0 when the place is near the start.
        QVERIFY(m_window->documentTop() == 0
                || rtDoc->GetLineFromChar(m_window->readingPlace().character)
                    == rtDoc->GetLineFromChar(atLine));
    } else {
        // The end depends on how the script was laid out, so it is worked out here and cannot be a
        // fixed number in the table.
        QCOMPARE(m_window->documentTop(), top == kAtEnd ? -scrollRange() : top);
    }
    QCOMPARE(m_window->running(), running);
    QCOMPARE(m_window->fullScreen(), fullScreen);
    QCOMPARE(control<Slider>("sldSpeed")->Value(), speed);
    QCOMPARE(control<QToolButton>("optUp")->isChecked(), up);
    QCOMPARE(control<QToolButton>("optDown")->isChecked(), !up);
    QVERIFY(m_window->isVisible());
}

void TestFrmMain::readoutsAfterModalWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Edit Text") << QStringLiteral("EditText");
    QTest::newRow("Options") << QStringLiteral("Options");
}

// The script goes back to its start when these windows close; the readouts must say so,
// not keep the time left and progress of the old place.
void TestFrmMain::readoutsAfterModalWindow()
{
    QFETCH(QString, command);
    loadScrollingScript();
    control<Slider>("sldSpeed")->SetValue(3);
    // Brings the readouts to the start of this script at this speed, so that the text taken next
    // is what must come back.
    m_window->RunCommand(QStringLiteral("Reset"));
    const QString atStart = control<QLabel>("lblToGo")->text();
    // 70 per cent of the way: with a range of 10000 the top would be -7000. The readouts are
    // refreshed explicitly afterwards, and the two checks make sure they really differ from those
    // at the start.
    m_window->setDocumentTop(-scrollRange() * 0.7f);
    m_window->updateProgress(false);
    QVERIFY(control<QLabel>("lblToGo")->text() != atStart);
    QVERIFY(control<ProgressBar>("prgDoc")->Value() > 50);

    // Must be queued before the command, which does not return until its window closes. The timer
    // then fires inside that window's own event loop and dismisses it; queued afterwards, it would
    // never be reached.
    QTimer::singleShot(0, m_window.get(), [this] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
        }
    });
    m_window->RunCommand(command);

    // The dialog was rejected, so the return to the start does not depend on anything having been
    // changed in it.
    QCOMPARE(m_window->documentTop(), 0.0f);
    QCOMPARE(control<QLabel>("lblToGo")->text(), atStart);
    QCOMPARE(control<ProgressBar>("prgDoc")->Value(), 0.0f);
}

void TestFrmMain::indicatorsForEyesAndScreenReaders()
{
    // A screen reader hears a window (AT-SPI "frame"), not a filler panel.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);

    QToolButton *start = control<Toolbar>("tlbMain")->button(QStringLiteral("Start"));
    QVERIFY(!start->isChecked());
    m_window->HandleKey(32, 0); // Space
    QVERIFY(m_window->running());
    // The button has to follow the running state even when the start came from a key and the
    // button was never clicked.
    QVERIFY(start->isChecked());
    QVERIFY(QAccessible::queryAccessibleInterface(start)->state().checked);
    // Clicking a checkable button that is down normally releases it. The window must press it
    // again, since the prompter is still running.
    start->click(); // Start again while running: it stays pressed
    QVERIFY(m_window->running());
    QVERIFY(start->isChecked());
    control<Toolbar>("tlbMain")->button(QStringLiteral("Stop"))->click();
    QVERIFY(!m_window->running());
    QVERIFY(!start->isChecked());
    start->click();
    QVERIFY(start->isChecked());

    auto *slider = control<Slider>("sldSpeed");
    m_window->RunCommand(QStringLiteral("SpeedUp"));
    // The speed goes from 1 to 2, and the description must follow a change made by a command as
    // well as one made on the slider.
    QCOMPARE(slider->accessibleDescription(), QStringLiteral("Speed 2 of 16"));
}

void TestFrmMain::sliderMoveGivesFocusBack()
{
    auto *slider = control<Slider>("sldSpeed");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->Value(), 2);
    // Focus can move after the key has been handled, so this waits. While the slider kept it,
    // arrow keys would go on working the slider instead of the prompter.
    QTRY_VERIFY(control<QLineEdit>("txtFocus")->hasFocus());
    // ...and the keys reach the prompter from there.
    QTest::keyClick(control<QLineEdit>("txtFocus"), Qt::Key_Right);
    QCOMPARE(slider->Value(), 3);
}

void TestFrmMain::helpOpensThePage_data()
{
    QTest::addColumn<bool>("browserOpens");
    QTest::newRow("nominal: in the browser") << true;
    QTest::newRow("robustness: no browser: a window of our own") << false;
}

void TestFrmMain::helpOpensThePage()
{
    QFETCH(bool, browserOpens);
    const QUrl expected = helpAddress();
    QVERIFY2(!expected.isEmpty(), "no help page found");
    QList<QUrl> asked;
    // Stands in for the browser: it notes the address and reports at once whether the page opened.
    // It refers to locals of this test, so it must not stay set after they are gone. No check
    // stands between setting and removing it, so a failing check cannot leave it behind.
    setHelpOpener([&](const QUrl &address, QObject *, std::function<void(bool)> done) {
        asked << address;
        done(browserOpens);
    });
    // Started first, so that finding the prompter stopped afterwards shows that help stops it.
    m_window->RunCommand(QStringLiteral("Start"));
    QTest::keyClick(control<QWidget>("picBack"), Qt::Key_F1);
    setHelpOpener(nullptr);
    QVERIFY(!m_window->running());
    QCOMPARE(asked, QList<QUrl> {expected});
    if (expected.isLocalFile())
        QVERIFY(QFileInfo(expected.toLocalFile()).isFile());
    auto *window = m_window->findChild<HelpWindow *>();
    // The window of our own appears exactly when the browser did not open, never in addition to
    // it.
    QCOMPARE(window != nullptr, !browserOpens);
    if (window) {
        QVERIFY(window->isVisible());
        QCOMPARE(window->browser()->source(), expected);
        QVERIFY(!window->browser()->accessibleName().isEmpty());
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("Full Screen")));
        // Asked again: the same window, not a second one.
        QTest::keyClick(control<QWidget>("picBack"), Qt::Key_F1);
        setHelpOpener([](const QUrl &, QObject *, std::function<void(bool)> done) { done(false); });
        m_window->RunCommand(QStringLiteral("Help"));
        setHelpOpener(nullptr);
        QCOMPARE(m_window->findChildren<HelpWindow *>().size(), 1);
    }
}

void TestFrmMain::idleTicksRepaintNothing()
{
    loadScrollingScript();
    // The fastest speed. Even there a step is due only every 20 ms, so the ticks in between have
    // nothing to draw.
    control<Slider>("sldSpeed")->SetValue(16);
    PaintCounter counter;
    counter.watch(control<QWidget>("scriptSurface"));
    counter.watch(control<QWidget>("prgDoc"));
    counter.watch(control<QWidget>("lblToGo"));

    m_window->RunCommand(QStringLiteral("Start"));
    m_window->timTick_Timer();
    // Lets the paints caused by loading and starting happen now, before the count is set to zero.
    QCoreApplication::processEvents();
    counter.paints = 0;
    // Nineteen ticks take the clock from 1000 to 1019, one millisecond short of the first step.
    // Events are processed after each tick, so a repaint it asked for would be counted at once.
    for (int ms = 1; ms < 20; ++ms) {
        m_clock.ms += 1;
        m_window->timTick_Timer();
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_window->documentTop(), 0.0f);
    QCOMPARE(counter.paints, 0);

    // The step itself does repaint: the counter sees paints when something changes.
    m_clock.ms += 1;
    m_window->timTick_Timer();
    // At 1020 ms the step is due, and it moves the script 53 twips, about 3.5 pixels.
    QCOMPARE(m_window->documentTop(), -53.0f);
    // The surface glides to the step over the next frames: half a step later it shows.
    m_clock.ms += 10;
    QTRY_VERIFY(counter.paints > 0);
}

// A stopped prompter must not wake up: the width follows resize, move and show events.
void TestFrmMain::stoppedWindowRunsNoTimer()
{
    const auto activeTimers = [this] {
        QStringList active;
        // Only timers directly below the window are looked at, not those inside child widgets.
        // Names are returned and not a count, so a failure tells which timer was running.
        for (const QTimer *timer : m_window->findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
            if (timer->isActive())
                active << timer->objectName();
        }
        return active;
    };
    loadScrollingScript();
    QCOMPARE(activeTimers(), QStringList());

    m_window->resize(m_window->width() + 40, m_window->height());
    // No ArrangeControls() here: the resize alone must bring the widths up to date, without a
    // timer that polls for it.
    QTRY_COMPARE(Width(control<QWidget>("picBack")), ClientWidth(m_window.get()));
    QCOMPARE(Width(control<QWidget>("picMove")), OuterWidth(m_window.get()) + 10000);
    QCOMPARE(activeTimers(), QStringList());

    m_window->RunCommand(QStringLiteral("Start"));
    QCOMPARE(activeTimers(), QStringList {QStringLiteral("timTick")});
    m_window->RunCommand(QStringLiteral("Stop"));
    QCOMPARE(activeTimers(), QStringList());
}

void TestFrmMain::droppedScriptIsLoaded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("speech.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Good evening and welcome\r\nto the show\r\n");
    // Closed before the drop, so that the whole text is in the file when the window reads it.
    file.close();

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the window, without a real drag. The two events are separate: accepting the
    // first says that the script is welcome, and the second loads it.
    QCoreApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &drop);
    QVERIFY(control<RichTextBox>("rtDoc")->Text().startsWith(QStringLiteral("Good evening")));
    QVERIFY(control<QLabel>("lblWords")->text().contains(QStringLiteral("Words")));
    QCOMPARE(m_window->documentTop(), 0.0f);

    // Anything but a script is refused.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("picture.png")))});
    QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // Starts as not accepted, so only a window that actively accepts the event can fail the check.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(m_window.get(), &refused);
    QVERIFY(!refused.isAccepted());
}

void TestFrmMain::scriptNamedBeforeShowLoadsOnceShown()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("speech.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(longScript(300).toUtf8());
    file.close();

    // As on the command line: named before the window shows, laid out only once shown.
    FrmMain window(&m_clock);
    auto *rtDoc = requireControl<RichTextBox>(window, "rtDoc");
    QCOMPARE(window.openScript(path), QString());
    // The script is only remembered at this point: pending is set and the text control is still
    // empty.
    QVERIFY(window.scriptPending());
    QCOMPARE(rtDoc->TextLength(), 0);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Loading follows the show and may need the event loop, so the test waits until nothing is
    // pending before it reads the text.
    QTRY_VERIFY(!window.scriptPending());
    QVERIFY(rtDoc->Text().startsWith(QStringLiteral("Line 1 of the script")));
    const auto *picBack = requireControl<QWidget>(window, "picBack");
    // The page is as wide as the prompter area in the shown window, so the lines were broken at
    // the real width and not at one from before the show.
    QCOMPARE(qRound(rtDoc->document()->pageSize().width()), picBack->width());
    QVERIFY(window.documentHeight() > window.viewportHeight());
    QCOMPARE(window.documentTop(), 0.0f);
    // Each of the 300 lines has 9 spaces: 300 x 9 + 1 = 2701. A line break by itself adds nothing
    // to the count.
    QCOMPARE(requireControl<QLabel>(window, "lblWords")->text(), QStringLiteral(" 2701 Words"));
}

void TestFrmMain::wordScriptIsReadBesideTheEventLoop()
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("speech.doc"));
    QVERIFY(QFile::copy(QStringLiteral(TELLORA_TEST_DATA "/../editor/data/script.doc"), doc));
    const QString txt = dir.filePath(QStringLiteral("other.txt"));
    QFile file(txt);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(longScript(300).toUtf8());
    file.close();
    auto *rtDoc = control<RichTextBox>("rtDoc");
    auto *picBack = control<QWidget>("picBack");

    // A converter that hangs: the window answers, shows that it reads, and a script
    // opened meanwhile replaces the reading.
    WordDocumentReader &reader = m_window->scriptOpener().wordReader();
    // The command sleeps for 60 seconds, so the reading cannot end by itself while the next checks
    // run.
    reader.setConverters({{QStringLiteral("sleep"), {QStringLiteral("60")}}});
    QCOMPARE(m_window->openScript(doc), QString());
    QVERIFY(m_window->scriptOpener().reading());
    QCOMPARE(picBack->cursor().shape(), Qt::BusyCursor);
    // A command given during the reading must work at once, here from speed 1 to 2.
    m_window->RunCommand(QStringLiteral("SpeedUp"));
    QCOMPARE(control<Slider>("sldSpeed")->Value(), 2);
    QCOMPARE(m_window->openScript(txt), QString());
    // Checked without waiting: opening the text file must end the reading before openScript()
    // returns, or the document could arrive later and replace the new script.
    QVERIFY(!m_window->scriptOpener().reading());
    QVERIFY(rtDoc->Text().startsWith(QStringLiteral("Line 1 of the script")));
    QCOMPARE(picBack->cursor().shape(), Qt::IBeamCursor);

    // The real converters: the document's text arrives as the script, from its start.
    reader.setConverters(WordDocumentReader::defaultConverters());
    // Moved off the start, so that a top of 0 afterwards comes from loading the document.
    m_window->Scroll(1, 1000, false);
    QCOMPARE(m_window->openScript(doc), QString());
    // The converters are separate programs, so they get up to 20 seconds here instead of the usual
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->scriptOpener().reading(), 20000);
    QVERIFY(rtDoc->Text().startsWith(QStringLiteral("Good evening, and welcome to the show.\r\n")));
    QCOMPARE(m_window->documentTop(), 0.0f);
}

void TestFrmMain::longTimeLeftIsNotCutOff()
{
    auto *label = control<QLabel>("lblToGo");
    const int designed = label->width();

    // A short time fits into the designed width, which must not shrink to the text.
    m_window->setTimeLeftCaption(QStringLiteral("0:26"));
    QCOMPARE(label->width(), designed);

    const QString twoHours = QStringLiteral("135:55");
    // Minutes are not turned into hours: 135:55 is 2 hours, 15 minutes and 55 seconds. The label
    // must grow to at least the width of this text in its own font.
    m_window->setTimeLeftCaption(twoHours);
    QCOMPARE(label->text(), twoHours);
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(twoHours));
}

void TestFrmMain::minimiseAndRestoreWhileRunning()
{
    loadScrollingScript();
    const float sliderWidth = Width(control<QWidget>("sldSpeed"));
    m_window->RunCommand(QStringLiteral("Start"));

    m_window->showMinimized();
    // The clock is advanced by 100 ms in single ticks. Even at the lowest speed, 1, at least one
    // step falls into that time.
    for (int i = 0; i < 100; ++i) {
        m_clock.ms += 1;
        m_window->timTick_Timer();
    }
    QVERIFY(m_window->running());
    QVERIFY(m_window->documentTop() < 0); // the script went on moving
    for (QWidget *child : m_window->findChildren<QWidget *>())
        QVERIFY2(Width(child) >= 0 && Height(child) >= 0, qPrintable(child->objectName()));

    m_window->showNormal();
    // The restored size can arrive later, so this waits until the slider has its old width again.
    QTRY_COMPARE(Width(control<QWidget>("sldSpeed")), sliderWidth);
    QVERIFY(m_window->running());
}

void TestFrmMain::escWhileRunningClosesEverything()
{
    loadScrollingScript();
    m_window->RunCommand(QStringLiteral("Start"));
    m_window->RunCommand(QStringLiteral("Mark"));
    m_window->RunCommand(QStringLiteral("Exit")); // leaves marking only
    QVERIFY(m_window->isVisible());
    // Started again after marking, so that the prompter runs when Esc arrives, whatever marking
    // did to it.
    m_window->RunCommand(QStringLiteral("Start"));

    QTest::keyClick(control<QLineEdit>("txtFocus"), Qt::Key_Escape);

    QVERIFY(!m_window->isVisible());
    // A timer left running would go on moving the script in a window that is closed.
    QVERIFY(!control<QTimer>("timTick")->isActive());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestFrmMain::mirrorByKeyAndPanelIsKept()
{
    QWidget *picBack = control<QWidget>("picBack");
    ScriptSurface *surface = m_window->surface();
    QCOMPARE(surface->mirror(), MirrorMode::None);
    // The order in which F12 goes through the modes. The fourth press is back at None, which the
    // marking check below relies on.
    const QList<MirrorMode> cycle {MirrorMode::Horizontal, MirrorMode::Vertical, MirrorMode::Both,
                                   MirrorMode::None};
    for (MirrorMode expected : cycle) {
        QTest::keyClick(picBack, Qt::Key_F12);
        QCOMPARE(surface->mirror(), expected);
    }
    // While marking, the key is one of those the dispatcher ignores.
    m_window->RunCommand(QStringLiteral("Mark"));
    // If the key got through, the mode would change from None to Horizontal.
    QTest::keyClick(m_window.get(), Qt::Key_F12);
    QCOMPARE(surface->mirror(), MirrorMode::None);
    m_window->RunCommand(QStringLiteral("Exit"));
    QVERIFY(!m_window->marking());

    QTest::keyClick(picBack, Qt::Key_F12, Qt::ControlModifier);
    auto *panel = m_window->findChild<QWidget *>(QStringLiteral("frmDisplay"));
    QVERIFY(panel && panel->isVisible());
    auto *mirror = panel->findChild<QComboBox *>(QStringLiteral("cboMirror"));
    QVERIFY(mirror);
    // The index in the list is the number of the mode, so the entries must stay in the order of
    // MirrorMode.
    QCOMPARE(mirror->currentIndex(), int(MirrorMode::None));
    mirror->setCurrentIndex(int(MirrorMode::Vertical));
    QCOMPARE(surface->mirror(), MirrorMode::Vertical);
    // From Vertical, set in the panel, the key goes on to Both: panel and key change one shared
    // mode.
    QTest::keyClick(picBack, Qt::Key_F12);
    QCOMPARE(mirror->currentIndex(), int(MirrorMode::Both)); // the control follows the key

    // Kept in a section of its own; [General] keeps exactly its nine keys.
    const QString path = m_config.filePath(QStringLiteral("Tellora/Tellora.conf"));
    {
        // In an INI file childKeys() at the top level lists the keys of [General], the nine that
        // defaultsStored() names. The block ends this object before the next window is built.
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Display/Mirror")).toString(), QStringLiteral("both"));
        QCOMPARE(file.childKeys().size(), 9);
    }
    // The new window is built before the old one is destroyed, so the mode must have been stored
    // when it changed and not on closing.
    m_window = std::make_unique<FrmMain>(&m_clock);
    QCOMPARE(m_window->surface()->mirror(), MirrorMode::Both);
    // Back to the default for the tests that follow.
    m_window->findChild<QWidget *>(QStringLiteral("frmDisplay"))
        ->findChild<QComboBox *>(QStringLiteral("cboMirror"))
        ->setCurrentIndex(int(MirrorMode::None));
}

// Creates a QApplication before the tests run, which the widgets need.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
