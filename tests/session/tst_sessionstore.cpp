/*
 * Tests saving and restoring a session at three levels: the codec that turns a session into bytes
 * and back, the file object that puts those bytes on disk, and the schedule that says when a save
 * is due. The codec and file tests share one richly filled session as input and as the expected
 * result. Damaged inputs are mostly made by encoding that session and then cutting or editing the
 * bytes, so they stay close to real files. File tests work in temporary folders, and the schedule
 * is given its times as plain numbers, so no test waits for a clock.
 */
#include "session/saveschedule.h"
#include "session/sessioncodec.h"
#include "session/sessionfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tellora;

namespace {

SessionData sample()
{
    SessionData s;
    // Accented letters, quotation marks, CRLF line ends and an empty paragraph all have to survive
    // the encoding. The line ends make four paragraphs, numbered 0 to 3, so the alignments below
    // fall on the first and the last.
    s.text = QStringLiteral("First line \u00e9t\u00e9\r\nSecond \"quoted\" line\r\n\r\nLast");
    s.colours = {{6, 4, 0xFF0000}, {20, 3, 0x00FF00}};
    // The two runs complement each other: this one leaves its colour unset, while the next sets
    // its own colour and a negative size step.
    SessionData::StyleRun bold {0, 5};
    bold.bold = true;
    bold.sizeStep = 2;
    SessionData::StyleRun red {12, 6};
    red.italic = red.underline = red.strike = true;
    red.sizeStep = -1;
    red.colour = 0x0000C8;
    s.styles = {bold, red};
    s.alignments = {{0, SessionData::Alignment::Centre}, {3, SessionData::Alignment::Justify}};
    s.markers = {{6, 4, QStringLiteral("line")}, {20, 3, QStringLiteral("quo")}};
    s.readingCharacter = 17;
    s.intoLine = 120.5f;
    s.speed = 9;
    s.directionUp = false;
    s.editorText = QStringLiteral("An unfinished edit");
    return s;
}

// Encodes the sample and edits the result as text: everything from the first occurrence of the
// quoted field name up to the next newline gives way to the new value and a comma. The json
// argument is inserted as it is, so a string value has to bring its own quotation marks.
QByteArray withField(const char *field, const QByteArray &json)
{
    QByteArray bytes = encodeSession(sample());
    const int at = bytes.indexOf(QByteArray("\"") + field + "\"");
    const int end = bytes.indexOf('\n', at);
    return bytes.left(at) + QByteArray("\"") + field + "\": " + json + "," + bytes.mid(end);
}

// A failed QVERIFY here records the failure but returns only from this helper, so the calling test
// still runs on. The file is closed when it goes out of scope, which flushes the bytes before the
// caller reads them.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The session file: its format read back exactly, damaged files refused with a reason,
// set aside rather than lost; and when the debounced save falls due.
class TestSessionStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills a table, then its partner
    // runs once for each row. Renaming one of a pair means renaming the other.
    void roundTrip_data();
    void roundTrip();
    void damagedIsRefused_data();
    void damagedIsRefused();
    void oddPlaceTakesDefaults();

    void fileWriteAndRead();
    void missingFileIsNoSession();
    void unreadableFileIsSetAside();
    void defaultPathFollowsXdgStateHome_data();
    void defaultPathFollowsXdgStateHome();
    void writeFailureIsReported();

    void schedule_data();
    void schedule();
};

void TestSessionStore::roundTrip_data()
{
    QTest::addColumn<SessionData>("session");
    QTest::newRow("nominal: everything") << sample();
    QTest::newRow("nominal: empty script") << SessionData();
    SessionData closed = sample();
    // editorText is optional: without a value, no editor was open.
    closed.editorText.reset();
    QTest::newRow("nominal: no editor open") << closed;
    SessionData emptyEdit = sample();
    // Assigning a null string still gives the optional a value, so this row means an open editor
    // with nothing in it. The round trip must keep the two cases apart.
    emptyEdit.editorText = QString();
    QTest::newRow("edge: editor open and emptied") << emptyEdit;
}

void TestSessionStore::roundTrip()
{
    QFETCH(SessionData, session);
    SessionData read;
    read.speed = -5; // not the default, so a field left unread would show
    QString error;
    QVERIFY2(decodeSession(encodeSession(session), read, error), qPrintable(error));
    QCOMPARE(read, session);
}

void TestSessionStore::damagedIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("robustness: empty file") << QByteArray();
    QTest::newRow("robustness: cut short") << encodeSession(sample()).left(60);
    // This row and the next are well-formed JSON, so the refusal has to come from checking the
    // content, not from the parser.
    QTest::newRow("robustness: not an object") << QByteArray("[1, 2]");
    QTest::newRow("robustness: another program's JSON") << QByteArray(R"({"text": "x"})");
    QTest::newRow("robustness: newer version") << withField("version", "2");
    QTest::newRow("robustness: no text") << withField("text", "null");
    QTest::newRow("robustness: negative marker start")
        << withField("markers", R"([{"start": -1, "length": 2, "text": "a"}])");
    QTest::newRow("robustness: fractional colour")
        << withField("colours", R"([{"start": 1, "length": 2, "colour": 1.5}])");
    QTest::newRow("robustness: huge length")
        << withField("colours", R"([{"start": 1, "length": 1e12, "colour": 1}])");
    QTest::newRow("robustness: unknown alignment")
        << withField("alignments", R"([{"paragraph": 1, "alignment": "sideways"}])");
    QTest::newRow("robustness: style flag not a truth value")
        << withField("styles", R"([{"start": 1, "length": 2, "bold": "yes"}])");
    QTest::newRow("robustness: own colour out of range")
        << withField("styles", R"([{"start": 1, "length": 2, "colour": -5}])");
    QTest::newRow("robustness: marker without text")
        << withField("markers", R"([{"start": 1, "length": 2}])");
}

void TestSessionStore::damagedIsRefused()
{
    QFETCH(QByteArray, bytes);
    // Starts from a filled session rather than an empty one, so that a decoder clearing its output
    // before it fails would be caught.
    SessionData read = sample();
    QString error;
    QVERIFY(!decodeSession(bytes, read, error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(read, sample()); // untouched on failure
}

void TestSessionStore::oddPlaceTakesDefaults()
{
    // The script matters more than the place: an odd place or speed does not lose it.
    QByteArray bytes = withField("readingCharacter", "-4");
    SessionData read;
    QString error;
    QVERIFY2(decodeSession(bytes, read, error), qPrintable(error));
    // The decoder reports success and replaces -4 with 0, the start of the script.
    QCOMPARE(read.readingCharacter, 0);
    QCOMPARE(read.text, sample().text);
}

void TestSessionStore::fileWriteAndRead()
{
    QTemporaryDir dir;
    SessionFile file(dir.filePath(QStringLiteral("deeper/Tellora/session.json")));
    // An empty string means success; otherwise write() returns the reason, as
    // writeFailureIsReported() expects.
    QCOMPARE(file.write(sample()), QString()); // the folders are made
    SessionData read;
    QString message;
    QCOMPARE(file.read(read, message), SessionFile::ReadResult::Read);
    QCOMPARE(read, sample());
    QVERIFY(message.isEmpty());
    // Nothing is left beside it (QSaveFile's temporary file is gone).
    QCOMPARE(QDir(dir.filePath(QStringLiteral("deeper/Tellora"))).entryList(QDir::Files),
             QStringList {QStringLiteral("session.json")});
}

void TestSessionStore::missingFileIsNoSession()
{
    QTemporaryDir dir;
    SessionFile file(dir.filePath(QStringLiteral("session.json")));
    SessionData read;
    QString message;
    // A missing file has its own result and leaves the message empty, so a first start gives
    // nothing to report.
    QCOMPARE(file.read(read, message), SessionFile::ReadResult::None);
    QVERIFY(message.isEmpty());
}

void TestSessionStore::unreadableFileIsSetAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.json"));
    const QByteArray damaged = encodeSession(sample()).left(80);
    write(path, damaged);
    SessionFile file(path);
    SessionData read;
    QString message;
    // Reading is what moves the damaged file away: afterwards the old path is free, and both the
    // message and setAsidePath() tell where the content went.
    QCOMPARE(file.read(read, message), SessionFile::ReadResult::SetAside);
    QVERIFY(!QFile::exists(path));
    QVERIFY(message.contains(QDir::toNativeSeparators(file.setAsidePath())));
    QFile aside(file.setAsidePath());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), damaged); // kept byte for byte

    // A second damaged file in the same second does not replace the first one kept.
    write(path, "junk");
    // A new object knows nothing of the first one's choice, so the free name has to come from what
    // is already on disk.
    SessionFile again(path);
    QCOMPARE(again.read(read, message), SessionFile::ReadResult::SetAside);
    QVERIFY(again.setAsidePath() != file.setAsidePath());
    QVERIFY(QFile::exists(file.setAsidePath()));
}

void TestSessionStore::defaultPathFollowsXdgStateHome_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // An absolute value is used as the base folder. The other two rows both fall back to
    // .local/state under the home folder.
    QTest::newRow("set") << QByteArray("/tmp/state-x") << QStringLiteral("/tmp/state-x/Tellora/session.json");
    QTest::newRow("unset") << QByteArray()
                           << QDir::homePath() + QStringLiteral("/.local/state/Tellora/session.json");
    QTest::newRow("relative is ignored")
        << QByteArray("state") << QDir::homePath() + QStringLiteral("/.local/state/Tellora/session.json");
}

void TestSessionStore::defaultPathFollowsXdgStateHome()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // An empty value in the table stands for a variable that is not set at all.
    if (value.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", value);
    const QString path = SessionFile::defaultPath();
    // Written back before the comparison, because a failing QCOMPARE returns at once and would
    // leave the test value in place for later tests.
    qputenv("XDG_STATE_HOME", saved);
    QCOMPARE(path, expected);
}

void TestSessionStore::writeFailureIsReported()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    write(blocker, "x");
    // The folder cannot be made where a file stands.
    SessionFile file(blocker + QStringLiteral("/Tellora/session.json"));
    QVERIFY(!file.write(sample()).isEmpty());
}

void TestSessionStore::schedule_data()
{
    // A save falls due 1000 ms after the last change, but no later than 4000 ms after the first
    // unsaved one. With changes from 1000 to 4900, quiet alone would give 5900; the limit gives
    // 5000, so at 4900 there are 100 ms left. A time already past gives 0, not a negative number.
    QTest::addColumn<QList<quint32>>("changes"); // times of changes, ms
    QTest::addColumn<quint32>("at");
    QTest::addColumn<int>("dueIn"); // -1: nothing pending
    QTest::newRow("nothing changed") << QList<quint32> {} << 5000u << -1;
    QTest::newRow("one change, just now") << QList<quint32> {1000} << 1000u << 1000;
    QTest::newRow("one change, quiet since") << QList<quint32> {1000} << 2500u << 0;
    QTest::newRow("changes keep coming: due 4 s after the first")
        << QList<quint32> {1000, 1800, 2600, 3400, 4200, 4900} << 4900u << 100;
    QTest::newRow("changes keep coming: overdue")
        << QList<quint32> {1000, 1900, 2800, 3700, 4600} << 5200u << 0;
    // From 0xFFFFFF00 to 0x00000100 is 512 ms in unsigned 32-bit arithmetic, which leaves 1000 -
    // 512 = 488. Comparing the raw times instead of their difference would go wrong here.
    QTest::newRow("across the counter's wrap") << QList<quint32> {0xFFFFFF00u} << 0x00000100u << 488;
}

void TestSessionStore::schedule()
{
    QFETCH(QList<quint32>, changes);
    QFETCH(quint32, at);
    QFETCH(int, dueIn);
    SaveSchedule schedule;
    for (const quint32 t : changes)
        schedule.changed(t);
    const std::optional<quint32> due = schedule.dueIn(at);
    QCOMPARE(due.has_value(), dueIn >= 0);
    if (due)
        QCOMPARE(int(*due), dueIn);
    // A save clears the pending state whatever the row, even when nothing had changed.
    schedule.saved();
    QVERIFY(!schedule.dueIn(at));
}

// Runs with a QCoreApplication only, so these tests need no display. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_sessionstore.moc"
