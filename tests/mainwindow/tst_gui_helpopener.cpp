#include "mainwindow/helppage.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tellora;

// The desktop's opener is judged by its real exit status: a browser-less desktop whose
// xdg-open fails, or one without xdg-open at all, counts as not opened.
class TestHelpOpener : public QObject {
    Q_OBJECT

private slots:
    void exitStatusCounts_data();
    void exitStatusCounts();
};

void TestHelpOpener::exitStatusCounts_data()
{
    QTest::addColumn<QByteArray>("script"); // the fake xdg-open; empty: none on the PATH
    QTest::addColumn<bool>("opened");
    QTest::newRow("nominal: opened") << QByteArray("#!/bin/sh\nexit 0\n") << true;
    QTest::newRow("robustness: no browser (exit 3)") << QByteArray("#!/bin/sh\nexit 3\n") << false;
    QTest::newRow("robustness: killed") << QByteArray("#!/bin/sh\nkill -9 $$\n") << false;
    QTest::newRow("robustness: no xdg-open") << QByteArray() << false;
}

void TestHelpOpener::exitStatusCounts()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, opened);
    QTemporaryDir bin;
    if (!script.isEmpty()) {
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(script);
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());

    QObject context;
    std::optional<bool> answer;
    const QUrl page = QUrl::fromLocalFile(bin.filePath(QStringLiteral("index.html")));
    defaultHelpOpener()(page, &context, [&](bool ok) { answer = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
    qputenv("PATH", path);
    QCOMPARE(*answer, opened);
}

QTEST_GUILESS_MAIN(TestHelpOpener)
#include "tst_gui_helpopener.moc"
