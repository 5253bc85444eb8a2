/*
 * Follows the nine appearance settings through a whole program run: from the settings file into an
 * Appearance, onto the document, line and background of a Scene, through the options dialog and
 * back into the file. startUp() and options() replay the two program steps, and storedTexts()
 * reads the file independently of the store. Each test builds its own Scene, and those that need a
 * file use a temporary folder, so no state passes between tests. The order is fixed: a store,
 * ModSettings over it, startUp(), and only then options().
 */
#include "../files/filetesting.h"
#include "compareappearance.h"
#include "fakechoosers.h"
#include "scene.h"
#include "settings/appearance.h"
#include "settings/appearanceapply.h"
#include "settings/dlgoptions.h"
#include "settings/inisettingsstore.h"
#include "settings/modsettings.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace tellora;
using namespace tellora::test;

// Lets an Appearance travel through a test data column and QFETCH. It has to stand outside any
// namespace and before the first use as a column type.
Q_DECLARE_METATYPE(tellora::Appearance)

namespace {
using Texts = QMap<QString, QString>;

// The texts an empty store holds after the first start.
const Texts kDefaultTexts {
    {"BackColor", "&HC0FFFF"},      {"ForeColor", "&H80000012&"}, {"FontName", "MS Sans Serif"},
    {"FontBold", "False"},          {"FontItalic", "False"},      {"FontSize", "28"},
    {"FontStrikethrough", "False"}, {"FontUnderline", "False"},   {"LineColor", "&H0000C000&"},
};
// The same values as the saving writes them.
const Texts kDefaultDecimalTexts {
    {"BackColor", "12648447"},      {"ForeColor", "-2147483630"}, {"FontName", "MS Sans Serif"},
    {"FontBold", "False"},          {"FontItalic", "False"},      {"FontSize", "28"},
    {"FontStrikethrough", "False"}, {"FontUnderline", "False"},   {"LineColor", "49152"},
};

// The four font flags are not set here, so they keep the values an Appearance starts with, and
// these have to match the False texts above.
Appearance defaults()
{
    Appearance a;
    a.foreColor = -2147483630;
    a.backColor = 12648447;
    a.fontName = QStringLiteral("MS Sans Serif");
    a.fontSize = 28;
    a.lineColor = 49152;
    return a;
}

// Section "General" of the file as a user would read it.
Texts storedTexts(const QString &path)
{
    // QSettings gives keys of the section General without a prefix. A key in another section would
    // come back as "section/key" and make the comparison fail.
    QSettings ini(path, QSettings::IniFormat);
    Texts texts;
    for (const QString &key : ini.allKeys())
        texts.insert(key, ini.value(key).toString());
    return texts;
}

// The main window's start-up: read the nine settings, apply them.
Appearance startUp(ModSettings &settings, Scene &scene)
{
    // ApplyAppearance() gets no settings, so it cannot store anything. Default texts that turn up
    // in the file after a start do not come from the applying.
    const Appearance appearance = ReadAppearance(settings);
    ApplyAppearance(appearance, *scene.rtDoc, *scene.picLine, scene.picBack);
    return appearance;
}

// The "Options" command: the dialog over the scene, closed by OK or Cancel, then
// SaveAppearance.
void options(ModSettings &settings, Scene &scene, FakeChoosers &choosers, bool ok)
{
    {
        // The inner block destroys the dialog before the save, so what gets written comes from the
        // scene and not from the dialog.
        DlgOptions dialog;
        dialog.rtfMain = scene.rtDoc;
        dialog.picLine = scene.picLine;
        dialog.SetChoosers(&choosers);
        // open() returns at once, unlike exec(), which would wait for a user and never reach the
        // clicks below.
        dialog.open();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdFont"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdBackColor"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdLineColor"))->click();
        dialog.findChild<QPushButton *>(ok ? QStringLiteral("cmdOk") : QStringLiteral("cmdCancel"))->click();
    }
    // The save runs after Cancel too. It captures whatever the document shows then, which is why a
    // cancelled dialog still turns hex texts into decimal ones.
    WriteAppearance(settings, CaptureAppearance(*scene.rtDoc, *scene.picLine));
}

struct TempStore {
    // The path is built from the folder, so dir must stay declared before path: members are
    // initialised in the order of their declaration. The subfolder Tellora does not exist yet at
    // this point.
    TempStore() : path(dir.filePath(QStringLiteral("Tellora/Tellora.conf"))) { }
    // The folder and its content are deleted with this object, so a TempStore has to be declared
    // before the store that uses it.
    QTemporaryDir dir;
    QString path;
};
} // namespace

class TestAppearanceApply : public QObject {
    Q_OBJECT

private slots:
    void applyThenCapture_data();
    void applyThenCapture();
    void capture_roundsTheSize_data();
    void capture_roundsTheSize();
    void firstRun_writesTheNineDefaults();
    void cancelAfterFirstStart_rewritesInDecimal();
    void ok_survivesARestart_data();
    void ok_survivesARestart();
    void garbage_startsWithDefaults_data();
    void garbage_startsWithDefaults();
    void unwritableFolder_reportsAndCarriesOn_data();
    void unwritableFolder_reportsAndCarriesOn();
};

void TestAppearanceApply::applyThenCapture_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("nominal: defaults, system text colour") << defaults();
    Appearance styled;
    styled.foreColor = rgbValue(0, 0, 128);
    styled.backColor = rgbValue(0, 0, 0);
    styled.fontName = QStringLiteral("DejaVu Sans");
    styled.fontBold = true;
    styled.fontItalic = true;
    styled.fontSize = 72;
    styled.fontStrikethrough = true;
    styled.fontUnderline = true;
    styled.lineColor = systemColour(13);
    QTest::newRow("nominal: every flag on, RGB colours, system line colour") << styled;
    // The text colour equals the colour of marked text here, so applying and capturing must not
    // treat it as a mark to be removed.
    Appearance marker = defaults();
    marker.foreColor = kMarkerColour;
    marker.fontSize = 1;
    QTest::newRow("edge: marker colour as text colour, 1 point") << marker;
}

void TestAppearanceApply::applyThenCapture()
{
    QFETCH(Appearance, appearance);

    Scene scene;
    // A marked stretch gives the text a second colour. Without it, the check for a single text
    // colour would pass even if only unmarked text were recoloured.
    scene.mark(5, 20);
    ApplyAppearance(appearance, *scene.rtDoc, *scene.picLine, scene.picBack);

    // The tag holds the colour number itself. That matters for system colours such as -2147483630,
    // because the characters show only the resolved RGB value.
    QCOMPARE(scene.rtDoc->Tag(), QString::number(appearance.foreColor));
    QCOMPARE(textColours(*scene.rtDoc), onlyColour(appearance.foreColor));
    QCOMPARE(scene.rtDoc->Font().size, double(appearance.fontSize));
    QCOMPARE(scene.rtDoc->BackColor(), appearance.backColor);
    // The background widget is not passed to CaptureAppearance(), so the round trip at the end
    // cannot cover it.
    QCOMPARE(BackColor(&scene.picBack), appearance.backColor);
    QCOMPARE(BackColor(scene.picLine), appearance.lineColor);
    QCOMPARE(scene.rtDoc->SelLength(), 0);
    // The round trip: what is captured from the widgets must equal what was applied to them.
    compareAppearance(CaptureAppearance(*scene.rtDoc, *scene.picLine), appearance);
}

void TestAppearanceApply::capture_roundsTheSize_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("stored");
    QTest::newRow("nominal: 10.5 to the even 10") << 10.5 << 10;
    QTest::newRow("nominal: 11.5 to the even 12") << 11.5 << 12;
    QTest::newRow("nominal: 8.25 down") << 8.25 << 8;
    QTest::newRow("nominal: 12.75 up") << 12.75 << 13;
    // 0.25 would round to 0, a size that cannot be shown, so the captured size is held at 1 or
    // more.
    QTest::newRow("edge: below one point stays showable") << 0.25 << 1;
}

void TestAppearanceApply::capture_roundsTheSize()
{
    QFETCH(double, points);
    QFETCH(int, stored);

    Scene scene;
    BoxFont font = scene.rtDoc->Font();
    font.size = points;
    // The fraction has to be put on the document directly, since an Appearance is captured with a
    // whole size.
    scene.rtDoc->SetFont(font);
    QCOMPARE(int(CaptureAppearance(*scene.rtDoc, *scene.picLine).fontSize), stored);
}

void TestAppearanceApply::firstRun_writesTheNineDefaults()
{
    TempStore temp;
    IniSettingsStore store(temp.path);
    ModSettings settings(store);
    Scene scene;

    // An empty store must give the defaults and also end up holding them. The folder for the file
    // is missing as well, so it has to be created on the way.
    compareAppearance(startUp(settings, scene), defaults());
    QCOMPARE(storedTexts(temp.path), kDefaultTexts);
    QCOMPARE(scene.rtDoc->Tag(), QStringLiteral("-2147483630"));
    QCOMPARE(BackColor(&scene.picBack), 12648447);
    QCOMPARE(store.lastError(), QString());
}

void TestAppearanceApply::cancelAfterFirstStart_rewritesInDecimal()
{
    TempStore temp;
    IniSettingsStore store(temp.path);
    ModSettings settings(store);
    Scene scene;
    startUp(settings, scene);

    FakeChoosers choosers;
    // The choosers do give answers, so the preview changes. Cancel must keep those answers away
    // from the document and thus from the file.
    choosers.fontAnswers.push_back(FontChoice {BoxFont {}, rgbValue(1, 2, 3)});
    choosers.colourAnswers = {rgbValue(4, 5, 6), rgbValue(7, 8, 9)};
    options(settings, scene, choosers, false);

    QCOMPARE(storedTexts(temp.path), kDefaultDecimalTexts);
}

void TestAppearanceApply::ok_survivesARestart_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("storedSize");
    // Ties go to the even size: 15.5 lies between 15 and 16 and becomes 16, 14.5 becomes 14.
    QTest::newRow("nominal: 15.5 stored as 16") << 15.5 << "16";
    QTest::newRow("nominal: 14.5 stored as 14") << 14.5 << "14";
}

void TestAppearanceApply::ok_survivesARestart()
{
    QFETCH(double, points);
    QFETCH(QString, storedSize);

    TempStore temp;
    BoxFont font;
    font.name = QStringLiteral("DejaVu Serif");
    font.size = points;
    font.italic = true;
    font.underline = true;
    const qint32 fore = rgbValue(255, 255, 255);
    const qint32 back = rgbValue(0, 0, 64);
    const qint32 line = rgbValue(255, 0, 0);
    // Declared outside the block so that the texts of the first run outlive it and can be compared
    // after the restart.
    Texts saved;
    {
        // The block is the first program run. Its store, settings and scene are gone before the
        // second run starts, so the file is the only link between the two.
        IniSettingsStore store(temp.path);
        ModSettings settings(store);
        Scene scene;
        startUp(settings, scene);
        FakeChoosers choosers;
        choosers.fontAnswers.push_back(FontChoice {font, fore});
        choosers.colourAnswers = {back, line};
        options(settings, scene, choosers, true);
        // Until stored, the document keeps the fraction.
        QCOMPARE(scene.rtDoc->Font().size, points);
        saved = storedTexts(temp.path);
        QCOMPARE(saved.value("FontSize"), storedSize);
        QCOMPARE(saved.value("FontItalic"), QStringLiteral("True"));
        QCOMPARE(saved.value("ForeColor"), QString::number(fore));
    }

    IniSettingsStore store(temp.path);
    ModSettings settings(store);
    Scene scene;
    startUp(settings, scene);
    BoxFont restored = font;
    // The fraction is lost by the restart: a document left at 15.5 comes back at 16.
    restored.size = storedSize.toDouble();
    TELLORA_COMPARE_FONT(scene.rtDoc->Font(), restored);
    QCOMPARE(textColours(*scene.rtDoc), onlyColour(fore));
    QCOMPARE(scene.rtDoc->BackColor(), back);
    QCOMPARE(BackColor(scene.picLine), line);
    // A start with readable settings must leave the stored texts as they are.
    QCOMPARE(storedTexts(temp.path), saved);
}

void TestAppearanceApply::garbage_startsWithDefaults_data()
{
    QTest::addColumn<QByteArray>("file");
    // Builds a file with one bad setting, for example "[General]", then "ForeColor=blue-ish". The
    // other eight settings are missing, so a row covers bad and missing values together.
    const auto line = [](const char *key, const QByteArray &garbage) {
        return "[General]\n" + QByteArray(key) + "=" + garbage + "\n";
    };
    QTest::newRow("robustness: ForeColor not a number") << line("ForeColor", "blue-ish");
    QTest::newRow("robustness: BackColor beyond 32 bits") << line("BackColor", "99999999999");
    QTest::newRow("robustness: LineColor hex beyond 32 bits") << line("LineColor", "&H123456789&");
    // 70000 is a proper number but above 32767, the largest 16-bit value. The next row, -12, does
    // fit 16 bits and must be turned down for its sign.
    QTest::newRow("robustness: FontSize beyond 16 bits") << line("FontSize", "70000");
    QTest::newRow("robustness: FontSize negative") << line("FontSize", "-12");
    QTest::newRow("robustness: FontSize infinite") << line("FontSize", "1e999");
    QTest::newRow("robustness: FontBold a word") << line("FontBold", "maybe");
    QTest::newRow("robustness: FontItalic punctuation") << line("FontItalic", "%%%");
    QTest::newRow("robustness: FontStrikethrough half a word") << line("FontStrikethrough", "Tru");
    QTest::newRow("robustness: FontUnderline binary") << line("FontUnderline", "\x01\x02\xff");
    QTest::newRow("robustness: FontName empty") << line("FontName", "");
    QByteArray noise;
    // The noise is computed and not random, so a failure can be repeated. As 7919 is odd, each run
    // of 256 bytes holds all byte values once, zero bytes and line breaks included.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919 + 13) % 256));
    QTest::newRow("robustness: the whole file is noise") << noise;
}

// A stored text the program cannot read starts with its default, and the next save
// replaces it.
void TestAppearanceApply::garbage_startsWithDefaults()
{
    QFETCH(QByteArray, file);

    TempStore temp;
    // The file has to be in place before the store is created, so that the start meets it like a
    // file left by an earlier run.
    QVERIFY(QDir().mkpath(QFileInfo(temp.path).absolutePath()));
    QVERIFY(tellora::test::writeBytes(temp.path, file));
    IniSettingsStore store(temp.path);
    ModSettings settings(store);
    Scene scene;
    compareAppearance(startUp(settings, scene), defaults());

    FakeChoosers cancelled;
    options(settings, scene, cancelled, false);
    // The whole map is compared, so the save must replace the bad text and also leave no stray
    // keys from the noise.
    QCOMPARE(storedTexts(temp.path), kDefaultDecimalTexts);
}

void TestAppearanceApply::unwritableFolder_reportsAndCarriesOn_data()
{
    QTest::addColumn<QString>("relative");
    // Paths that cannot be written even with every permission: a folder that is a file,
    // a file that is a folder.
    QTest::newRow("robustness: config folder is a plain file") << "blocker/Tellora/Tellora.conf";
    QTest::newRow("robustness: settings file is a folder") << "blocker";
}

void TestAppearanceApply::unwritableFolder_reportsAndCarriesOn()
{
    QFETCH(QString, relative);

    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // The two rows need opposite obstacles under one name: a folder where the file should be, or a
    // plain file where a folder should be.
    if (relative == QLatin1String("blocker"))
        QVERIFY(QDir().mkpath(blocker));
    else
        QVERIFY(tellora::test::blockFolder(blocker, true));

    IniSettingsStore store(dir.filePath(relative));
    ModSettings settings(store);
    Scene scene;
    // Reading must still deliver the defaults although they cannot be written back.
    compareAppearance(startUp(settings, scene), defaults());

    FakeChoosers choosers;
    // No font answer is given, so the font chooser counts as cancelled and just the two colours
    // change.
    choosers.colourAnswers = {rgbValue(0, 0, 0), rgbValue(9, 9, 9)};
    options(settings, scene, choosers, true);
    // The dialog's changes apply although they cannot be stored, and the user is told.
    QCOMPARE(scene.rtDoc->BackColor(), rgbValue(0, 0, 0));
    QCOMPARE(BackColor(scene.picLine), rgbValue(9, 9, 9));
    QVERIFY(!store.lastError().isEmpty());
}

// A full application object is needed here because the scene and the dialog are widgets.
QTEST_MAIN(TestAppearanceApply)
#include "tst_gui_appearanceapply.moc"
