/*
 * Checks CMarkers, a list of shared marker records addressed by positions that start at 1. Add
 * appends, Remove closes the gap so that later records move up, and Item returns the stored record
 * itself. Each test fills a fresh collection, and textsOf turns it into a list of texts wherever
 * the order matters.
 */
#include "markers/cmarkers.h"

#include <QTest>

#include <stdexcept>

using tellora::CMarker;
using tellora::CMarkers;

namespace {

CMarkers::Record marker(qint32 start, qint32 length, const char *text)
{
    return std::make_shared<const CMarker>(CMarker {start, length, QString::fromLatin1(text)});
}

QStringList textsOf(const CMarkers &markers)
{
    QStringList texts;
    // Positions run from 1 to Count() inclusive; Item(0) would throw.
    for (qint32 i = 1; i <= markers.Count(); ++i)
        texts.append(markers.Item(i)->sText);
    return texts;
}

} // namespace

class TestCMarkers : public QObject {
    Q_OBJECT

private slots:
    void newCollectionIsEmpty();
    void positionsFollowAdditionsAndRemovals();
    void itemHandsOutTheStoredRecord();
    void clearRemovesEverything();
    void outOfRange_data();
    void outOfRange();
    void identicalMarkersAreBothKept();
};

void TestCMarkers::newCollectionIsEmpty()
{
    CMarkers markers;
    QCOMPARE(markers.Count(), 0);
    markers.Clear();
    QCOMPARE(markers.Count(), 0);
}

void TestCMarkers::positionsFollowAdditionsAndRemovals()
{
    CMarkers markers;
    markers.Add(marker(0, 1, "A"));
    markers.Add(marker(5, 2, "B"));
    markers.Add(marker(9, 3, "C"));
    QCOMPARE(textsOf(markers), (QStringList {"A", "B", "C"}));

    markers.Remove(1);
    QCOMPARE(markers.Count(), 2);
    QCOMPARE(textsOf(markers), (QStringList {"B", "C"}));

    markers.Add(marker(20, 1, "D"));
    QCOMPARE(textsOf(markers), (QStringList {"B", "C", "D"}));

    // The higher position goes first: after Remove(1) only two records would be left and Remove(3)
    // would throw.
    markers.Remove(3);
    markers.Remove(1);
    QCOMPARE(textsOf(markers), QStringList {"C"});
    // C still has its own start and length after moving from position 3 to 1, so a record travels
    // whole.
    QCOMPARE(markers.Item(1)->lStartFrom, 9);
    QCOMPARE(markers.Item(1)->lLength, 3);
}

void TestCMarkers::itemHandsOutTheStoredRecord()
{
    CMarkers markers;
    const CMarkers::Record a = marker(3, 4, "A");
    markers.Add(a);
    // Compares addresses, not contents: a copy with equal fields would fail here.
    QCOMPARE(markers.Item(1).get(), a.get());

    // A record removed from the collection stays valid for whoever still holds it.
    CMarkers::Record held = markers.Item(1);
    markers.Remove(1);
    QCOMPARE(held->sText, QStringLiteral("A"));
    QCOMPARE(held->lStartFrom, 3);
}

void TestCMarkers::clearRemovesEverything()
{
    CMarkers markers;
    for (int i = 0; i < 5; ++i)
        markers.Add(marker(i, 1, "x"));
    markers.Clear();
    QCOMPARE(markers.Count(), 0);
    markers.Add(marker(7, 1, "after"));
    QCOMPARE(markers.Count(), 1);
    QCOMPARE(markers.Item(1)->sText, QStringLiteral("after"));
}

void TestCMarkers::outOfRange_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("count + 1") << 3;
    // At INT_MIN, subtracting 1 to get a zero-based index would overflow, so a range test has to
    // come before it.
    QTest::newRow("lowest") << int(INT_MIN);
    QTest::newRow("highest") << int(INT_MAX);
}

void TestCMarkers::outOfRange()
{
    QFETCH(int, position);
    CMarkers markers;
    markers.Add(marker(0, 1, "A"));
    markers.Add(marker(1, 1, "B"));

    QVERIFY_THROWS_EXCEPTION(std::out_of_range, markers.Item(position));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, markers.Remove(position));
    // A Remove that throws must leave the collection as it was.
    QCOMPARE(textsOf(markers), (QStringList {"A", "B"}));
}

void TestCMarkers::identicalMarkersAreBothKept()
{
    CMarkers markers;
    markers.Add(marker(4, 2, "same"));
    markers.Add(marker(4, 2, "same"));
    QCOMPARE(markers.Count(), 2);
    // Equal fields do not merge records; the two stay separate objects.
    QVERIFY(markers.Item(1).get() != markers.Item(2).get());
}

QTEST_GUILESS_MAIN(TestCMarkers)
#include "tst_cmarkers.moc"
