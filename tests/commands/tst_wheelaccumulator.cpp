/*
 * Checks how wheel deltas add up to whole notches of 120. Each row feeds a series of deltas into a
 * new accumulator, then compares the notches returned by every call and the remainder left at the
 * end.
 */
#include "commands/wheelaccumulator.h"

#include <QList>
#include <QTest>

using namespace tellora;

class TestWheelAccumulator : public QObject {
    Q_OBJECT

private slots:
    void notches_data();
    void notches();
};

void TestWheelAccumulator::notches_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<int>>("expected"); // notches returned by each add
    QTest::addColumn<int>("pending");

    QTest::newRow("one notch away") << QList<int> {120} << QList<int> {1} << 0;
    QTest::newRow("one notch toward") << QList<int> {-120} << QList<int> {-1} << 0;
    QTest::newRow("two notches in one event") << QList<int> {240} << QList<int> {2} << 0;
    QTest::newRow("eight small deltas make one notch")
        << QList<int> {15, 15, 15, 15, 15, 15, 15, 15} << QList<int> {0, 0, 0, 0, 0, 0, 0, 1} << 0;
    // 100 gives no notch; 200 gives one and leaves 80; 180 gives one and leaves 60.
    QTest::newRow("remainder carries over") << QList<int> {100, 100, 100} << QList<int> {0, 1, 1} << 60;
    // The first -60 discards the stored 60 instead of cancelling it to 0, so the second one
    // reaches -120.
    QTest::newRow("reversal drops the old direction")
        << QList<int> {60, -60, -60} << QList<int> {0, 0, -1} << 0;
    QTest::newRow("reversal after a notch keeps the new remainder")
        << QList<int> {150, -40} << QList<int> {1, 0} << -40;
    QTest::newRow("zero delta changes nothing") << QList<int> {50, 0, 70} << QList<int> {0, 0, 1} << 0;
    // The first delta leaves 80. Adding it to the second gives 2147483680, beyond a 32-bit int, so
    // the sum needs a wider type.
    QTest::newRow("robustness: extreme deltas do not overflow")
        << QList<int> {2147483600, 2147483600} << QList<int> {17895696, 17895697} << 40;
}

void TestWheelAccumulator::notches()
{
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, expected);
    QFETCH(int, pending);

    WheelAccumulator accumulator;
    QList<int> actual;
    for (int delta : deltas)
        actual.append(accumulator.add(delta));
    QCOMPARE(actual, expected);
    QCOMPARE(accumulator.pending(), pending);
}

QTEST_GUILESS_MAIN(TestWheelAccumulator)
#include "tst_wheelaccumulator.moc"
