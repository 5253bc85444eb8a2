/*
 * Checks which host operations the command dispatcher performs, and in which order, for command
 * keys and for the operations that take an argument. Tests build a fresh RecordingHost, set its
 * state, hand it to a dispatcher, make one call and compare the whole log with the expected list.
 * An empty list means that the call must leave the host alone. The last test walks the command
 * table itself and checks it against the dispatcher and the lookup.
 */
#include "commands/commanddispatcher.h"
#include "commands/commandtable.h"
#include "recordinghost.h"

#include <QSet>
#include <QTest>

using namespace tellora;

class TestCommandDispatcher : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: the data slot runs first, and
    // the test then runs once for each row it added. Renaming one of the two breaks the pair.
    void runCommand_data();
    void runCommand();
    void speedBounds_data();
    void speedBounds();
    void markingModeIgnoresAllButExit_data();
    void markingModeIgnoresAllButExit();
    void tableHasFourteenDistinctCommands();
    void remoteOperations_data();
    void remoteOperations();
};

void TestCommandDispatcher::runCommand_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");

    // The order is part of the expectation: the prompter stops before the text view changes, and
    // the jump to the top comes after the new layout.
    QTest::newRow("nominal: EditText stops, edits, lays out, shows the start")
        << "EditText" << QStringList {"StopPrompter", "showEditText", "resizeHandling", "top=0"};
    QTest::newRow("nominal: Start") << "Start" << QStringList {"StartPrompter"};
    QTest::newRow("nominal: Stop") << "Stop" << QStringList {"StopPrompter"};
    QTest::newRow("nominal: Reset stops, goes to the top and refreshes")
        << "Reset" << QStringList {"StopPrompter", "top=0", "UpdateProgress(False)"};
    QTest::newRow("nominal: Mark stops before marking")
        << "Mark" << QStringList {"StopPrompter", "BeginMarking"};
    QTest::newRow("nominal: JumpTo stops first") << "JumpTo" << QStringList {"StopPrompter", "JumpToMarker"};
    QTest::newRow("nominal: Unmark stops first") << "Unmark" << QStringList {"StopPrompter", "UnmarkMarker"};
    // No StopPrompter is expected here, unlike for Mark, JumpTo and Unmark.
    QTest::newRow("nominal: ClearAll leaves the prompter running")
        << "ClearAll" << QStringList {"ClearAllMarkers"};
    QTest::newRow("nominal: FullScreen only enters")
        << "FullScreen" << QStringList {"ToggleFullScreen(True)"};
    // SaveAppearance comes last, after the layout and the jump to the top.
    QTest::newRow("nominal: Options saves the appearance after the layout")
        << "Options"
        << QStringList {"StopPrompter", "showOptions", "resizeHandling", "top=0", "SaveAppearance"};
    QTest::newRow("nominal: Help stops first") << "Help" << QStringList {"StopPrompter", "ShowHelp"};
    // The host starts at its default speed of 1, so one step up logs speed=2.
    QTest::newRow("nominal: SpeedUp") << "SpeedUp" << QStringList {"speed=2"};
    QTest::newRow("nominal: Exit closes the window") << "Exit" << QStringList {"close"};
    QTest::newRow("nominal: Mirror leaves the prompter running") << "Mirror" << QStringList {"cycleMirror"};
    QTest::newRow("nominal: Display shows its panel") << "Display" << QStringList {"showDisplayPanel"};
    QTest::newRow("nominal: TalentOutput leaves the prompter running")
        << "TalentOutput" << QStringList {"toggleTalentOutput"};
    QTest::newRow("nominal: Remote shows its window") << "Remote" << QStringList {"showRemoteWindow"};
    // A key that matches no command is ignored without an error; "start" differs from "Start" only
    // in its case.
    QTest::newRow("robustness: keys are case-sensitive") << "start" << QStringList {};
    QTest::newRow("robustness: unknown key") << "Print" << QStringList {};
    QTest::newRow("robustness: empty key") << "" << QStringList {};
}

void TestCommandDispatcher::runCommand()
{
    // QFETCH declares a local variable from the column of the same name. Its type has to match the
    // one given to addColumn, or the test aborts.
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    RecordingHost host;
    CommandDispatcher dispatcher(host);
    dispatcher.RunCommand(key);
    // Comparing the full list makes an extra operation or a wrong order fail just as a missing
    // operation does.
    QCOMPARE(host.log, expected);
}

void TestCommandDispatcher::speedBounds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QStringList>("expected");

    // The bounds are the RecordingHost defaults, 1 to 16, and both can be reached: 15 steps up to
    // 16, and 2 steps down to 1. At a bound the speed is not even set again, so the log stays
    // empty.
    QTest::newRow("SpeedUp below Max") << "SpeedUp" << 15 << QStringList {"speed=16"};
    QTest::newRow("SpeedUp at Max does nothing") << "SpeedUp" << 16 << QStringList {};
    QTest::newRow("SpeedDown above Min") << "SpeedDown" << 2 << QStringList {"speed=1"};
    QTest::newRow("SpeedDown at Min does nothing") << "SpeedDown" << 1 << QStringList {};
}

void TestCommandDispatcher::speedBounds()
{
    QFETCH(QString, key);
    QFETCH(int, speed);
    QFETCH(QStringList, expected);
    RecordingHost host;
    // Written to the field directly, because setSpeedValue() would add a line to the log before
    // the command runs.
    host.speed = speed;
    CommandDispatcher dispatcher(host);
    dispatcher.RunCommand(key);
    QCOMPARE(host.log, expected);
}

void TestCommandDispatcher::remoteOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("argument");
    QTest::addColumn<bool>("marking");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nominal: speed set") << "SetSpeed" << 9 << false << QStringList {"speed=9"};
    QTest::newRow("nominal: speed set to Max") << "SetSpeed" << 16 << false << QStringList {"speed=16"};
    // A speed outside the range is dropped, not clamped: 17 logs nothing rather than speed=16.
    QTest::newRow("robustness: speed above Max") << "SetSpeed" << 17 << false << QStringList {};
    QTest::newRow("robustness: speed below Min") << "SetSpeed" << 0 << false << QStringList {};
    QTest::newRow("nominal: jump stops, then jumps")
        << "JumpToMarkerAt" << 2 << false << QStringList {"StopPrompter", "jumpToMarkerAt(2)"};
    // The test gives the host 2 markers and positions count from 1, so 2 is the last valid
    // position, while 3 and 0 are refused. A refused jump does not stop the prompter either.
    QTest::newRow("robustness: jump past the last marker")
        << "JumpToMarkerAt" << 3 << false << QStringList {};
    QTest::newRow("robustness: jump to position 0") << "JumpToMarkerAt" << 0 << false << QStringList {};
    QTest::newRow("nominal: direction") << "SetDirection" << 1 << false << QStringList {"optUp"};
    // The sign of the argument becomes the scroll direction; the distance stays 200, the same as
    // for the arrow keys in the keyboard tests.
    QTest::newRow("nominal: nudge forward is a Down key")
        << "Nudge" << 1 << false << QStringList {"Scroll(1,200,False)"};
    QTest::newRow("nominal: nudge back is an Up key")
        << "Nudge" << -1 << false << QStringList {"Scroll(-1,200,False)"};
    // The arguments in the marking rows are valid ones, so the empty log can only come from the
    // marking mode and not from a range check.
    QTest::newRow("nominal: marking ignores a speed") << "SetSpeed" << 9 << true << QStringList {};
    QTest::newRow("nominal: marking ignores a jump") << "JumpToMarkerAt" << 1 << true << QStringList {};
    QTest::newRow("nominal: marking ignores a direction") << "SetDirection" << 1 << true << QStringList {};
    QTest::newRow("nominal: marking ignores a nudge") << "Nudge" << 1 << true << QStringList {};
}

void TestCommandDispatcher::remoteOperations()
{
    QFETCH(QString, operation);
    QFETCH(int, argument);
    QFETCH(bool, marking);
    QFETCH(QStringList, expected);
    RecordingHost host;
    host.isMarking = marking;
    host.markers = 2;
    CommandDispatcher dispatcher(host);
    // Any name not matched here ends up in Nudge, so a new operation needs a branch of its own.
    // SetDirection reads its argument as a flag: any value but 0 means up.
    if (operation == QLatin1String("SetSpeed"))
        dispatcher.SetSpeed(argument);
    else if (operation == QLatin1String("JumpToMarkerAt"))
        dispatcher.JumpToMarkerAt(argument);
    else if (operation == QLatin1String("SetDirection"))
        dispatcher.SetDirection(argument != 0);
    else
        dispatcher.Nudge(qint16(argument));
    QCOMPARE(host.log, expected);
}

void TestCommandDispatcher::markingModeIgnoresAllButExit_data()
{
    QTest::addColumn<QString>("key");
    // Taking the rows from the table covers a command added there without a change here. The four
    // keys below are added by name as well.
    for (const CommandInfo &command : commandTable())
        QTest::newRow(command.key) << QString::fromLatin1(command.key);
    QTest::newRow(commandkeys::kMirror) << QString::fromLatin1(commandkeys::kMirror);
    QTest::newRow(commandkeys::kDisplay) << QString::fromLatin1(commandkeys::kDisplay);
    QTest::newRow(commandkeys::kTalentOutput) << QString::fromLatin1(commandkeys::kTalentOutput);
    QTest::newRow(commandkeys::kRemote) << QString::fromLatin1(commandkeys::kRemote);
}

void TestCommandDispatcher::markingModeIgnoresAllButExit()
{
    QFETCH(QString, key);
    RecordingHost host;
    // Set before the command runs, since the dispatcher is expected to ask the host for the mode.
    host.isMarking = true;
    CommandDispatcher dispatcher(host);
    dispatcher.RunCommand(key);
    // Exit cancels the marking instead of closing; everything else is ignored.
    QCOMPARE(host.log, key == "Exit" ? QStringList {"cancelMarking"} : QStringList {});
}

void TestCommandDispatcher::tableHasFourteenDistinctCommands()
{
    // Every command key of the toolbar table reaches a command and only one entry.
    QSet<QString> keys;
    for (const CommandInfo &command : commandTable()) {
        // Each command gets its own host, so an entry that does nothing cannot pass on the log of
        // the one before.
        RecordingHost host;
        // Speed 8 leaves room both ways. At the default of 1, SpeedDown would log nothing and fail
        // the check below.
        host.speed = 8;
        CommandDispatcher dispatcher(host);
        dispatcher.RunCommand(QString::fromLatin1(command.key));
        QVERIFY2(!host.log.isEmpty(), command.key);
        // Compares addresses, not contents: the lookup has to return this very entry. If two
        // entries shared a key, at least one of them would fail here. The loop variable must stay
        // a reference for this to work.
        QCOMPARE(findCommand(QString::fromLatin1(command.key)), &command);
        keys.insert(QString::fromLatin1(command.key));
    }
    // The set drops duplicates, so this counts different keys.
    QCOMPARE(keys.size(), 14);
}

// Needs no GUI application because the tests create no widgets. The moc include after it is
// required since the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCommandDispatcher)
#include "tst_commanddispatcher.moc"
