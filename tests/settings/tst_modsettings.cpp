/*
 * Tests how stored texts become typed settings and back, with a MemoryStore in place of a file so
 * that each write can be counted and ordered. A getter reads its text, converts it and, where the
 * text is missing or unusable, returns the default and writes the default text over it; usable
 * text is left alone. The tests follow that rule for a single key, for the whole start-up reading
 * and for a table of odd texts, and then check the texts that saving produces and that they read
 * back to the same values.
 */
#include "compareappearance.h"
#include "memorystore.h"
#include "settings/appearance.h"
#include "settings/modsettings.h"

#include <QTest>

using namespace tellora;

namespace {

const QString General = QStringLiteral("General");

using Pairs = QList<QPair<QString, QString>>;

// The default texts in the start-up order of the getters.
const Pairs kDefaultsInStartupOrder = {
    {"ForeColor", "&H80000012&"}, {"FontName", "MS Sans Serif"},
    {"FontBold", "False"},        {"FontItalic", "False"},
    {"FontSize", "28"},           {"FontStrikethrough", "False"},
    {"FontUnderline", "False"},   {"BackColor", "&HC0FFFF"},
    {"LineColor", "&H0000C000&"},
};

// Turns a key from the data table into the call of its typed getter, so one test can cover all of
// them. An unknown key gives an invalid QVariant, which equals none of the expected values, so a
// misspelt key fails.
QVariant getterResult(ModSettings &settings, const QString &key)
{
    if (key == "BackColor")
        return settings.GetBackColor();
    if (key == "ForeColor")
        return settings.GetForeColor();
    if (key == "LineColor")
        return settings.GetLineColor();
    if (key == "FontName")
        return settings.GetFontName();
    // Widened to int because the table holds its sizes as int.
    if (key == "FontSize")
        return int(settings.GetFontSize());
    if (key == "FontBold")
        return settings.GetFontBold();
    if (key == "FontItalic")
        return settings.GetFontItalic();
    if (key == "FontStrikethrough")
        return settings.GetFontStrikethrough();
    if (key == "FontUnderline")
        return settings.GetFontUnderline();
    return {};
}

} // namespace

class TestModSettings : public QObject {
    Q_OBJECT

private slots:
    void appTitle();
    void readSettingRecordsTheDefault_data();
    void readSettingRecordsTheDefault();
    void emptyStoreEndsWithTheNineDefaults();
    void getters_data();
    void getters();
    void saveRightAfterFirstStartWritesDecimals();
    void writtenAppearanceReadsBack();
};

void TestModSettings::appTitle() { QCOMPARE(ModSettings::AppTitle(), QStringLiteral("Tellora")); }

// The last column says whether the default is expected to be written back. A key that is absent
// and one with empty text are treated alike, while a single blank is real content and is kept.
void TestModSettings::readSettingRecordsTheDefault_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("written");

    QTest::newRow("missing key") << false << QString() << "dflt" << true;
    QTest::newRow("empty text") << true << QString() << "dflt" << true;
    QTest::newRow("a blank is not empty") << true << " "
                                          << " " << false;
    QTest::newRow("stored text") << true << "abc"
                                 << "abc" << false;
}

void TestModSettings::readSettingRecordsTheDefault()
{
    QFETCH(bool, present);
    QFETCH(QString, stored);
    QFETCH(QString, result);
    QFETCH(bool, written);

    MemoryStore store;
    // Without this the key does not exist at all, which is a different state from existing with
    // empty text.
    if (present)
        store.values[{"Other", "Key"}] = stored;
    ModSettings settings(store);

    QCOMPARE(settings.ReadSetting("Other", "Key", "dflt"), result);
    // The recorded pairs hold key and text without the section. An exact list also catches a
    // default that is written twice.
    const Pairs expectedWrites = written ? Pairs {{"Key", "dflt"}} : Pairs {};
    QCOMPARE(store.writes, expectedWrites);
    // Holds for all rows: the store ends with the same text that was returned, be it the old one
    // or the new default.
    QCOMPARE(store.values.value({"Other", "Key"}), result);
}

void TestModSettings::emptyStoreEndsWithTheNineDefaults()
{
    MemoryStore store;
    ModSettings settings(store);
    const Appearance a = ReadAppearance(settings);

    // Decimal value of the default text &HC0FFFF.
    QCOMPARE(a.backColor, 12648447);
    QCOMPARE(a.foreColor, -2147483630);
    QCOMPARE(a.fontName, QStringLiteral("MS Sans Serif"));
    QCOMPARE(a.fontBold, false);
    QCOMPARE(a.fontItalic, false);
    QCOMPARE(a.fontSize, qint16(28));
    QCOMPARE(a.fontStrikethrough, false);
    QCOMPARE(a.fontUnderline, false);
    QCOMPARE(a.lineColor, 49152);

    // Compared with its order, so moving a getter within the start-up reading fails here.
    QCOMPARE(store.writes, kDefaultsInStartupOrder);
    QCOMPARE(store.values.size(), 9);
    for (const auto &[key, text] : kDefaultsInStartupOrder)
        QCOMPARE(store.values.value({General, key}), text);

    // A second start reads what the first recorded and writes nothing.
    store.writes.clear();
    // The list of writes was emptied just before, so whatever it holds after this belongs to the
    // second reading.
    const Appearance again = ReadAppearance(settings);
    QVERIFY(store.writes.isEmpty());
    QCOMPARE(again.foreColor, a.foreColor);
    QCOMPARE(again.lineColor, a.lineColor);
}

// Rows whose "after" equals "stored" have a usable text; in the others the default must take its
// place, both as the value and in the store.
void TestModSettings::getters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("after"); // what the store holds afterwards

    QTest::newRow("colour: hex FF") << "BackColor"
                                    << "&HFF" << QVariant(255) << QString("&HFF");
    QTest::newRow("colour: decimal 255") << "BackColor"
                                         << "255" << QVariant(255) << QString("255");
    // Four hex digits without a closing ampersand are read as a signed 16-bit number, so FFFF is
    // -1. The ampersand in the next row makes it a 32-bit number, and the same digits give 65535.
    QTest::newRow("colour: short hex FFFF") << "LineColor"
                                            << "&HFFFF" << QVariant(-1) << QString("&HFFFF");
    QTest::newRow("colour: closed hex FFFF") << "LineColor"
                                             << "&HFFFF&" << QVariant(65535) << QString("&HFFFF&");
    QTest::newRow("colour: negative decimal")
        << "ForeColor"
        << "-2147483630" << QVariant(-2147483630) << QString("-2147483630");
    // The leading number is enough; what follows it is ignored but stays in the store.
    QTest::newRow("colour: number then text") << "BackColor"
                                              << "255 pale" << QVariant(255) << QString("255 pale");
    // Needs 33 bits, and so does 4294967296 in the next row, which is 2 to the power of 32. Both
    // fall back to the default instead of being cut down to the low 32 bits.
    QTest::newRow("robustness: colour hex beyond 32 bits")
        << "BackColor"
        << "&H1FFFFFFFF" << QVariant(12648447) << QString("&HC0FFFF");
    QTest::newRow("robustness: colour decimal beyond 32 bits")
        << "ForeColor"
        << "4294967296" << QVariant(-2147483630) << QString("&H80000012&");
    QTest::newRow("robustness: colour without a number")
        << "LineColor"
        << "green" << QVariant(49152) << QString("&H0000C000&");
    // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. The fraction remains
    // in the stored text.
    QTest::newRow("size: 10.5 rounds to 10") << "FontSize"
                                             << "10.5" << QVariant(10) << QString("10.5");
    QTest::newRow("size: 11.5 rounds to 12") << "FontSize"
                                             << "11.5" << QVariant(12) << QString("11.5");
    // Blanks between digits are skipped, so this is 24 and not 2.
    QTest::newRow("size: spaced digits") << "FontSize"
                                         << " 2 4" << QVariant(24) << QString(" 2 4");
    // The largest signed 16-bit number is 32767. Zero and negative numbers fit the type, but the
    // next rows show that they are refused as sizes as well.
    QTest::newRow("robustness: size beyond 16 bits") << "FontSize"
                                                     << "40000" << QVariant(28) << QString("28");
    QTest::newRow("robustness: size zero") << "FontSize"
                                           << "0" << QVariant(28) << QString("28");
    // The 16-bit reading of FFFF applies here too and gives -1.
    QTest::newRow("robustness: size negative") << "FontSize"
                                               << "&HFFFF" << QVariant(28) << QString("28");
    QTest::newRow("robustness: size not a number") << "FontSize"
                                                   << "large" << QVariant(28) << QString("28");
    QTest::newRow("truth: true in lower case") << "FontBold"
                                               << "true" << QVariant(true) << QString("true");
    QTest::newRow("truth: TRUE") << "FontItalic"
                                 << "TRUE" << QVariant(true) << QString("TRUE");
    QTest::newRow("truth: digit one") << "FontStrikethrough"
                                      << "1" << QVariant(true) << QString("1");
    QTest::newRow("truth: digit zero") << "FontUnderline"
                                       << "0" << QVariant(false) << QString("0");
    // Text that is neither a truth word nor a number is replaced by the default.
    QTest::newRow("robustness: truth holding other text") << "FontBold"
                                                          << "bold" << QVariant(false) << QString("False");
    // Names are not trimmed: the outer blanks are returned and stored as they were.
    QTest::newRow("name: kept unchanged")
        << "FontName"
        << " DejaVu Sans " << QVariant(" DejaVu Sans ") << QString(" DejaVu Sans ");
}

void TestModSettings::getters()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    QFETCH(QString, after);

    MemoryStore store;
    // Put straight into the map and not through write(), so the list of writes is still empty when
    // the getter runs.
    store.values[{General, key}] = stored;
    ModSettings settings(store);

    QCOMPARE(getterResult(settings, key), value);
    // A text that could not be used is replaced by the default text, so the file is
    // valid again; a usable one is left as the user wrote it.
    QCOMPARE(store.values.value({General, key}), after);
    // Ties the two together: a write happens exactly when the text had to be replaced.
    QCOMPARE(store.writes.isEmpty(), after == stored);
}

// The first start records colours as hex text, but a save writes them in decimal, so &HC0FFFF
// turns into 12648447 even though nothing was changed. The order of the keys is the same as in the
// reading.
void TestModSettings::saveRightAfterFirstStartWritesDecimals()
{
    MemoryStore store;
    ModSettings settings(store);
    const Appearance a = ReadAppearance(settings);
    // Drops the nine writes made by the reading, so that only those of the save are compared.
    store.writes.clear();

    WriteAppearance(settings, a);

    const Pairs expected = {
        {"ForeColor", "-2147483630"}, {"FontName", "MS Sans Serif"},
        {"FontBold", "False"},        {"FontItalic", "False"},
        {"FontSize", "28"},           {"FontStrikethrough", "False"},
        {"FontUnderline", "False"},   {"BackColor", "12648447"},
        {"LineColor", "49152"},
    };
    QCOMPARE(store.writes, expected);
}

void TestModSettings::writtenAppearanceReadsBack()
{
    MemoryStore store;
    ModSettings settings(store);
    // Every field is set, with values at the awkward ends: a negative colour that uses the top
    // bit, and a line colour of 0, which is valid for a colour although a size of 0 is not.
    Appearance a;
    a.foreColor = 0x123456;
    a.backColor = -2147483643;
    a.fontName = QStringLiteral("DejaVu Serif");
    a.fontBold = true;
    a.fontItalic = false;
    a.fontSize = 72;
    a.fontStrikethrough = true;
    a.fontUnderline = true;
    a.lineColor = 0;
    WriteAppearance(settings, a);
    // Truth values are saved with a capital letter, the same form as the default "False".
    QCOMPARE(store.values.value({General, "FontBold"}), QStringLiteral("True"));

    tellora::test::compareAppearance(ReadAppearance(settings), a);
}

QTEST_GUILESS_MAIN(TestModSettings)
#include "tst_modsettings.moc"
