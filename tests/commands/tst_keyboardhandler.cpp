/*
 * Checks the keyboard path in three separate parts: from a Qt key to a virtual key code, from Qt
 * modifiers to a shift mask, and from code and mask to the operations performed on the host. The
 * first two are plain function calls compared with a number. The third builds a host, a dispatcher
 * and a keyboard handler for each row, sends one key and compares the host's log. The key rows use
 * codes and masks directly, so a fault in the translation shows up only in its own tests.
 */
#include "commands/commanddispatcher.h"
#include "commands/keyboardhandler.h"
#include "commands/virtualkeys.h"
#include "recordinghost.h"

#include <QTest>

using namespace tellora;

class TestKeyboardHandler : public QObject {
    Q_OBJECT

private slots:
    void handleKey_data();
    void handleKey();
    void translation_data();
    void translation();
    void modifierMask_data();
    void modifierMask();
};

void TestKeyboardHandler::handleKey_data()
{
    // A virtual key code such as 38 for Up, not a Qt::Key value; the translation rows further down
    // show which Qt key gives which code.
    QTest::addColumn<int>("keyCode");
    // A bit mask: 1 for Shift, 2 for Ctrl, 4 for Alt. Combinations add up, so 3 is Ctrl+Shift.
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QStringList>("expected");

    const bool off = false;
    const bool on = true;
    // The direction changes only when the mask is exactly 2. With 3 (Ctrl+Shift) or 4 (Alt) the
    // key falls back to plain scrolling, so testing just the Ctrl bit would break the rows below.
    QTest::newRow("Ctrl+Up: direction up") << 38 << 2 << off << off << 5 << QStringList {"optUp"};
    QTest::newRow("Up scrolls back") << 38 << 0 << off << off << 5 << QStringList {"Scroll(-1,200,False)"};
    QTest::newRow("Ctrl+Shift+Up scrolls like Up")
        << 38 << 3 << off << off << 5 << QStringList {"Scroll(-1,200,False)"};
    QTest::newRow("Alt+Up scrolls like Up")
        << 38 << 4 << off << off << 5 << QStringList {"Scroll(-1,200,False)"};
    QTest::newRow("Ctrl+Down: direction down") << 40 << 2 << off << off << 5 << QStringList {"optDown"};
    QTest::newRow("Down scrolls forward")
        << 40 << 0 << off << off << 5 << QStringList {"Scroll(1,200,False)"};
    // Sent with Ctrl held and still scrolls one page: unlike Up and Down, Page Up has no separate
    // Ctrl action.
    QTest::newRow("Page Up") << 33 << 2 << off << off << 5 << QStringList {"Scroll(-1,1000,False)"};
    QTest::newRow("Page Down") << 34 << 0 << off << off << 5 << QStringList {"Scroll(1,1000,False)"};
    // Home and End use the ordinary scroll operation with a very large distance; no documentToTop
    // is expected.
    QTest::newRow("Home") << 36 << 0 << off << off << 5 << QStringList {"Scroll(-1,10000000,False)"};
    QTest::newRow("End") << 35 << 1 << off << off << 5 << QStringList {"Scroll(1,10000000,False)"};
    QTest::newRow("Left slows down") << 37 << 0 << off << off << 5 << QStringList {"speed=4"};
    // The arrow keys respect the same bounds as the speed commands: at 1 and at 16 the speed is
    // not set again.
    QTest::newRow("Left at Min does nothing") << 37 << 0 << off << off << 1 << QStringList {};
    QTest::newRow("Right speeds up") << 39 << 0 << off << off << 5 << QStringList {"speed=6"};
    QTest::newRow("Right at Max does nothing") << 39 << 0 << off << off << 16 << QStringList {};
    // Space and F3 pick start or stop from the host's running flag, so each key needs a row for
    // both states.
    QTest::newRow("Space starts when stopped") << 32 << 0 << off << off << 5 << QStringList {"StartPrompter"};
    QTest::newRow("Space stops when running") << 32 << 0 << on << off << 5 << QStringList {"StopPrompter"};
    QTest::newRow("F3 starts when stopped") << 114 << 0 << off << off << 5 << QStringList {"StartPrompter"};
    QTest::newRow("F3 stops when running") << 114 << 0 << on << off << 5 << QStringList {"StopPrompter"};
    // Shared by Backspace and F4, which must do exactly the same.
    const QStringList reset {"StopPrompter", "top=0", "UpdateProgress(False)"};
    QTest::newRow("Backspace resets") << 8 << 0 << on << off << 5 << reset;
    QTest::newRow("F4 resets") << 115 << 0 << on << off << 5 << reset;
    QTest::newRow("F1 help") << 112 << 0 << off << off << 5 << QStringList {"StopPrompter", "ShowHelp"};
    QTest::newRow("F2 edit text") << 113 << 0 << off << off << 5
                                  << QStringList {"StopPrompter", "showEditText", "resizeHandling", "top=0"};
    QTest::newRow("Shift+F5 acts as F5")
        << 116 << 1 << off << off << 5 << QStringList {"StopPrompter", "BeginMarking"};
    QTest::newRow("F6 jump to") << 117 << 0 << off << off << 5
                                << QStringList {"StopPrompter", "JumpToMarker"};
    QTest::newRow("F7 unmark") << 118 << 0 << off << off << 5 << QStringList {"StopPrompter", "UnmarkMarker"};
    // The prompter is running here and no StopPrompter is expected.
    QTest::newRow("F8 clear all") << 119 << 0 << on << off << 5 << QStringList {"ClearAllMarkers"};
    // F9 is a real toggle that passes the opposite of the current state, while Enter further down
    // passes True in both states.
    QTest::newRow("F9 enters full screen")
        << 120 << 0 << off << off << 5 << QStringList {"ToggleFullScreen(True)"};
    QTest::newRow("F9 leaves full screen")
        << 120 << 0 << off << on << 5 << QStringList {"ToggleFullScreen(False)"};
    QTest::newRow("F10 options") << 121 << 0 << off << off << 5
                                 << QStringList {"StopPrompter", "showOptions", "resizeHandling", "top=0",
                                                 "SaveAppearance"};
    QTest::newRow("Esc exits") << 27 << 0 << on << off << 5 << QStringList {"close"};
    QTest::newRow("Enter enters full screen")
        << 13 << 0 << off << off << 5 << QStringList {"ToggleFullScreen(True)"};
    QTest::newRow("Enter in full screen enters again")
        << 13 << 0 << off << on << 5 << QStringList {"ToggleFullScreen(True)"};
    QTest::newRow("F11 talent output") << 122 << 0 << on << off << 5 << QStringList {"toggleTalentOutput"};
    // F11 acts the same with modifiers held, in contrast to the Ctrl+R rows that follow.
    QTest::newRow("Ctrl+Shift+F11 acts as F11")
        << 122 << 3 << off << off << 5 << QStringList {"toggleTalentOutput"};
    // R needs the mask to be exactly 2: alone (0) or with Ctrl+Shift (3) it does nothing.
    QTest::newRow("Ctrl+R shows the Remote control window")
        << 82 << 2 << on << off << 5 << QStringList {"showRemoteWindow"};
    QTest::newRow("R alone is not mapped") << 82 << 0 << off << off << 5 << QStringList {};
    QTest::newRow("Ctrl+Shift+R is not mapped") << 82 << 3 << off << off << 5 << QStringList {};
    QTest::newRow("F12 flips the mirror") << 123 << 0 << on << off << 5 << QStringList {"cycleMirror"};
    // Ctrl selects a different action on the same key, so the mask has to be looked at before the
    // plain F12 action is taken.
    QTest::newRow("Ctrl+F12 shows the Display panel")
        << 123 << 2 << off << off << 5 << QStringList {"showDisplayPanel"};
    // A key outside the map leaves the log empty.
    QTest::newRow("a letter is not mapped") << 65 << 0 << off << off << 5 << QStringList {};
    QTest::newRow("Tab is not mapped") << 9 << 0 << off << off << 5 << QStringList {};
}

void TestKeyboardHandler::handleKey()
{
    QFETCH(int, keyCode);
    QFETCH(int, shift);
    QFETCH(bool, running);
    QFETCH(bool, fullScreen);
    QFETCH(int, speed);
    QFETCH(QStringList, expected);

    RecordingHost host;
    // The state is set before the key is sent, because the handler's choice between start and stop
    // or between enter and leave depends on it.
    host.isRunning = running;
    host.isFullScreen = fullScreen;
    host.speed = speed;
    CommandDispatcher dispatcher(host);
    // Handler and dispatcher get the same host, so operations coming through either of them land
    // in one log and their order can be compared.
    KeyboardHandler keyboard(host, dispatcher);
    keyboard.HandleKey(qint16(keyCode), qint16(shift));
    QCOMPARE(host.log, expected);
}

void TestKeyboardHandler::translation_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("code");

    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 8;
    QTest::newRow("Return") << int(Qt::Key_Return) << 13;
    // Qt has two different keys for the main Enter and the one on the keypad; both must give code
    // 13.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 27;
    QTest::newRow("Space") << int(Qt::Key_Space) << 32;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 33;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 34;
    QTest::newRow("End") << int(Qt::Key_End) << 35;
    QTest::newRow("Home") << int(Qt::Key_Home) << 36;
    QTest::newRow("Left") << int(Qt::Key_Left) << 37;
    QTest::newRow("Up") << int(Qt::Key_Up) << 38;
    QTest::newRow("Right") << int(Qt::Key_Right) << 39;
    QTest::newRow("Down") << int(Qt::Key_Down) << 40;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112;
    QTest::newRow("F5") << int(Qt::Key_F5) << 116;
    QTest::newRow("F10") << int(Qt::Key_F10) << 121;
    QTest::newRow("F11") << int(Qt::Key_F11) << 122;
    // R is a letter with a code of its own because Ctrl+R is a shortcut; the letter A below
    // translates to 0.
    QTest::newRow("R") << int(Qt::Key_R) << 82;
    QTest::newRow("F12") << int(Qt::Key_F12) << 123;
    // 0 stands for a key without a translation.
    QTest::newRow("robustness: a letter is outside the map") << int(Qt::Key_A) << 0;
    QTest::newRow("robustness: Shift alone") << int(Qt::Key_Shift) << 0;
}

void TestKeyboardHandler::translation()
{
    QFETCH(int, qtKey);
    QFETCH(int, code);
    // The cast brings the result to the type of the column, as QCOMPARE wants both sides alike.
    QCOMPARE(int(virtualKeyFromQt(qtKey)), code);
}

void TestKeyboardHandler::modifierMask_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("mask");

    QTest::newRow("none") << Qt::KeyboardModifiers() << 0;
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << 4;
    // Qt adds a keypad flag for keypad keys. If it leaked into the mask, comparisons with exactly
    // 2 would fail for those keys.
    QTest::newRow("Ctrl on the keypad stays Ctrl")
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier) << 2;
    QTest::newRow("Meta is not part of the mask") << Qt::KeyboardModifiers(Qt::MetaModifier) << 0;
    // The three bits add up: 2 + 1 + 4 = 7.
    QTest::newRow("Ctrl+Shift+Alt") << (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << 7;
}

void TestKeyboardHandler::modifierMask()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, mask);
    QCOMPARE(int(shiftMaskFromQt(modifiers)), mask);
}

QTEST_GUILESS_MAIN(TestKeyboardHandler)
#include "tst_keyboardhandler.moc"
