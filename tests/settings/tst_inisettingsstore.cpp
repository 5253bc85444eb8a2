/*
 * Tests the settings store against real files in temporary folders: what it writes, what it
 * accepts from a hand-edited file, and what it does when the file is damaged or cannot be written.
 * Most tests make an IniSettingsStore on a path, read through ModSettings or ReadAppearance, which
 * also records missing defaults, and then inspect the bytes on disk. Trouble shows up in
 * lastError() and notice(), while reading still gives usable values. The last test covers batches,
 * first on a file and then with a store that only counts calls.
 */
#include "../files/filetesting.h"
#include "settings/appearance.h"
#include "settings/inisettingsstore.h"
#include "settings/modsettings.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tellora;
using tellora::test::blockFolder;
using tellora::test::fileBytes;
using tellora::test::writeBytes;

class TestIniSettingsStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase();
    void defaultsLandUnderALiteralGeneralHeader();
    void handWrittenFileIsRead();
    void otherSectionsAreGroups();
    void perUserFileHonoursXdgConfigHome();
    void unwritableFileIsReportedNotThrown();
    void damagedFileStillGivesTheDefaults();
    void damagedFileIsKeptAside();
    void damagedFileThatCannotMoveIsNeverWritten();
    void nineKeysReachTheFileInOneWrite();

private:
    QTemporaryDir m_config; // stands in for ~/.config for the whole run
};

void TestIniSettingsStore::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Qt settles the per-user location on first use, so it is set before any store.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

// Reading alone creates the file here: each of the nine settings is missing, so its default text
// is written as it is asked for.
void TestIniSettingsStore::defaultsLandUnderALiteralGeneralHeader()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tellora.conf");
    {
        IniSettingsStore store(path);
        ModSettings settings(store);
        ReadAppearance(settings);
        QVERIFY2(store.lastError().isEmpty(), qPrintable(store.lastError()));
    }

    // Trimming drops the final line break, which would otherwise give an empty last entry in the
    // split.
    const QList<QByteArray> lines = fileBytes(path).trimmed().split('\n');
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), QByteArray("[General]"));
    QStringList entries;
    for (qsizetype i = 1; i < lines.size(); ++i)
        entries.append(QString::fromUtf8(lines.at(i)));
    // The order of the entries does not matter in this test, only that exactly these nine are
    // there.
    entries.sort();
    const QStringList expected = {
        "BackColor=&HC0FFFF",     "FontBold=False",        "FontItalic=False",
        "FontName=MS Sans Serif", "FontSize=28",           "FontStrikethrough=False",
        "FontUnderline=False",    "ForeColor=&H80000012&", "LineColor=&H0000C000&",
    };
    QCOMPARE(entries, expected);
}

void TestIniSettingsStore::handWrittenFileIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tellora.conf");
    // Covers what a person may type: Windows line ends, blanks around the equals sign, a decimal
    // colour and a lower-case truth value. The comma matters because QSettings takes an unquoted
    // comma as a list separator, which would break the font name in two.
    QVERIFY(writeBytes(path,
                       "[General]\r\nFontSize = 12\r\nBackColor=255\r\n"
                       "FontName=Liberation Sans, Narrow\r\nFontBold=true\r\n"));
    IniSettingsStore store(path);
    ModSettings settings(store);

    QCOMPARE(settings.GetFontSize(), qint16(12));
    QCOMPARE(settings.GetBackColor(), 255);
    QCOMPARE(settings.GetFontName(), QStringLiteral("Liberation Sans, Narrow"));
    QCOMPARE(settings.GetFontBold(), true);
    // 49152 is hex C000, the value of the default text that the file is then found to contain.
    QCOMPARE(settings.GetLineColor(), 49152); // missing: default, recorded
    QVERIFY(store.lastError().isEmpty());

    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.contains("LineColor=&H0000C000&"));
    // QSettings escapes a group that is literally called General as [%General]. The store must
    // keep to the plain header that people write by hand.
    QVERIFY(!bytes.contains("%General"));
}

void TestIniSettingsStore::otherSectionsAreGroups()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tellora.conf");
    {
        IniSettingsStore store(path);
        store.write("Window", "Left", "120");
        store.write("General", "FontSize", "30");
        QCOMPARE(store.read("Window", "Left"), QStringLiteral("120"));
        // The same key in another section is a different setting, and a missing key reads as empty
        // text.
        QCOMPARE(store.read("General", "Left"), QString());
    }
    const QByteArray bytes = fileBytes(path);
    QVERIFY2(bytes.contains("[Window]\nLeft=120"), bytes.constData());
    QVERIFY2(bytes.contains("[General]\nFontSize=30"), bytes.constData());

    // A second store has nothing in memory, so these values can only come from the file.
    IniSettingsStore reopened(path);
    QCOMPARE(reopened.read("Window", "Left"), QStringLiteral("120"));
    QCOMPARE(reopened.read("General", "FontSize"), QStringLiteral("30"));
}

void TestIniSettingsStore::perUserFileHonoursXdgConfigHome()
{
    IniSettingsStore store;
    // With no path given, the file goes into a Tellora folder below XDG_CONFIG_HOME. This is the
    // one test that uses that shared place, so it finds no file there.
    const QString expected = QDir(m_config.path()).filePath("Tellora/Tellora.conf");
    QCOMPARE(store.filePath(), expected);

    ModSettings settings(store);
    // Only this getter is called, so its default is the first entry under the header.
    QCOMPARE(settings.GetFontName(), QStringLiteral("MS Sans Serif"));
    QVERIFY(store.lastError().isEmpty());
    QVERIFY(fileBytes(expected).startsWith("[General]\nFontName=MS Sans Serif"));
}

void TestIniSettingsStore::unwritableFileIsReportedNotThrown()
{
    QTemporaryDir dir;
    // A folder that cannot be made, even by root: its parent is a plain file.
    QVERIFY(blockFolder(dir.filePath("blocker"), true));
    const QString path = dir.filePath("blocker/Tellora/Tellora.conf");

    IniSettingsStore store(path);
    ModSettings settings(store);
    // A write that fails must not disturb the reading: each default is still returned although
    // none could be recorded.
    const Appearance a = ReadAppearance(settings);
    QCOMPARE(a.fontSize, qint16(28));
    QCOMPARE(a.backColor, 12648447);
    QVERIFY(!store.lastError().isEmpty());
    QVERIFY2(store.lastError().contains(QDir::toNativeSeparators(path)), qPrintable(store.lastError()));

    // The error is kept as the first one, for the caller to report once.
    const QString first = store.lastError();
    store.write("General", "FontSize", "12");
    QCOMPARE(store.lastError(), first);

    // Once the folder can be made, a save that starts afresh reports no failure.
    QVERIFY(blockFolder(dir.filePath("blocker"), false));
    // The first error stays until it is cleared. Without this call the old message would still be
    // there after a good write and look like a new failure.
    store.clearError();
    store.write("General", "FontSize", "12");
    QVERIFY2(store.lastError().isEmpty(), qPrintable(store.lastError()));
    // A failure after that is reported again.
    QVERIFY(blockFolder(dir.filePath("blocker"), true));
    store.clearError();
    store.write("General", "FontSize", "14");
    QVERIFY(!store.lastError().isEmpty());
}

void TestIniSettingsStore::damagedFileStillGivesTheDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tellora.conf");
    // The length is given because the data starts with a zero byte; made from the literal alone,
    // the array would be empty.
    QVERIFY(writeBytes(path, QByteArray("\x00\xff\xfe[General\n=\n[[[\nFontSize=\x01\x02\n", 27)));

    IniSettingsStore store(path);
    ModSettings settings(store);
    const Appearance a = ReadAppearance(settings);
    QCOMPARE(a.fontSize, qint16(28));
    // The same 32 bits as hex 80000012, read as a signed number.
    QCOMPARE(a.foreColor, -2147483630);
    QCOMPARE(a.fontName, QStringLiteral("MS Sans Serif"));
}

void TestIniSettingsStore::damagedFileIsKeptAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tellora.conf");
    // The header lacks its closing bracket. The size of 40 below it must not be used, so the test
    // expects the default 28.
    const QByteArray damaged("[General\nFontSize=40\nmy own note, keep it\n");
    QVERIFY(writeBytes(path, damaged));

    IniSettingsStore store(path);
    ModSettings settings(store);
    const Appearance a = ReadAppearance(settings);
    QCOMPARE(a.fontSize, qint16(28));
    // The user's lines are kept under a new name, and the message names both files.
    const QString aside = store.damagedPath();
    // Only the start of the name is fixed; the rest is left open, and the real path is taken from
    // damagedPath().
    QVERIFY(QFileInfo(aside).fileName().startsWith(QStringLiteral("Tellora.conf.damaged-")));
    // Moved aside byte for byte, including the line that is no setting at all.
    QCOMPARE(fileBytes(aside), damaged);
    QVERIFY2(store.notice().contains(QDir::toNativeSeparators(path)), qPrintable(store.notice()));
    QVERIFY2(store.notice().contains(QDir::toNativeSeparators(aside)), qPrintable(store.notice()));
    QVERIFY(store.lastError().isEmpty()); // choices are kept, in the new file
    QVERIFY(fileBytes(path).startsWith("[General]\n"));
    QVERIFY(fileBytes(path).contains("FontSize=28\n"));

    // The new file reads without any notice.
    IniSettingsStore again(path);
    QVERIFY(again.notice().isEmpty());
    QCOMPARE(again.read("General", "FontSize"), QStringLiteral("28"));
}

void TestIniSettingsStore::damagedFileThatCannotMoveIsNeverWritten()
{
    QTemporaryDir dir;
    // In place of the file a folder holding the user's things: unreadable as settings,
    // and not a file to move.
    const QString path = dir.filePath("Tellora.conf");
    // mkpath makes a folder at the very path where the settings file should be.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(writeBytes(path + "/notes.txt", "mine"));

    IniSettingsStore store(path);
    ModSettings settings(store);
    const Appearance a = ReadAppearance(settings);
    QCOMPARE(a.fontSize, qint16(28));
    // Unlike a damaged file that could be moved, this one leaves an error as well as a notice,
    // because nothing can be saved.
    QVERIFY(!store.lastError().isEmpty());
    QVERIFY(store.notice().contains(QDir::toNativeSeparators(path)));
    store.write("General", "FontSize", "12");
    QCOMPARE(store.read("General", "FontSize"), QStringLiteral("12")); // for this run
    // Lists the files in the folder after the extra write, to show that the store neither added
    // one nor changed the one there.
    QCOMPARE(QDir(path).entryList(QDir::Files), QStringList {QStringLiteral("notes.txt")});
    QCOMPARE(fileBytes(path + "/notes.txt"), QByteArray("mine"));
}

void TestIniSettingsStore::nineKeysReachTheFileInOneWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tellora.conf");
    IniSettingsStore store(path);
    {
        // The batch lasts as long as this named object, so the end of the block is what closes it.
        const SettingsBatch batch(store);
        store.write("General", "FontSize", "12");
        store.write("General", "FontName", "Serif");
        {
            // Batches nest. Closing this inner one must not write yet, since the outer one is
            // still open.
            const SettingsBatch inner(store);
            store.write("General", "FontBold", "True");
        }
        // Nothing written while the batch is open...
        QVERIFY(!fileBytes(path).contains("FontSize"));
        // Reading sees a value that is still waiting to be written.
        QCOMPARE(store.read("General", "FontSize"), QStringLiteral("12"));
    }
    // ...and everything once it closes.
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.contains("FontSize=12\n") && bytes.contains("FontName=Serif\n")
            && bytes.contains("FontBold=True\n"));

    // The start-up reading and the saving each hold one batch around their nine keys.
    class CountingStore : public SettingsStore {
    public:
        // Every key looks missing, so each getter in ReadAppearance writes its default, which
        // makes nine writes during the reading.
        QString read(const QString &, const QString &) const override { return {}; }
        void write(const QString &, const QString &, const QString &) override
        {
            // Sorts each write by whether a batch is open at that moment.
            depth > 0 ? ++inBatch : ++outside;
        }
        void beginBatch() override
        {
            // Counts only the step from 0 to 1, so a batch opened inside another does not add to
            // the total.
            if (depth++ == 0)
                ++batches;
        }
        void endBatch() override { --depth; }
        int depth = 0, batches = 0, inBatch = 0, outside = 0;
    } counting;
    ModSettings settings(counting);
    const Appearance read = ReadAppearance(settings);
    WriteAppearance(settings, read);
    QCOMPARE(counting.outside, 0);
    // Nine defaults recorded while reading plus nine values saved make 18.
    QCOMPARE(counting.inBatch, 18);
    // One batch for the reading and one for the saving; the depth of 0 below shows that both were
    // closed.
    QCOMPARE(counting.batches, 2);
    QCOMPARE(counting.depth, 0);
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestIniSettingsStore)
#include "tst_inisettingsstore.moc"
