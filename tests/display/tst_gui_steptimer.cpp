/*
 * Checks when scroll steps fall due by moving a fake clock by hand and calling tick() directly, so
 * no result depends on real time. Each test starts the engine, enables the timer, advances the
 * clock and ticks once. The outcome is read from the view's T, the stepTaken signal and the state
 * of the QTimer found under the window object.
 */
#include "../core/fakeprompter.h"
#include "core/scrollengine.h"
#include "display/steptimer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tellora;

class TestStepTimer : public QObject {
    Q_OBJECT

private slots:
    void dueAtTheNextMark_data();
    void dueAtTheNextMark();
    void stoppedIsIdle();
};

void TestStepTimer::dueAtTheNextMark_data()
{
    QTest::addColumn<quint32>("tickAt"); // ms after the start
    QTest::addColumn<bool>("stepped");
    QTest::addColumn<int>("dueIn"); // ms until the timer fires again
    QTest::newRow("a frame between steps: due at the mark") << 5u << false << 15;
    QTest::newRow("just before the mark: a millisecond more") << 19u << false << 1;
    QTest::newRow("at the mark: a step, due 20 ms on") << 20u << true << 20;
    // The next mark counts from the late step, not from the missed one: ticking at 1027 makes it
    // 1047, so 20 ms remain rather than 13.
    QTest::newRow("late: a step, due 20 ms after it") << 27u << true << 20;
}

void TestStepTimer::dueAtTheNextMark()
{
    QFETCH(quint32, tickAt);
    QFETCH(bool, stepped);
    QFETCH(int, dueIn);
    FakePrompterView view;
    view.speedValue = 16;
    FakeClock clock;
    clock.ms = 1000;
    ScrollEngine engine(view, clock);
    QObject window;
    StepTimer timer(
        engine, clock, nullptr, [&view] { return view.T; }, &window);
    auto *timTick = window.findChild<QTimer *>(QStringLiteral("timTick"), Qt::FindDirectChildrenOnly);
    QVERIFY(timTick);
    // Attached before the start, so a step emitted by starting or enabling would also be counted.
    QSignalSpy steps(&timer, &StepTimer::stepTaken);

    engine.StartPrompter();
    timer.setEnabled(true);
    QVERIFY(timTick->isActive());
    clock.ms += tickAt;
    timer.tick();
    QCOMPARE(steps.size(), stepped ? 1 : 0);
    if (stepped) {
        QCOMPARE(steps.at(0).at(0).toDouble(), double(clock.ms)); // its mark on the engine's clock
        QCOMPARE(steps.at(0).at(1).toFloat(), 0.0f);
        // The same distance for ticks at 20 and 27 ms: lateness does not lengthen a step.
        QCOMPARE(steps.at(0).at(2).toFloat(), -53.0f);
    }
    QVERIFY(timTick->isActive());
    // interval() is the period set, not the time remaining, so a slow machine cannot change it.
    QCOMPARE(timTick->interval(), dueIn);
}

void TestStepTimer::stoppedIsIdle()
{
    FakePrompterView view;
    FakeClock clock;
    ScrollEngine engine(view, clock);
    QObject window;
    StepTimer timer(
        engine, clock, nullptr, [&view] { return view.T; }, &window);
    auto *timTick = window.findChild<QTimer *>(QStringLiteral("timTick"));
    engine.StartPrompter();
    timer.setEnabled(true);
    engine.StopPrompter();
    timer.setEnabled(false);
    // Two full 20 ms intervals, enough for a running engine to step.
    clock.ms += 40;
    timer.tick(); // a frame after the stop: nothing moves, nothing is due
    QVERIFY(!timTick->isActive());
    QCOMPARE(view.T, 0.0f);
}

QTEST_MAIN(TestStepTimer)
#include "tst_gui_steptimer.moc"
