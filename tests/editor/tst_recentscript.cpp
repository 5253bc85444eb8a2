/*
 * Checks how the last used script decides where file dialogs open and what Save offers, and how
 * that memory survives in an INI file. The folder and name tests build a fresh RecentScript for
 * each data row, and its answers depend on whether remember() was called first. Folders are made
 * on demand inside one temporary directory shared by the whole class. The rule for adding a text
 * ending is static and works on the name alone.
 */
#include "editor/recentscript.h"
#include "settings/inisettingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tellora;

// Where the file dialogs start and what Save offers: the user's own folders and names.
class TestRecentScript : public QObject {
    Q_OBJECT

private slots:
    void startFolder_data();
    void startFolder();
    void saveSuggestion_data();
    void saveSuggestion();
    void keptBetweenRuns();
    void withTextEnding_data();
    void withTextEnding();

private:
    // Lives as long as the test object, so a folder made for one row is still there in the next.
    // Rows that need a missing folder therefore use names no test creates, "gone" and
    // "NoDocuments".
    QTemporaryDir m_dir;
    QString folder(const char *name) const
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        // Succeeds when the folder already exists, so a test can ask for the same folder again and
        // get the same path.
        QDir().mkpath(path);
        return path;
    }
};

void TestRecentScript::startFolder_data()
{
    QTest::addColumn<QString>("last"); // a file in the temporary folder; empty: none
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<QString>("expected"); // "last", "documents" or "home"
    QTest::newRow("nominal: the last file's folder") << "scripts/speech.txt" << true << "last";
    QTest::newRow("nominal: nothing used yet: Documents") << "" << true << "documents";
    // Nothing creates "gone", so the remembered path must be checked on disk and passed over in
    // favour of Documents.
    QTest::newRow("robustness: the last folder is gone") << "gone/speech.txt" << true << "documents";
    QTest::newRow("robustness: no Documents folder: home") << "" << false << "home";
}

void TestRecentScript::startFolder()
{
    QFETCH(QString, last);
    QFETCH(bool, documentsExist);
    QFETCH(QString, expected);
    const QString scripts = folder("scripts");
    // The missing case still passes a full path, so it is the check on disk that leads to home,
    // not an empty argument.
    const QString documents
        = documentsExist ? folder("Documents") : m_dir.filePath(QStringLiteral("NoDocuments"));
    const QString home = folder("home");
    RecentScript recent;
    // An empty cell means remember() is not called at all. In the other rows the file itself is
    // never created: its folder is enough.
    if (!last.isEmpty())
        recent.remember(m_dir.filePath(last));
    const QString folderFound = recent.startFolder(documents, home);
    if (expected == u"last")
        QCOMPARE(folderFound, scripts);
    else if (expected == u"documents")
        QCOMPARE(folderFound, documents);
    else
        QCOMPARE(folderFound, home);
}

void TestRecentScript::saveSuggestion_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected"); // file name offered, in the scripts folder
    QTest::newRow("nominal: a text file keeps its name") << "speech.txt"
                                                         << "speech.txt";
    QTest::newRow("nominal: a Word file is offered as text") << "speech.docx"
                                                             << "speech.txt";
    QTest::newRow("nominal: an .odt can be written again") << "speech.odt"
                                                           << "speech.odt";
    // Only the last ending is swapped: "talk.v2.md" loses ".md" and keeps ".v2".
    QTest::newRow("edge: dots in the name") << "talk.v2.md"
                                            << "talk.v2.txt";
}

void TestRecentScript::saveSuggestion()
{
    QFETCH(QString, last);
    QFETCH(QString, expected);
    const QString scripts = folder("scripts");
    RecentScript recent;
    // With no file remembered there is no name to offer, so the suggestion is the Documents folder
    // alone.
    QCOMPARE(recent.saveSuggestion(folder("Documents"), folder("home")), folder("Documents")); // none yet
    recent.remember(QDir(scripts).filePath(last));
    QCOMPARE(recent.saveSuggestion(folder("Documents"), folder("home")), QDir(scripts).filePath(expected));
}

void TestRecentScript::keptBetweenRuns()
{
    const QString conf = m_dir.filePath(QStringLiteral("Tellora.conf"));
    const QString file = QDir(folder("scripts")).filePath(QStringLiteral("speech.txt"));
    {
        // This store is gone before the second one opens the same file, so the value read later
        // must have gone through the disk. The store is declared before the RecentScript that
        // points to it and so outlives it.
        IniSettingsStore store(conf);
        RecentScript recent(&store);
        recent.remember(file);
    }
    IniSettingsStore store(conf);
    QCOMPARE(RecentScript(&store).lastFile(), file);
    // Pins the section and key themselves: renaming either would lose the path users already have
    // stored.
    QCOMPARE(store.read(QStringLiteral("Files"), QStringLiteral("LastFile")), file);
    QCOMPARE(store.read(QStringLiteral("General"), QStringLiteral("LastFile")), QString()); // its own section
}

void TestRecentScript::withTextEnding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("nominal: no ending") << "/tmp/speech"
                                        << "/tmp/speech.txt";
    QTest::newRow("nominal: .txt stays") << "/tmp/speech.txt"
                                         << "/tmp/speech.txt";
    QTest::newRow("nominal: .odt stays") << "/tmp/speech.odt"
                                         << "/tmp/speech.odt";
    QTest::newRow("edge: txt without a dot is already text") << "/tmp/speechtxt"
                                                             << "/tmp/speechtxt";
    QTest::newRow("edge: another ending is left to be refused") << "/tmp/speech.doc"
                                                                << "/tmp/speech.doc";
    // An empty name must stay empty, or a cancelled dialog would turn into a save to a file called
    // ".txt".
    QTest::newRow("robustness: cancelled") << ""
                                           << "";
}

void TestRecentScript::withTextEnding()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(RecentScript::withTextEnding(typed), saved);
}

QTEST_GUILESS_MAIN(TestRecentScript)
#include "tst_recentscript.moc"
