// The guard that holds a document's page size back during an edit gives it back exactly,
// however the edit ends, and leaves the document alone when inactive.
#include "layout/freshlayout.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <stdexcept>

using namespace tellora;

class TestFreshLayout : public QObject {
    Q_OBJECT

private slots:
    void givesThePageSizeBack_data();
    void givesThePageSizeBack();
};

void TestFreshLayout::givesThePageSizeBack_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QSizeF>("pageSize");
    // A fractional width, as a box in twips gives it, must come back unrounded.
    QTest::newRow("active, edit ends") << true << false << QSizeF(412.5, -1);
    QTest::newRow("active, edit throws") << true << true << QSizeF(412.5, -1);
    QTest::newRow("active, tall page") << true << false << QSizeF(300, 1e9);
    QTest::newRow("active, no page size before") << true << false << QSizeF();
    QTest::newRow("inactive, edit ends") << false << false << QSizeF(412.5, -1);
    QTest::newRow("inactive, edit throws") << false << true << QSizeF(412.5, -1);
}

void TestFreshLayout::givesThePageSizeBack()
{
    QFETCH(bool, active);
    QFETCH(bool, throws);
    QFETCH(QSizeF, pageSize);
    QTextDocument document;
    document.setPlainText(QStringLiteral("first line\nsecond line"));
    document.setPageSize(pageSize);
    bool thrown = false;
    try {
        const FreshLayout fresh(document, active);
        // Active, Qt has no size to lay the edit out at; inactive, nothing changes.
        QCOMPARE(document.pageSize(), active ? QSizeF() : pageSize);
        QTextCursor(&document).insertText(QStringLiteral("more "));
        if (throws)
            throw std::runtime_error("edit failed");
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QCOMPARE(thrown, throws);
    QCOMPARE(document.pageSize(), pageSize);
    QVERIFY(document.toPlainText().startsWith(QStringLiteral("more first line")));
}

QTEST_MAIN(TestFreshLayout)
#include "tst_gui_freshlayout.moc"
