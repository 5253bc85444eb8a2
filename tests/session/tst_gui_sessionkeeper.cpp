#include "../files/filetesting.h"
#include "../mainwindow/windowtesting.h"
#include "core/colourvalue.h"
#include "editor/frmedittext.h"
#include "formats/scriptdocument.h"
#include "mainwindow/frmmain.h"
#include "markers/cmarkers.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "platform/systemcolours.h"
#include "session/sessioncodec.h"
#include "session/sessionfile.h"
#include "session/sessionkeeper.h"
#include "session/terminationsignals.h"
#include "settings/conversions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <qpa/qplatformsessionmanager.h>

#include <algorithm>
#include <csignal>
#include <memory>

using namespace tellora;
using namespace tellora::test;

namespace {

QString script()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Line %1 of the kept script").arg(i + 1);
    return lines.join(QStringLiteral("\r\n"));
}

// The colour a character of the box shows.
QColor colourAt(RichTextBox &box, qint32 position)
{
    box.SetSelStart(position);
    box.SetSelLength(1);
    const QColor colour = box.textCursor().charFormat().foreground().color();
    box.SetSelLength(0);
    return colour;
}

// A window and its keeper, as the program puts them together; named: a script given on
// the command line.
struct Run {
    explicit Run(SessionFile &file, ManualClock &clock, bool withScript = false, const QString &named = {})
        : window(std::make_unique<FrmMain>(&clock)), keeper(*window, file, clock)
    {
        keeper.restore(withScript || !named.isEmpty());
        if (!named.isEmpty())
            window->openScript(named);
        window->show();
    }
    RichTextBox *doc() { return requireControl<RichTextBox>(*window, "rtDoc"); }
    template<typename T> T *control(const char *name) { return requireControl<T>(*window, name); }
    std::unique_ptr<FrmMain> window;
    SessionKeeper keeper;
};

} // namespace

// The hot exit: what the prompter holds comes back at the next start, written when the
// window closes and shortly after each change.
class TestSessionKeeper : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void closeKeepsEverything();
    void formattingIsKept();
    void commandLineScriptWins();
    void namedScriptReplacesTheKeptOneOnlyWhenOpened_data();
    void namedScriptReplacesTheKeptOneOnlyWhenOpened();
    void savedShortlyAfterAChange();
    void runningPlaceIsKeptAtTheStop();
    void openEditorTextIsKept();
    void unreadableSessionIsSetAsideWithAMessage();
    void sessionThatCannotBeSetAsideKeepsNothing();
    void noSessionStartsEmpty();
    void saveFailuresAreToldOnceEach();
    void failureAtTheCloseIsTold_data();
    void failureAtTheCloseIsTold();
    void signalEndsTheCloseBox();
    void failureAtLogoutIsTold_data();
    void failureAtLogoutIsTold();
    void setAsideNoticeOutlastsLaterMessages_data();
    void setAsideNoticeOutlastsLaterMessages();

private:
    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<SessionFile> m_file;
    ManualClock m_clock;
};

namespace {

// A change to the script, and the scheduled save it leads to.
void changeAndSave(SessionKeeper &keeper, RichTextBox &doc, ManualClock &clock, const QString &text)
{
    doc.SetText(text);
    clock.ms += SaveSchedule::kLatestMs;
    keeper.saveIfDue();
}

// A desktop session manager that lets the program ask the user before the session ends
// (the offscreen platform's does not).
class AskingSessionManager : public QPlatformSessionManager {
public:
    AskingSessionManager() : QPlatformSessionManager(QString(), QString()) { }
    bool allowsInteraction() override { return true; }
};

// The desktop asks the program to keep its data, as at logout; asking: whether it lets the
// program ask the user.
void logout(bool asking)
{
    QGuiApplicationPrivate *app = QGuiApplicationPrivate::instance();
    auto *manager = static_cast<QSessionManagerPrivate *>(QObjectPrivate::get(app->session_manager));
    AskingSessionManager asker;
    QPlatformSessionManager *const platform = manager->platformSessionManager;
    if (asking)
        manager->platformSessionManager = &asker;
    app->commitData();
    manager->platformSessionManager = platform;
}

QMessageBox *openMessage(FrmMain &window)
{
    auto *box = window.findChild<QMessageBox *>(QStringLiteral("sessionMessage"));
    return box && box->isVisible() ? box : nullptr;
}

} // namespace

void TestSessionKeeper::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestSessionKeeper::init()
{
    m_state = std::make_unique<QTemporaryDir>();
    m_file = std::make_unique<SessionFile>(m_state->filePath(QStringLiteral("Tellora/session.json")));
}

void TestSessionKeeper::closeKeepsEverything()
{
    qint32 character = 0;
    {
        Run first(*m_file, m_clock);
        QVERIFY(QTest::qWaitForWindowExposed(first.window.get()));
        first.doc()->SetText(script());
        first.window->ArrangeControls();
        // A marked stretch: blue in the script and listed.
        first.doc()->SetSelStart(30);
        first.doc()->SetSelLength(6);
        first.doc()->SetSelColor(kMarkerColour);
        first.doc()->SetSelLength(0);
        first.window->markers().Add(
            std::make_shared<const CMarker>(CMarker {30, 6, QStringLiteral("kept s")}));
        first.control<Slider>("sldSpeed")->SetValue(7);
        first.control<QToolButton>("optDown")->setChecked(true);
        first.window->setDocumentTop(-20000);
        character = first.window->readingPlace().character;
        QVERIFY(character > 0);
        first.window->close(); // Esc and the close box end here
        QVERIFY(QFile::exists(m_file->path()));
    }

    Run second(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(second.window.get()));
    QCOMPARE(second.doc()->Text(), script());
    QCOMPARE(second.window->markers().Count(), 1);
    QCOMPARE(second.window->markers().Item(1)->lStartFrom, 30);
    QCOMPARE(second.window->markers().Item(1)->sText, QStringLiteral("kept s"));
    QCOMPARE(colourAt(*second.doc(), 31), toQColor(kMarkerColour));
    QVERIFY(colourAt(*second.doc(), 29) != toQColor(kMarkerColour));
    QCOMPARE(second.control<Slider>("sldSpeed")->Value(), 7);
    QVERIFY(second.control<QToolButton>("optDown")->isChecked());
    QTRY_VERIFY(second.window->documentTop() < 0);
    QCOMPARE(second.doc()->GetLineFromChar(second.window->readingPlace().character),
             second.doc()->GetLineFromChar(character));
    QCOMPARE(second.control<QLabel>("lblWords")->text(), QStringLiteral(" 1001 Words"));
}

// A script opened from a formatted document keeps its formatting through the restart,
// and its own colours stay its own (Options does not recolour them), apart from marks.
void TestSessionKeeper::formattingIsKept()
{
    {
        Run first(*m_file, m_clock);
        QTextDocument content;
        content.setPlainText(QStringLiteral("Title\nBold words and red words\nLast"));
        QTextCursor cursor(&content);
        cursor.setPosition(6);
        cursor.setPosition(10, QTextCursor::KeepAnchor); // "Bold"
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setProperty(QTextFormat::FontSizeAdjustment, 2);
        cursor.mergeCharFormat(bold);
        cursor.setPosition(21);
        cursor.setPosition(24, QTextCursor::KeepAnchor); // "red"
        QTextCharFormat red;
        red.setForeground(QColor(200, 0, 0));
        red.setProperty(kOwnColourProperty, true);
        cursor.mergeCharFormat(red);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextCursor(content.firstBlock()).setBlockFormat(centred);
        giveScriptColour(content, toQColor(toInt32(first.doc()->Tag()).value_or(0)));
        first.doc()->SetFormattedText(content);
        // A marked stretch over "Last" (box positions: two characters per line break).
        first.doc()->SetSelStart(34);
        first.doc()->SetSelLength(4);
        first.doc()->SetSelColor(kMarkerColour);
        first.doc()->SetSelLength(0);
        first.window->close();
    }
    Run second(*m_file, m_clock);
    QTextDocument *document = second.doc()->document();
    QCOMPARE(second.doc()->Text(), QStringLiteral("Title\r\nBold words and red words\r\nLast"));
    QCOMPARE(document->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor at(document);
    at.setPosition(8);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(at.charFormat().intProperty(QTextFormat::FontSizeAdjustment), 2);
    at.setPosition(14); // inside "words": plain
    QVERIFY(at.charFormat().fontWeight() < QFont::DemiBold);
    at.setPosition(23);
    QCOMPARE(at.charFormat().foreground().color(), QColor(200, 0, 0));
    QVERIFY(at.charFormat().hasProperty(kOwnColourProperty));
    QCOMPARE(colourAt(*second.doc(), 35), toQColor(kMarkerColour));
    QVERIFY(!QTextCursor(document->findBlockByNumber(2)).charFormat().hasProperty(kOwnColourProperty));
}

void TestSessionKeeper::commandLineScriptWins()
{
    SessionData kept;
    kept.text = QStringLiteral("the old script");
    kept.markers = {{0, 3, QStringLiteral("the")}};
    kept.speed = 4;
    QCOMPARE(m_file->write(kept), QString());

    Run run(*m_file, m_clock, true);
    QCOMPARE(run.doc()->Text(), QString());
    QCOMPARE(run.window->markers().Count(), 0);
    QCOMPARE(run.control<Slider>("sldSpeed")->Value(), 4);
}

void TestSessionKeeper::namedScriptReplacesTheKeptOneOnlyWhenOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<bool>("opens");
    QTest::newRow("nominal: the named script opens") << "today.txt" << QByteArray("today's speech") << true;
    QTest::newRow("error: no such file") << "no-such-script.txt" << QByteArray() << false;
    QTest::newRow("error: a kind of file that is no script")
        << "speech.bin" << QByteArray("\x01\x02") << false;
}

// A script named at the start takes the kept one's place only once the user has it: one
// that cannot be opened is told, and the kept script stays, on screen and on disk.
void TestSessionKeeper::namedScriptReplacesTheKeptOneOnlyWhenOpened()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    SessionData kept;
    kept.text = QStringLiteral("yesterday's speech");
    kept.markers = {{0, 9, QStringLiteral("yesterday")}};
    kept.speed = 4;
    QCOMPARE(m_file->write(kept), QString());
    const QString named = m_state->filePath(name);
    if (!content.isEmpty())
        QVERIFY(writeBytes(named, content));

    QString told;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told = box->windowTitle() + QLatin1Char('\n') + box->text();
            box->accept();
        }
    });
    answer.start(10);
    Run run(*m_file, m_clock, false, named);
    const QString shown = opens ? QString::fromUtf8(content) : kept.text;
    if (opens)
        QTRY_COMPARE(run.doc()->Text(), shown);
    else
        QTRY_VERIFY(!told.isEmpty());
    QCOMPARE(run.doc()->Text(), shown);
    QCOMPARE(run.window->markers().Count(), opens ? 0 : 1);
    QCOMPARE(run.control<Slider>("sldSpeed")->Value(), 4);
    QVERIFY2(opens == told.isEmpty(), qPrintable(told));
    if (!opens)
        QVERIFY2(told.startsWith(QStringLiteral("Open Script\n")), qPrintable(told));

    run.window->close();
    answer.stop();
    QVERIFY2(told.isEmpty() || !opens, qPrintable(told)); // the close saved without trouble
    SessionData read;
    QString message;
    QCOMPARE(m_file->read(read, message), SessionFile::ReadResult::Read);
    QCOMPARE(read.text, shown);
    QCOMPARE(read.markers.size(), opens ? 0 : 1);
}

void TestSessionKeeper::savedShortlyAfterAChange()
{
    Run run(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    run.doc()->SetText(QStringLiteral("typed a moment ago"));
    run.keeper.saveIfDue();
    QVERIFY(!QFile::exists(m_file->path())); // not at once: changes come in bursts
    m_clock.ms += SaveSchedule::kQuietMs;
    run.keeper.saveIfDue();
    SessionData read;
    QString message;
    QCOMPARE(m_file->read(read, message), SessionFile::ReadResult::Read);
    QCOMPARE(read.text, QStringLiteral("typed a moment ago"));

    // The real timer does it too, without being asked.
    run.control<Slider>("sldSpeed")->SetValue(12);
    m_clock.ms += SaveSchedule::kQuietMs;
    QTRY_VERIFY_WITH_TIMEOUT(m_file->read(read, message) == SessionFile::ReadResult::Read && read.speed == 12,
                             3000);
}

// A crash mid-show must lose seconds, not the run: the running place is kept as it goes,
// and the stop keeps exactly where it stopped.
void TestSessionKeeper::runningPlaceIsKeptAtTheStop()
{
    Run run(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    run.doc()->SetText(script());
    run.window->ArrangeControls();
    QCOMPARE(run.keeper.saveNow(), QString());
    QVERIFY(QFile::remove(m_file->path()));

    run.control<Slider>("sldSpeed")->SetValue(16);
    m_clock.ms += SaveSchedule::kLatestMs; // the speed change's save is due
    run.keeper.saveIfDue();
    QVERIFY(QFile::remove(m_file->path()));
    run.window->RunCommand(QStringLiteral("Start"));
    for (int step = 0; step < 300; ++step) {
        m_clock.ms += 20;
        run.window->timTick_Timer();
    }
    QVERIFY(run.window->documentTop() < 0);
    const qint32 runningAt = run.window->readingPlace().character;
    QVERIFY(runningAt > 0);
    run.keeper.saveIfDue();
    SessionData read;
    QString message;
    QCOMPARE(m_file->read(read, message), SessionFile::ReadResult::Read);
    QCOMPARE(read.readingCharacter, runningAt);

    for (int step = 0; step < 50; ++step) {
        m_clock.ms += 20;
        run.window->timTick_Timer();
    }
    run.window->RunCommand(QStringLiteral("Stop"));
    const qint32 stoppedAt = run.window->readingPlace().character;
    QVERIFY(stoppedAt > runningAt);
    m_clock.ms += SaveSchedule::kQuietMs;
    run.keeper.saveIfDue();
    QCOMPARE(m_file->read(read, message), SessionFile::ReadResult::Read);
    QCOMPARE(read.readingCharacter, stoppedAt);
}

void TestSessionKeeper::openEditorTextIsKept()
{
    {
        Run first(*m_file, m_clock);
        QVERIFY(QTest::qWaitForWindowExposed(first.window.get()));
        first.doc()->SetText(QStringLiteral("the script"));
        bool typed = false;
        QTimer::singleShot(0, first.window.get(), [&] {
            auto *body = first.window->findChild<RichTextBox *>(QStringLiteral("rtBody"));
            QVERIFY(body);
            body->SetText(QStringLiteral("an edit not yet done"));
            typed = true;
            first.window->close(); // the program ends with the window open
        });
        first.window->RunCommand(QStringLiteral("EditText"));
        QVERIFY(typed);
    }
    SessionData read;
    QString message;
    QCOMPARE(m_file->read(read, message), SessionFile::ReadResult::Read);
    QCOMPARE(read.text, QStringLiteral("the script")); // closing did not make it Done
    QCOMPARE(read.editorText, std::optional<QString>(QStringLiteral("an edit not yet done")));

    // Next start: the script as it was, and the editor open again (modally, so it is
    // answered from inside its own loop) with the edit.
    Run second(*m_file, m_clock);
    QString shownEdit;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *editor = second.window->findChild<FrmEditText *>();
        if (!editor || !editor->isVisible())
            return;
        poll.stop();
        shownEdit = editor->bodyText();
        editor->cmdCancel_Click();
    });
    poll.start(10);
    QTRY_COMPARE(shownEdit, QStringLiteral("an edit not yet done"));
    QCOMPARE(second.doc()->Text(), QStringLiteral("the script"));
    // Cancelled now: the unfinished edit is over and no longer kept.
    QTRY_VERIFY(!second.window->findChild<FrmEditText *>());
    second.keeper.saveNow();
    QCOMPARE(m_file->read(read, message), SessionFile::ReadResult::Read);
    QVERIFY(!read.editorText);
}

void TestSessionKeeper::unreadableSessionIsSetAsideWithAMessage()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_file->path()).absolutePath()));
    QFile damaged(m_file->path());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"format\": \"tellora-session\", \"version\": 1, \"text\": \"cut");
    damaged.close();

    Run run(*m_file, m_clock);
    QTRY_VERIFY(run.window->findChild<QMessageBox *>(QStringLiteral("sessionMessage")));
    auto *box = run.window->findChild<QMessageBox *>(QStringLiteral("sessionMessage"));
    QTRY_VERIFY(box->isVisible());
    QVERIFY(box->text().contains(QStringLiteral("kept as")));
    QCOMPARE(run.doc()->Text(), QString());
    const QStringList kept = QDir(QFileInfo(m_file->path()).absolutePath())
                                 .entryList({QStringLiteral("session.json.unreadable-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    box->close();
}

// An unreadable session file that cannot be renamed either is left as it is: the user is
// told at the start that this run's script is not kept, no save passes for done, and the
// close tells again.
void TestSessionKeeper::sessionThatCannotBeSetAsideKeepsNothing()
{
    const QString folder = m_state->filePath(QStringLiteral("Tellora"));
    QVERIFY(QDir().mkpath(folder));
    // A name with no room for the set-aside ending: the rename fails, for root too.
    const QString path = QDir(folder).filePath(QString(240, QLatin1Char('s')) + QStringLiteral(".json"));
    QVERIFY(writeBytes(path, "not a session"));
    SessionFile file(path);

    Run run(file, m_clock);
    QTRY_VERIFY(openMessage(*run.window));
    QMessageBox *box = openMessage(*run.window);
    QVERIFY2(box->text().contains(QStringLiteral("could not be renamed")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QStringLiteral("script of this run will not be kept")),
             qPrintable(box->text()));
    box->close();
    QTRY_VERIFY(!run.window->findChild<QMessageBox *>());

    // In use: nothing is written, and no save says it was; told at the start, not again.
    changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("a script that will not be kept"));
    QTest::qWait(20);
    QVERIFY(!openMessage(*run.window));
    QVERIFY(!run.keeper.saveNow().isEmpty());

    QString shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *modal = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = modal->text();
            modal->accept();
        }
    });
    answer.start(10);
    run.window->close();
    answer.stop();
    QVERIFY2(shown.contains(QStringLiteral("could not keep the script")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("not be overwritten")), qPrintable(shown));
    QCOMPARE(fileBytes(path), QByteArray("not a session"));
}

void TestSessionKeeper::noSessionStartsEmpty()
{
    Run run(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    QCOMPARE(run.doc()->Text(), QString());
    QCOMPARE(run.window->markers().Count(), 0);
    QCOMPARE(run.control<Slider>("sldSpeed")->Value(), 1);
    QVERIFY(!run.window->findChild<QMessageBox *>());
}

// A presenter learns that the script is not kept, without a box on every retry: told when
// saving stops working, when it works again, and when it stops again.
void TestSessionKeeper::saveFailuresAreToldOnceEach()
{
    const QString folder = m_state->filePath(QStringLiteral("Tellora"));
    QVERIFY(blockFolder(folder, true));
    Run run(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));

    changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("first"));
    QTRY_VERIFY(openMessage(*run.window));
    QMessageBox *box = openMessage(*run.window);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY2(box->text().contains(QStringLiteral("could not keep the script")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QDir::toNativeSeparators(folder)), qPrintable(box->text()));
    box->close();
    QTRY_VERIFY(!run.window->findChild<QMessageBox *>());

    // Still failing: not told again.
    changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("second"));
    QTest::qWait(20);
    QVERIFY(!openMessage(*run.window));

    // Working again: said once, and the file holds the latest script.
    QVERIFY(blockFolder(folder, false));
    changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("third"));
    QTRY_VERIFY(openMessage(*run.window));
    box = openMessage(*run.window);
    QCOMPARE(box->icon(), QMessageBox::Information);
    QVERIFY2(box->text().contains(QStringLiteral("kept again")), qPrintable(box->text()));
    SessionData read;
    QString message;
    QCOMPARE(m_file->read(read, message), SessionFile::ReadResult::Read);
    QCOMPARE(read.text, QStringLiteral("third"));

    // Failing once more while that box is still open: the same box says so.
    QVERIFY(blockFolder(folder, true));
    changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("fourth"));
    QCOMPARE(run.window->findChildren<QMessageBox *>().size(), 1);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY(box->text().contains(QStringLiteral("could not keep the script")));
    box->close();
}

void TestSessionKeeper::failureAtTheCloseIsTold_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("told");
    QTest::newRow("nominal: Esc or the close box") << "close" << true;
    QTest::newRow("nominal: ended by a signal, nobody may answer") << "signal" << false;
    QTest::newRow("robustness: already told while in use, the close is the last chance")
        << "toldBefore" << true;
}

// The close is the last save: its failure is told in a window that waits for an answer
// while the main window still stands (also when told already; not when nobody may be there).
void TestSessionKeeper::failureAtTheCloseIsTold()
{
    QFETCH(QString, how);
    QFETCH(bool, told);

    QVERIFY(blockFolder(m_state->filePath(QStringLiteral("Tellora")), true));
    Run run(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    run.doc()->SetText(QStringLiteral("a script that will not be kept"));
    if (how == u"toldBefore") {
        m_clock.ms += SaveSchedule::kLatestMs;
        run.keeper.saveIfDue();
        QTRY_VERIFY(openMessage(*run.window));
        openMessage(*run.window)->close();
    }

    QString shown;
    bool windowStood = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            windowStood = run.window->isVisible();
            box->accept();
        }
    });
    answer.start(10);
    if (how == u"signal")
        run.keeper.endUnattended(); // closes the window
    else
        run.window->close();
    answer.stop();
    QVERIFY(!run.window->isVisible());
    QCOMPARE(!shown.isEmpty(), told);
    if (told) {
        QVERIFY2(shown.contains(QStringLiteral("could not keep the script")), qPrintable(shown));
        QVERIFY(windowStood);
    }
}

// Ended by a signal while the close's box waits: nobody may be there to answer it, so the
// box goes and the program ends at once; and the close's save was the last one.
void TestSessionKeeper::signalEndsTheCloseBox()
{
    const QString folder = m_state->filePath(QStringLiteral("Tellora"));
    QVERIFY(blockFolder(folder, true));
    Run run(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    run.doc()->SetText(QStringLiteral("a script that will not be kept"));
    TerminationSignals termination;
    QVERIFY(termination.installed());
    connect(&termination, &TerminationSignals::terminationRequested, &run.keeper,
            &SessionKeeper::endUnattended);

    bool shown = false;
    bool unblocked = false;
    bool heldOpen = false;
    int ticks = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!shown) {
            shown = true;
            // Behind the box the disk works again and the script changes (the remote
            // control, the running prompter): the window is going, nothing is written.
            unblocked = blockFolder(folder, false);
            changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("changed behind the box"));
            ::raise(SIGTERM);
        } else if (++ticks > 300) { // three seconds: held open by a box nobody answers
            heldOpen = true;
            box->accept();
        }
    });
    poll.start(10);
    run.window->close();
    poll.stop();
    QVERIFY(shown);
    QVERIFY(unblocked);
    QVERIFY(!heldOpen);
    QVERIFY(!run.window->isVisible());
    QVERIFY(!QFile::exists(m_file->path()));
    QVERIFY(!openMessage(*run.window));
}

void TestSessionKeeper::failureAtLogoutIsTold_data()
{
    QTest::addColumn<bool>("asking");
    QTest::addColumn<bool>("toldBefore");
    QTest::newRow("nominal: the desktop lets the program ask") << true << false;
    QTest::newRow("nominal: the desktop does not, on the terminal only") << false << false;
    QTest::newRow("robustness: already told while in use, logout is the last chance") << true << true;
}

// Logout ends the program like a close: a failing save is told in a window that waits for
// an answer whenever the desktop allows one, told before or not.
void TestSessionKeeper::failureAtLogoutIsTold()
{
    QFETCH(bool, asking);
    QFETCH(bool, toldBefore);
    QVERIFY(blockFolder(m_state->filePath(QStringLiteral("Tellora")), true));
    Run run(*m_file, m_clock);
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    run.doc()->SetText(QStringLiteral("a script that will not be kept"));
    if (toldBefore) {
        m_clock.ms += SaveSchedule::kLatestMs;
        run.keeper.saveIfDue();
        QTRY_VERIFY(openMessage(*run.window));
        openMessage(*run.window)->close();
        QTRY_VERIFY(!run.window->findChild<QMessageBox *>());
    }

    QString shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    answer.start(10);
    logout(asking);
    answer.stop();
    QCOMPARE(!shown.isEmpty(), asking);
    if (asking)
        QVERIFY2(shown.contains(QStringLiteral("could not keep the script")), qPrintable(shown));
}

void TestSessionKeeper::setAsideNoticeOutlastsLaterMessages_data()
{
    QTest::addColumn<bool>("atTheClose");
    QTest::newRow("nominal: saving fails while the prompter is in use") << false;
    QTest::newRow("nominal: saving fails at the close") << true;
}

// The unanswered word that the kept script was set aside says where that file is now: a
// later message about saving joins it instead of taking its place.
void TestSessionKeeper::setAsideNoticeOutlastsLaterMessages()
{
    QFETCH(bool, atTheClose);
    QVERIFY(QDir().mkpath(QFileInfo(m_file->path()).absolutePath()));
    QFile damaged(m_file->path());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a session");
    damaged.close();

    Run run(*m_file, m_clock);
    QTRY_VERIFY(openMessage(*run.window));
    QMessageBox *box = openMessage(*run.window);
    QVERIFY(box->text().contains(QStringLiteral("kept as")));
    // A folder where the session file would be: every save fails from now on.
    QVERIFY(QDir().mkpath(m_file->path()));

    if (atTheClose) {
        QString shown;
        int boxes = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *modal = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = modal->text();
                const QWidgetList windows = QApplication::topLevelWidgets();
                boxes = int(std::count_if(windows.cbegin(), windows.cend(), [](const QWidget *window) {
                    return qobject_cast<const QMessageBox *>(window) && window->isVisible();
                }));
                modal->accept();
            }
        });
        answer.start(10);
        run.window->close();
        answer.stop();
        QVERIFY2(shown.contains(QStringLiteral("kept as")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("could not keep the script")), qPrintable(shown));
        QCOMPARE(boxes, 1);
        return;
    }

    changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("first"));
    QCOMPARE(run.window->findChildren<QMessageBox *>().size(), 1);
    QVERIFY2(box->text().contains(QStringLiteral("kept as")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QStringLiteral("could not keep the script")), qPrintable(box->text()));
    // Working again: that news replaces the failure, and the notice still stands.
    QVERIFY(QDir().rmdir(m_file->path()));
    changeAndSave(run.keeper, *run.doc(), m_clock, QStringLiteral("second"));
    QVERIFY2(box->text().contains(QStringLiteral("kept as")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QStringLiteral("kept again")), qPrintable(box->text()));
    QVERIFY2(!box->text().contains(QStringLiteral("could not keep")), qPrintable(box->text()));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    box->close();
}

QTEST_MAIN(TestSessionKeeper)
#include "tst_gui_sessionkeeper.moc"
