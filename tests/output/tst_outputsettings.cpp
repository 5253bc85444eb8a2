/*
 * Checks how output settings go to and from a key-value store, how hand-edited text is repaired on
 * reading, which screen is picked for the output, and what the message about an unknown screen
 * contains. The store is a MemoryStore whose values are keyed by section and key, so a test can
 * plant raw text or inspect what was written. Table-driven tests take their rows from the slot of
 * the same name ending in _data, and the column names and types there must match the QFETCH lines.
 * No test opens a window, so the screens are plain lists of names.
 */
#include "../settings/memorystore.h"
#include "output/outputscreens.h"
#include "output/outputsettings.h"

#include <QTest>

using namespace tellora;

class TestOutputSettings : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void missingSectionGivesDefaults();
    void handEdited_data();
    void handEdited();
    void chooseScreen_data();
    void chooseScreen();
    void screenLoss_data();
    void screenLoss();
    void unknownScreenListsTheScreens();
};

// The two margins differ from each other, so swapping the left and right keys in either direction
// would fail the comparison.
void TestOutputSettings::roundTrip()
{
    OutputSettings settings;
    settings.mirror = MirrorMode::Horizontal;
    settings.readingLine = false;
    settings.leftMarginPercent = 12.5;
    settings.rightMarginPercent = 7;
    settings.textScale = 1.75;
    settings.screenName = QStringLiteral("HDMI-1");
    settings.screenLoss = ScreenLoss::MoveToAnotherScreen;
    settings.open = true;

    MemoryStore store;
    writeOutputSettings(store, settings);
    QCOMPARE(readOutputSettings(store), settings);
    // Its own section only: the appearance keys are not touched.
    for (auto it = store.values.cbegin(); it != store.values.cend(); ++it)
        QCOMPARE(it.key().first, QStringLiteral("Output"));
    // A spelling shared by writer and reader would survive the round trip even if it were wrong,
    // so the stored text is pinned as well.
    QCOMPARE(store.values.value({QStringLiteral("Output"), QStringLiteral("Mirror")}),
             QStringLiteral("horizontal"));
    // The number is stored with a decimal point; a comma would not be read back, as the comma row
    // in handEdited_data shows.
    QCOMPARE(store.values.value({QStringLiteral("Output"), QStringLiteral("LeftMarginPercent")}),
             QStringLiteral("12.5"));
}

void TestOutputSettings::missingSectionGivesDefaults()
{
    MemoryStore store;
    QCOMPARE(readOutputSettings(store), OutputSettings());
    // Reading must leave the store alone: defaults are returned, not written back into the missing
    // section.
    QVERIFY(store.writes.isEmpty());
}

// Each row plants one key in an otherwise empty section. The field column names the member to look
// at and expected is that member turned into text.
void TestOutputSettings::handEdited_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Both the surrounding spaces and the capitals must be ignored.
    QTest::newRow("nominal: mirror in capitals") << "Mirror"
                                                 << " BOTH "
                                                 << "mirror"
                                                 << "both";
    QTest::newRow("nominal: vertical") << "Mirror"
                                       << "vertical"
                                       << "mirror"
                                       << "vertical";
    QTest::newRow("robustness: unknown mirror") << "Mirror"
                                                << "sideways"
                                                << "mirror"
                                                << "none";
    QTest::newRow("nominal: move when lost") << "WhenScreenLost"
                                             << "Move"
                                             << "loss"
                                             << "move";
    QTest::newRow("robustness: unknown loss rule") << "WhenScreenLost"
                                                   << "explode"
                                                   << "loss"
                                                   << "close";
    QTest::newRow("robustness: margin not a number") << "LeftMarginPercent"
                                                     << "wide"
                                                     << "left"
                                                     << "0";
    // The whole text is refused rather than cut at the comma, so the result is 0 and not 12.
    QTest::newRow("robustness: margin in a comma locale") << "LeftMarginPercent"
                                                          << "12,5"
                                                          << "left"
                                                          << "0";
    // A readable number outside the range goes to the nearest limit instead of the default: 95
    // becomes 40.
    QTest::newRow("robustness: margin too wide") << "RightMarginPercent"
                                                 << "95"
                                                 << "right"
                                                 << "40";
    // Here the lower limit and the fallback for unreadable text are both 0, so this row cannot
    // tell the two apart.
    QTest::newRow("robustness: negative margin") << "RightMarginPercent"
                                                 << "-5"
                                                 << "right"
                                                 << "0";
    // The scale does tell them apart: 0 is raised to the lower limit 0.25, while a fallback would
    // give 1.
    QTest::newRow("robustness: scale of nothing") << "TextScale"
                                                  << "0"
                                                  << "scale"
                                                  << "0.25";
    // Infinity counts as unusable and gives 1; it is not clamped to the upper limit 4 like the
    // huge but finite number in the next row.
    QTest::newRow("robustness: scale infinite") << "TextScale"
                                                << "inf"
                                                << "scale"
                                                << "1";
    QTest::newRow("robustness: scale huge") << "TextScale"
                                            << "1e300"
                                            << "scale"
                                            << "4";
    QTest::newRow("nominal: reading line off") << "ReadingLine"
                                               << "False"
                                               << "line"
                                               << "false";
    // The fallback is true, which is why the row before it uses False: only that one proves the
    // key is read at all.
    QTest::newRow("robustness: reading line garbage") << "ReadingLine"
                                                      << "maybe"
                                                      << "line"
                                                      << "true";
}

void TestOutputSettings::handEdited()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    MemoryStore store;
    // The text goes straight into the map, past writeOutputSettings, as an edit by hand would.
    store.values[{QStringLiteral("Output"), key}] = text;
    const OutputSettings s = readOutputSettings(store);
    // Stays empty if a row names a field that the chain below does not know. No row expects empty
    // text, so such a typing error fails the test.
    QString actual;
    if (field == QLatin1String("mirror"))
        actual = mirrorModeName(s.mirror);
    else if (field == QLatin1String("loss"))
        actual = QLatin1String(s.screenLoss == ScreenLoss::Close ? "close" : "move");
    else if (field == QLatin1String("left"))
        actual = QString::number(s.leftMarginPercent);
    else if (field == QLatin1String("right"))
        actual = QString::number(s.rightMarginPercent);
    else if (field == QLatin1String("scale"))
        actual = QString::number(s.textScale);
    else if (field == QLatin1String("line"))
        actual = QLatin1String(s.readingLine ? "true" : "false");
    QCOMPARE(actual, expected);
}

// Screen numbers are zero-based positions in the list. As mainScreen, -1 means the main window's
// screen is not known; as a result it means no screen can be used.
void TestOutputSettings::chooseScreen_data()
{
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("mainScreen");
    QTest::addColumn<bool>("mainAllowed");
    QTest::addColumn<int>("expected");

    const QStringList two {QStringLiteral("desk"), QStringLiteral("glass")};
    const QStringList three {QStringLiteral("desk"), QStringLiteral("glass"), QStringLiteral("side")};
    const QStringList same {QStringLiteral("screen"), QStringLiteral("screen")};
    // The name must win over position: the first screen other than the main window's would be 1,
    // but "side" is at 2.
    QTest::newRow("nominal: the named screen") << three << "side" << 0 << false << 2;
    // Naming the main window's screen is enough to get it, even with mainAllowed false.
    QTest::newRow("nominal: the main window's screen when named") << two << "desk" << 0 << false << 0;
    QTest::newRow("nominal: nothing named, first other screen") << two << "" << 0 << false << 1;
    QTest::newRow("nominal: named screen missing, first other screen")
        << three << "HDMI-9" << 0 << false << 1;
    // The search covers the whole list, not just the screens after the main window's: with that
    // one at 1, the answer is 0.
    QTest::newRow("edge: main window on a later screen")
        << QStringList {"glass", "desk"} << "" << 1 << false << 0;
    // The main window's screen must be told apart by its number, since comparing names would rule
    // out both.
    QTest::newRow("edge: two screens of one name, nothing named") << same << "" << 0 << false << 1;
    // Both names match, and the one without the main window is preferred, so the answer is 1 and
    // not the first match 0.
    QTest::newRow("edge: two screens of one name, that name") << same << "screen" << 0 << false << 1;
    QTest::newRow("edge: only the main window's screen")
        << QStringList {"desk"} << "glass" << 0 << false << -1;
    QTest::newRow("edge: only the main window's screen, allowed")
        << QStringList {"desk"} << "glass" << 0 << true << 0;
    // With -1 no screen is ruled out, so the first one is taken.
    QTest::newRow("robustness: main window's screen unknown") << two << "" << -1 << false << 0;
    QTest::newRow("robustness: no screens at all") << QStringList() << "glass" << -1 << true << -1;
}

void TestOutputSettings::chooseScreen()
{
    QFETCH(QStringList, screens);
    QFETCH(QString, wanted);
    QFETCH(int, mainScreen);
    QFETCH(bool, mainAllowed);
    QFETCH(int, expected);
    QCOMPARE(chooseOutputScreen(screens, wanted, mainScreen, mainAllowed), expected);
}

// The main window is on "desk" in these rows, and remaining holds the screens left after the loss.
void TestOutputSettings::screenLoss_data()
{
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("expected");

    QTest::newRow("nominal: close") << QStringList {"desk"} << false << -1;
    QTest::newRow("nominal: close although others are left") << QStringList {"desk", "side"} << false << -1;
    // The main window's screen is accepted here as a last resort, unlike in chooseOutputScreen
    // when mainAllowed is false.
    QTest::newRow("nominal: move to the main window's screen") << QStringList {"desk"} << true << 0;
    QTest::newRow("nominal: move to another screen first") << QStringList {"desk", "side"} << true << 1;
    QTest::newRow("robustness: nothing left") << QStringList() << true << -1;
}

void TestOutputSettings::screenLoss()
{
    QFETCH(QStringList, remaining);
    QFETCH(bool, move);
    QFETCH(int, expected);
    const ScreenLoss policy = move ? ScreenLoss::MoveToAnotherScreen : ScreenLoss::Close;
    // For the empty list indexOf gives -1, the same value that marks an unknown main screen in
    // chooseOutputScreen.
    QCOMPARE(screenAfterLoss(remaining, remaining.indexOf(QStringLiteral("desk")), policy), expected);
}

void TestOutputSettings::unknownScreenListsTheScreens()
{
    // Only the quoted names, their order and the comma between them are fixed, so the rest of the
    // wording may change freely.
    const QString message = unknownScreenMessage(QStringLiteral("HDMI-9"), {"DP-1", "HDMI-1"});
    QVERIFY2(message.contains(QLatin1String("\"HDMI-9\"")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("\"DP-1\", \"HDMI-1\"")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestOutputSettings)
#include "tst_outputsettings.moc"
