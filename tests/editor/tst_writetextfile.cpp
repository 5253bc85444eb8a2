#include "editor/writetextfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes every write past `bytes` fail (EFBIG) while it lives, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }
    bool ok() const { return m_ok; }

private:
    rlimit m_previous {};
    bool m_ok = false;
};

// A 64 KB file system of its own, full after 64 KB (needs root and a kernel that lets
// tmpfs be mounted); the folder is unmounted when this goes.
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder) : m_folder(folder)
    {
        m_ok = ::geteuid() == 0
            && QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                  QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder})
                == 0;
    }
    ~SmallDisk()
    {
        if (m_ok)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    bool ok() const { return m_ok; }

private:
    QString m_folder;
    bool m_ok = false;
};

} // namespace

class TstWriteTextFile : public QObject {
    Q_OBJECT

private slots:
    void writesTextAndOneLineBreak_data();
    void writesTextAndOneLineBreak();
    void failedSaveLeavesTheOldFile_data();
    void failedSaveLeavesTheOldFile();
    void fullDiskIsNamed_data();
    void fullDiskIsNamed();
};

void TstWriteTextFile::writesTextAndOneLineBreak_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("nominal: new file") << false << "One\r\nTwo" << QByteArray("One\r\nTwo\r\n");
    QTest::newRow("nominal: empty text") << false << "" << QByteArray("\r\n");
    QTest::newRow("nominal: replaces a longer file") << true << "x" << QByteArray("x\r\n");
    QTest::newRow("nominal: non-ASCII in UTF-8") << false
                                                 << QString::fromUtf8("\xe2\x80\x9c"
                                                                      "caf\xc3\xa9\xe2\x80\x9d")
                                                 << QByteArray("\xe2\x80\x9c"
                                                               "caf\xc3\xa9\xe2\x80\x9d\r\n");
}

void TstWriteTextFile::writesTextAndOneLineBreak()
{
    QFETCH(bool, existing);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    if (existing)
        QVERIFY(writeBytes(path, QByteArray(5000, 'o')));

    QCOMPARE(tellora::WriteTextFile(path, text), QString());
    QCOMPARE(contents(path), bytes);
    // Nothing but the file itself is left behind (no temporary file).
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("script.txt")});
}

void TstWriteTextFile::failedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("robustness: disk full") << "full";
    QTest::newRow("robustness: read-only folder") << "readonly";
    QTest::newRow("robustness: missing folder") << "missing";
    QTest::newRow("robustness: character the encoding cannot hold") << "unencodable";
}

void TstWriteTextFile::failedSaveLeavesTheOldFile()
{
    QFETCH(QString, cause);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("old script\r\n");
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    QVERIFY(writeBytes(path, old));

    QString target = path;
    QString text = QString(200000, u'n');
    QString error;
    if (cause == u"full") {
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        error = tellora::WriteTextFile(target, text);
    } else if (cause == u"readonly") {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        error = tellora::WriteTextFile(target, text);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (cause == u"missing") {
        target = dir.filePath(QStringLiteral("no such folder/script.txt"));
        error = tellora::WriteTextFile(target, text);
        QVERIFY(!QFile::exists(target));
    } else {
        text = QString(QChar(0xD800)); // a lone surrogate has no UTF-8 form
        error = tellora::WriteTextFile(target, text);
    }

    QVERIFY2(!error.isEmpty(), "a failed save must say why");
    if (cause == u"full")
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(contents(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("script.txt")});
}

void TstWriteTextFile::fullDiskIsNamed_data()
{
    QTest::addColumn<int>("characters");
    QTest::newRow("robustness: more than the disk holds") << 200000;
    QTest::newRow("robustness: a short text on a disk already full") << 100;
}

void TstWriteTextFile::fullDiskIsNamed()
{
    QFETCH(int, characters);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SmallDisk disk(dir.path());
    if (!disk.ok())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    const QByteArray old("old script\r\n");
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    QVERIFY(writeBytes(path, old));
    if (characters < 1000) {
        // Fill what is left, so even a few bytes find no room.
        QFile filler(dir.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    const QString error = tellora::WriteTextFile(path, QString(characters, u'n'));
    // The system's own words, as for every other failure to write.
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QCOMPARE(contents(path), old);
    // No temporary file is left taking the room.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("script.txt.*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TstWriteTextFile)
#include "tst_writetextfile.moc"
