/*
 * Checks tellora::onlyPrints() with a table of argument lists: it must be true for help, version
 * and faulty command lines, and false where a script, a screen name, a token or a Qt option is
 * meant. Qt Test runs onlyPrints() once per row of onlyPrints_data(). Many rows turn on whether a
 * word is an option, the value of the option before it, or a file.
 */
#include "mainwindow/commandline.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void onlyPrints_data();
    void onlyPrints();
};

void TestCommandLine::onlyPrints_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("prints");

    QTest::newRow("nominal: a script") << QStringList {"script.txt"} << false;
    QTest::newRow("nominal: nothing") << QStringList {} << false;
    QTest::newRow("nominal: --help") << QStringList {"--help"} << true;
    QTest::newRow("nominal: -v after a file") << QStringList {"script.txt", "-v"} << true;
    QTest::newRow("nominal: --help-all") << QStringList {"--help-all"} << true;
    QTest::newRow("compact: -vh is version and help") << QStringList {"-vh"} << true;
    // --output takes the next word whatever it looks like, so -h is used up as its value and help
    // is not asked for.
    QTest::newRow("value: --output -h names a screen") << QStringList {"--output", "-h"} << false;
    QTest::newRow("value: --remote-token -v is a token")
        << QStringList {"--remote", "127.0.0.1:0", "--remote-token", "-v"} << false;
    QTest::newRow("files: -h after -- is a file") << QStringList {"--", "-h"} << false;
    QTest::newRow("qt: -geometry with its value and a script")
        << QStringList {"-geometry", "800x600", "script.txt"} << false;
    // offscreen is used up by -platform, which leaves --help as an option of its own.
    QTest::newRow("qt: -platform before --help") << QStringList {"-platform", "offscreen", "--help"} << true;
    QTest::newRow("qt: --style=Fusion and -reverse") << QStringList {"--style=Fusion", "-reverse"} << false;
    QTest::newRow("qt: -style takes -h as its value") << QStringList {"-style", "-h"} << false;
    QTest::newRow("qt: a token that looks like a Qt option stays the token")
        << QStringList {"--remote", "127.0.0.1:0", "--remote-token", "-reverse"} << false;
    QTest::newRow("qt: after -- a Qt option is a file") << QStringList {"--", "-reverse"} << false;
    QTest::newRow("mistake: unknown option is printed") << QStringList {"--no-such-option"} << true;
    QTest::newRow("mistake: --output without its value") << QStringList {"--output"} << true;
    QTest::newRow("mistake: two files") << QStringList {"a.txt", "b.txt"} << true;
}

void TestCommandLine::onlyPrints()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, prints);
    // The rows leave out the program name, so it is put at index 0, where a real argument list has
    // it.
    arguments.prepend(QStringLiteral("tellora"));
    QCOMPARE(tellora::onlyPrints(arguments), prints);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
