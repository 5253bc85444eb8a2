/*
 * Feeds argument lists to onlyPrints as a C-style argc and argv and compares its yes or no with a
 * table. Help and version options count even after a file name, until a lone -- turns the rest
 * into file names.
 */
#include "mainwindow/startup.h"

#include <QTest>

#include <vector>

// Which command lines are answered without a display.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void onlyPrints_data();
    void onlyPrints();
};

void TestStartup::onlyPrints_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("prints");
    QTest::newRow("nominal: --help") << QStringList {"--help"} << true;
    QTest::newRow("nominal: -h") << QStringList {"-h"} << true;
    QTest::newRow("nominal: --version") << QStringList {"--version"} << true;
    QTest::newRow("nominal: -v with a file") << QStringList {"speech.txt", "-v"} << true;
    QTest::newRow("nominal: --help-all") << QStringList {"--help-all"} << true;
    QTest::newRow("nominal: a script") << QStringList {"speech.txt"} << false;
    QTest::newRow("nominal: nothing") << QStringList {} << false;
    QTest::newRow("nominal: another option") << QStringList {"--frame-stats"} << false;
    QTest::newRow("edge: a file named --help after --") << QStringList {"--", "--help"} << false;
}

void TestStartup::onlyPrints()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, prints);
    // Owns the text that argv points into, so it must outlive the call. The program name comes
    // first, which makes argc 1 for the empty row.
    std::vector<QByteArray> bytes {QByteArray("tellora")};
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    // The array gets no null at its end, so argc alone marks where to stop.
    std::vector<const char *> argv;
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());
    QCOMPARE(tellora::onlyPrints(int(argv.size()), argv.data()), prints);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
