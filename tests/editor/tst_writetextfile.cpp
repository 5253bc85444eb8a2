/*
 * Checks WriteTextFile() on real files: an empty return means saved, any other text is the reason
 * it failed. After a success the file holds the text plus one CR LF; after a failure the old file
 * must be unchanged to the byte. Both tests also list the folder, so a temporary file left behind
 * fails them.
 */
#include "../files/diskfaults.h"
#include "../files/filetesting.h"
#include "editor/writetextfile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using tellora::test::fileBytes;
using tellora::test::filesIn;
using tellora::test::writeBytes;

class TstWriteTextFile : public QObject {
    Q_OBJECT

private slots:
    void writesTextAndOneLineBreak_data();
    void writesTextAndOneLineBreak();
    void failedSaveLeavesTheOldFile_data();
    void failedSaveLeavesTheOldFile();
};

void TstWriteTextFile::writesTextAndOneLineBreak_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("nominal: new file") << false << "One\r\nTwo" << QByteArray("One\r\nTwo\r\n");
    QTest::newRow("nominal: empty text") << false << "" << QByteArray("\r\n");
    // The old file has 5000 bytes and the new one 3, so any old bytes left after the end would
    // show in the comparison.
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
    QCOMPARE(fileBytes(path), bytes);
    // Nothing but the file itself is left behind (no temporary file).
    QCOMPARE(filesIn(dir.path()), QStringList {QStringLiteral("script.txt")});
}

void TstWriteTextFile::failedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("cause");
    // The disk's own failures are the saving's (tst_savefilebytes); here, that their
    // reason comes through, and the text's own failure.
    QTest::newRow("robustness: disk full") << "full";
    QTest::newRow("robustness: character the encoding cannot hold") << "unencodable";
}

void TstWriteTextFile::failedSaveLeavesTheOldFile()
{
    QFETCH(QString, cause);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("old script\r\n");
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    // Writes the file that has to survive, so a failed save has something to lose.
    QVERIFY(writeBytes(path, old));

    // Far larger than the 4096 bytes allowed below, so the write cannot fit.
    QString text = QString(200000, u'n');
    QString error;
    if (cause == u"full") {
        tellora::test::FileSizeLimit limit(4096);
        // Checked first, because without a working limit the save would succeed and the test would
        // prove nothing.
        QVERIFY(limit.ok());
        error = tellora::WriteTextFile(path, text);
    } else {
        // Fails in the encoding and not on the disk, so this cause needs no size limit.
        text = QString(QChar(0xD800)); // a lone surrogate has no UTF-8 form
        error = tellora::WriteTextFile(path, text);
    }

    QVERIFY2(!error.isEmpty(), "a failed save must say why");
    // The row is called disk full, but a file size limit brings about the failure, so the system's
    // reason is EFBIG. The other cause is only required to give some reason.
    if (cause == u"full")
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    // Holds for both causes: the old script must not be emptied or cut short before the new text
    // is known to be written.
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(filesIn(dir.path()), QStringList {QStringLiteral("script.txt")});
}

QTEST_GUILESS_MAIN(TstWriteTextFile)
#include "tst_writetextfile.moc"
