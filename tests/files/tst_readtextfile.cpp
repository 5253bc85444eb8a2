/*
 * Puts real files, folders, links and pipes on the disk and checks what readTextFile makes of
 * them. One table pairs raw bytes with the text they must decode to; the other names an obstacle
 * and the sentence that must come back for it. Both tests work in a temporary folder made anew for
 * the row, so no row sees another's file. An empty return means success and the text is then in
 * the string passed by pointer; on failure that string must keep its old value.
 */
#include "files/readtextfile.h"
#include "filetesting.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using tellora::readTextFile;
using tellora::test::writeBytes;

namespace {

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // The encoder writes no byte order mark unless asked to, so the rows below put the mark in
    // front by hand.
    return QStringEncoder(encoding).encode(text);
}

// The wording depends on the system and its locale, so expected messages are built from the error
// number instead of being spelled out.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

// A plain text file comes in whole and decoded, or not at all with a sentence saying why.
class TstReadTextFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row its _data partner adds; the pair is matched by name,
    // so rename both together.
    void readsTheText_data();
    void readsTheText();
    void refusesWhatIsNoScript_data();
    void refusesWhatIsNoScript();
};

void TstReadTextFile::readsTheText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The microphone sign lies outside the 16-bit range: four bytes in UTF-8 and a surrogate pair
    // in UTF-16, so a decoder that takes one unit per character fails here.
    const QString speech = QStringLiteral(u"\u201CCaf\u00E9\u201D \U0001F3A4\r\nline two");
    QTest::newRow("nominal: CR LF kept") << QByteArray("One\r\nTwo\r\n") << QStringLiteral("One\r\nTwo\r\n");
    // The box makes every line break CR LF; reading leaves them as they were written.
    QTest::newRow("line ends: LF, CR and none at the end kept")
        << QByteArray("a\nb\rc\r\nd") << QStringLiteral("a\nb\rc\r\nd");
    QTest::newRow("encoding: UTF-8 without a mark") << speech.toUtf8() << speech;
    QTest::newRow("encoding: UTF-8 mark dropped") << "\xEF\xBB\xBF" + speech.toUtf8() << speech;
    QTest::newRow("encoding: UTF-16 LE by its mark")
        << "\xFF\xFE" + utf16(speech, QStringConverter::Utf16LE) << speech;
    QTest::newRow("encoding: UTF-16 BE by its mark")
        << "\xFE\xFF" + utf16(speech, QStringConverter::Utf16BE) << speech;
    // The byte 0x93 can only continue a UTF-8 sequence, never start one, so these bytes are not
    // valid UTF-8. Read as Windows-1252, 0x93 and 0x94 are the curly quotes, 0xE9 is é and 0x80 is
    // the euro sign.
    QTest::newRow("encoding: Windows-1252 when not UTF-8")
        << QByteArray("\x93Hi\x94 caf\xE9\r\n\x80 5")
        << QStringLiteral(u"\u201CHi\u201D caf\u00E9\r\n\u20AC 5");
    // The QByteArray must be spelled out: a bare literal is stored as a QString and would not
    // match the column's type.
    QTest::newRow("nominal: empty file") << QByteArray("") << QString();
    QTest::newRow("nominal: a mark and nothing else") << QByteArray("\xFF\xFE") << QString();

    QByteArray longBytes;
    QString longText;
    // About 1.6 MB in all. The two-byte é falls at ever-changing offsets as the line number grows,
    // so reading in blocks without carrying a split character over would show.
    for (int i = 0; i < 40000; ++i) {
        const QString line = QStringLiteral(u"Line %1 of the speech, caf\u00E9 and all.\r\n").arg(i);
        longText += line;
        longBytes += line.toUtf8();
    }
    QTest::newRow("nominal: a long script comes whole") << longBytes << longText;
}

void TstReadTextFile::readsTheText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    QVERIFY(writeBytes(path, bytes));

    // Starting from a word that is not empty shows that an empty file really clears the string.
    QString read = QStringLiteral("before");
    QCOMPARE(readTextFile(path, &read), QString());
    // The sizes go first, so a long script cut short is reported as two numbers.
    QCOMPARE(read.size(), text.size());
    QCOMPARE(read, text);
}

void TstReadTextFile::refusesWhatIsNoScript_data()
{
    QTest::addColumn<QString>("what"); // what stands at the path
    QTest::addColumn<QString>("message"); // %1: the path

    const QString unreadable = QStringLiteral("The file \"%1\" could not be read: ");
    // Bare literals are stored as QString, which is what both columns hold. The %1 stays in the
    // message until the test knows the path.
    QTest::newRow("robustness: no such file") << "missing"
                                              << "The file \"%1\" does not exist.";
    QTest::newRow("robustness: no name at all") << "empty"
                                                << "The file \"%1\" does not exist.";
    QTest::newRow("robustness: link to nothing") << "dangling"
                                                 << "The file \"%1\" does not exist.";
    QTest::newRow("robustness: a folder") << "folder"
                                          << "\"%1\" is a folder, not a text file.";
    // Opening a pipe would wait for a writer that never comes.
    QTest::newRow("robustness: a pipe, not a file") << "fifo"
                                                    << "\"%1\" is not a text file.";
    QTest::newRow("robustness: no right to read") << "locked" << unreadable + systemReason(EACCES);
    // A file that opens and then fails to read, as a failing disk does: the kernel cannot
    // read this process's memory at address 0.
    QTest::newRow("robustness: fails while reading") << "ioerror" << unreadable + systemReason(EIO);
    QTest::newRow("robustness: binary") << "binary"
                                        << "The file \"%1\" does not contain plain text.";
    QTest::newRow("robustness: UTF-8 mark before NUL bytes")
        << "markedbinary"
        << "The file \"%1\" does not contain plain text.";
    QTest::newRow("limit: a byte over 256 MiB") << "huge"
                                                << "The file \"%1\" is too large to be a script.";
}

void TstReadTextFile::refusesWhatIsNoScript()
{
    QFETCH(QString, what);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("script.txt"));
    if (what == u"empty") {
        path.clear();
    } else if (what == u"dangling") {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.txt")), path));
    } else if (what == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (what == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (what == u"locked") {
        // Permissions do not stop root, so the refusal this row expects would not come.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(writeBytes(path, "words"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    } else if (what == u"ioerror") {
        path = QStringLiteral("/proc/self/mem");
    } else if (what == u"binary") {
        // The length is given because the bytes hold NULs; without it the array would end at the
        // first one, after three bytes.
        QVERIFY(writeBytes(path, QByteArray("MZ\x90\0\x03\0\0\0", 8)));
    } else if (what == u"markedbinary") {
        QVERIFY(writeBytes(path, QByteArray("\xEF\xBB\xBFok\0\0", 7)));
    } else if (what == u"huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(256) * 1024 * 1024 + 1)); // sparse: no disk space taken
    }

    // A reader that opened the pipe would wait there for ever: a writer comes and goes at
    // once, so such a reader fails this test instead of hanging it.
    std::atomic<bool> done = false;
    // From the start of this thread to its join there must be no check that can return early:
    // destroying a running std::thread ends the program, and the thread also uses the local flag
    // by reference.
    std::thread writer;
    if (what == u"fifo")
        writer = std::thread([&done, name = QFile::encodeName(path)] {
            while (!done) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK); // fails until a reader waits
                if (fd >= 0) {
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    QString text = QStringLiteral("before");
    const QString error = readTextFile(path, &text);
    // Has to come before the join. When the pipe is refused unopened, the writer never finds a
    // reader and this flag is what ends its loop.
    done = true;
    if (writer.joinable())
        writer.join();
    QCOMPARE(error, message.arg(path));
    QCOMPARE(text, QStringLiteral("before"));
}

QTEST_GUILESS_MAIN(TstReadTextFile)
#include "tst_readtextfile.moc"
