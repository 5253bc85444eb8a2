/*
 * Saves through saveFileBytes and judges it by what is on the disk afterwards: the bytes, the old
 * file and the names in the folder. An empty return means the save worked; otherwise it holds the
 * reason. The failures are real ones, brought about by a file size limit, folder permissions, a
 * missing folder or a tiny mounted disk. Rows that need an ordinary user or root are skipped when
 * run as the other.
 */
#include "diskfaults.h"
#include "files/savefilebytes.h"
#include "filetesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using tellora::saveFileBytes;
using tellora::test::fileBytes;
using tellora::test::filesIn;
using tellora::test::FileSizeLimit;
using tellora::test::SmallDisk;
using tellora::test::writeBytes;

// A save reaches the disk whole or not at all, and a failure says the system's reason.
class TstSaveFileBytes : public QObject {
    Q_OBJECT

private slots:
    void writesExactlyTheBytes_data();
    void writesExactlyTheBytes();
    void failedSaveLeavesTheOldFile_data();
    void failedSaveLeavesTheOldFile();
    void fullDiskIsNamed_data();
    void fullDiskIsNamed();
};

void TstSaveFileBytes::writesExactlyTheBytes_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nominal: new file") << false << QByteArray("One\r\nTwo\r\n");
    // The file must still be made: fileBytes gives a marker text for a missing one, which differs
    // from no bytes.
    QTest::newRow("nominal: nothing at all") << false << QByteArray();
    // The old file has 5000 bytes and the new one 3, so an old tail left in place would show.
    QTest::newRow("nominal: replaces a longer file") << true << QByteArray("x\r\n");
}

void TstSaveFileBytes::writesExactlyTheBytes()
{
    QFETCH(bool, existing);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    if (existing)
        QVERIFY(writeBytes(path, QByteArray(5000, 'o')));

    QCOMPARE(saveFileBytes(path, bytes), QString());
    QCOMPARE(fileBytes(path), bytes);
    // Nothing but the file itself is left behind (no temporary file).
    QCOMPARE(filesIn(dir.path()), QStringList {QStringLiteral("script.txt")});
}

void TstSaveFileBytes::failedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("robustness: disk full") << "full";
    QTest::newRow("robustness: read-only folder") << "readonly";
    QTest::newRow("robustness: missing folder") << "missing";
}

void TstSaveFileBytes::failedSaveLeavesTheOldFile()
{
    QFETCH(QString, cause);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("old script\r\n");
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    QVERIFY(writeBytes(path, old));

    const QByteArray bytes(200000, 'n');
    QString error;
    if (cause == u"full") {
        // The limit holds for the whole process, so this block ends it as soon as the save
        // returns. The old script's 12 bytes were written before it; the new 200000 go far past
        // 4096.
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        error = saveFileBytes(path, bytes);
    } else if (cause == u"readonly") {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        // Without the write right no new name can be made in the folder, though the old file in it
        // can still be read for the checks.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        error = saveFileBytes(path, bytes);
        // Given back before any check can return early, since the temporary folder must be
        // writable for its contents to be removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        const QString target = dir.filePath(QStringLiteral("no such folder/script.txt"));
        error = saveFileBytes(target, bytes);
        QVERIFY(!QFile::exists(target));
    }

    QVERIFY2(!error.isEmpty(), "a failed save must say why");
    // The other causes need only give some reason; here the limit fixes which error it is.
    if (cause == u"full")
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(filesIn(dir.path()), QStringList {QStringLiteral("script.txt")});
}

void TstSaveFileBytes::fullDiskIsNamed_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("robustness: more than the disk holds") << 200000;
    QTest::newRow("robustness: a few bytes on a disk already full") << 100;
}

void TstSaveFileBytes::fullDiskIsNamed()
{
    QFETCH(int, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Declared after the folder so that it is destroyed first: the disk is unmounted before the
    // folder under it is removed.
    const SmallDisk disk(dir.path());
    if (!disk.ok())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    // Written after the mount, so the old script lies on the small disk and not in the folder
    // hidden beneath it.
    const QByteArray old("old script\r\n");
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    QVERIFY(writeBytes(path, old));
    if (size < 1000) {
        // Fill what is left, so even a few bytes find no room.
        QFile filler(dir.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // QFile buffers, so a write can report success before the disk has seen it; the flush
        // brings out the failure that ends the loop. The disk holds 16 blocks of this size, less
        // what the old script takes.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    const QString error = saveFileBytes(path, QByteArray(size, 'n'));
    // The system's own words, as for every other failure to write.
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    // The filler may still be in the folder, so the check below looks for names that begin like
    // the script's instead of comparing the whole listing.
    QCOMPARE(fileBytes(path), old);
    // No temporary file is left taking the room.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("script.txt.*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TstSaveFileBytes)
#include "tst_savefilebytes.moc"
