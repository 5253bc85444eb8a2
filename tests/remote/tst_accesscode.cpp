/*
 * Checks the access code helpers and the file that keeps the code. The helper tests work on fixed
 * or generated codes in memory; the file tests hand loadOrCreateAccessCode a path inside a fresh
 * temporary folder, then look at the returned code, the error text and the permission bits on
 * disk. Tests whose names have a _data twin run once per row. Nothing is shared between tests, so
 * they depend on no order.
 */
#include "../files/filetesting.h"
#include "remote/accesscode.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tellora;

class TestAccessCode : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void generatedCodes();
    void fileIsCreatedPrivately();
    void fileIsReused();
    void unsafeOrDamagedFileIsReplaced_data();
    void unsafeOrDamagedFileIsReplaced();
    void unwritableFolderIsReported();

private:
    // Permission bits of a file, with the file type masked off: a regular file's 0100600 comes
    // back as 0600. Returns -1 when stat fails, which equals no real mode, so a missing file fails
    // the comparison.
    static int modeOf(const QString &path)
    {
        struct stat st { };
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 07777);
    }
};

void TestAccessCode::matches_data()
{
    QTest::addColumn<QByteArray>("presented");
    QTest::addColumn<bool>("match");

    QTest::newRow("nominal: the code itself") << QByteArray("ABCD1234EFGH5678") << true;
    QTest::newRow("nominal: grouped and in small letters") << QByteArray("abcd-1234 efgh-5678") << true;
    QTest::newRow("robustness: one character different") << QByteArray("ABCD1234EFGH5679") << false;
    QTest::newRow("robustness: a prefix") << QByteArray("ABCD1234EFGH567") << false;
    QTest::newRow("robustness: the code twice") << QByteArray("ABCD1234EFGH5678ABCD1234EFGH5678") << false;
    QTest::newRow("robustness: empty") << QByteArray() << false;
    // Nothing remains of this once the separators are dropped, so it must fare like the empty
    // code.
    QTest::newRow("robustness: only separators") << QByteArray("- - -") << false;
}

void TestAccessCode::matches()
{
    QFETCH(QByteArray, presented);
    QFETCH(bool, match);
    QCOMPARE(accesscode::matches("ABCD1234EFGH5678", presented), match);
    // No code set never lets anything in.
    QVERIFY(!accesscode::matches({}, presented));
}

void TestAccessCode::generatedCodes()
{
    // A fixed seed gives the same 100 codes on each run, so the check for duplicates cannot fail
    // by chance.
    QRandomGenerator random(42);
    QSet<QByteArray> seen;
    for (int i = 0; i < 100; ++i) {
        const QByteArray code = accesscode::generate(random);
        QCOMPARE(code.size(), accesscode::kGeneratedLength);
        QVERIFY(accesscode::isAcceptable(code));
        // Letters that read like digits are left out.
        for (char c : QByteArrayView("ILOU"))
            QVERIFY(!code.contains(c));
        seen.insert(code);
    }
    QCOMPARE(seen.size(), 100);
    // Ten characters do not divide by four: the last group is simply shorter, with no trailing
    // hyphen.
    QCOMPARE(accesscode::grouped("ABCDEFGHIJ"), QStringLiteral("ABCD-EFGH-IJ"));
    QVERIFY(accesscode::isAcceptable(accesscode::grouped(accesscode::generate(random)).toLatin1()));
    QVERIFY(!accesscode::isAcceptable("short"));
    // Long enough at 17 characters, so the slash is what gets it refused.
    QVERIFY(!accesscode::isAcceptable("ABCDEFGHIJKLMNOP/"));
}

void TestAccessCode::fileIsCreatedPrivately()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder "sub" does not exist yet: it has to be made along with the file.
    const QString path = dir.filePath(QStringLiteral("sub/remote-access-code"));
    QString error;
    const QByteArray code = loadOrCreateAccessCode(path, *QRandomGenerator::system(), &error);
    QVERIFY2(!code.isEmpty(), qPrintable(error));
    QCOMPARE(modeOf(path), 0600);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed(), code);
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files).size(), 1);
}

void TestAccessCode::fileIsReused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code"));
    QString error;
    const QByteArray first = loadOrCreateAccessCode(path, *QRandomGenerator::system(), &error);
    // A newly generated code would differ from the first, so equality shows that the file was read
    // back.
    const QByteArray second = loadOrCreateAccessCode(path, *QRandomGenerator::system(), &error);
    QVERIFY(!first.isEmpty());
    QCOMPARE(second, first);
}

void TestAccessCode::unsafeOrDamagedFileIsReplaced_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");

    // A 20-character code that would be accepted as it stands; in this row and the next the mode
    // alone is the reason to replace it.
    QTest::newRow("robustness: readable by the group") << QByteArray("ABCD1234EFGH5678ABCD") << 0640;
    QTest::newRow("robustness: readable by everyone") << QByteArray("ABCD1234EFGH5678ABCD") << 0644;
    QTest::newRow("robustness: too short a code") << QByteArray("ABC") << 0600;
    QTest::newRow("robustness: empty") << QByteArray() << 0600;
}

void TestAccessCode::unsafeOrDamagedFileIsReplaced()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code"));
    {
        // The inner block closes the file, and so flushes it, before its mode is changed and it is
        // loaded.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Set explicitly, since the mode of a newly made file depends on the umask.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    QString error;
    const QByteArray code = loadOrCreateAccessCode(path, *QRandomGenerator::system(), &error);
    QVERIFY2(!code.isEmpty(), qPrintable(error));
    // Compared in normalised form, so the old code cannot pass for a new one through a difference
    // in writing.
    QVERIFY(code != accesscode::normalise(content));
    QCOMPARE(modeOf(path), 0600);
}

void TestAccessCode::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QVERIFY(tellora::test::blockFolder(blocker, true));
    QString error;
    // The folder would have to be made where a file already is.
    QVERIFY(loadOrCreateAccessCode(blocker + QStringLiteral("/code"), *QRandomGenerator::system(), &error)
                .isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestAccessCode)
#include "tst_accesscode.moc"
