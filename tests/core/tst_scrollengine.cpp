/*
 * Checks how the engine moves the document, both for single Scroll calls and for a run driven by
 * Tick. StartPrompter notes the clock and turns the view's tick on; each Tick then takes a smooth
 * step only if 20 ms have passed since the last one, but refreshes the readouts either way. A step
 * is 3 x speed + 5 twips, and its end is limited to the range from 0 to -R, where R is document
 * height less viewport height. The tests drive time by hand: set the clock, then call Tick.
 */
#include "core/scrollengine.h"
#include "fakeprompter.h"

#include <QTest>

using tellora::ScrollEngine;

class TestScrollEngine : public QObject {
    Q_OBJECT

private slots:
    void scroll_data();
    void scroll();
    void smoothMovesOneTwipPerAssignment();
    void runningFarDownStillMoves_data();
    void runningFarDownStillMoves();
    void tickThrottle_data();
    void tickThrottle();
    void tickUsesDirectionAndSpeedOfTheMoment();
    void startAndStop();
    void startWhileRunningRestartsTheWait();
    void runningIntoTheEndKeepsRunning();
    void staticDocumentIgnoresTicks();
};

void TestScrollEngine::scroll_data()
{
    QTest::addColumn<float>("D");
    QTest::addColumn<float>("T");
    QTest::addColumn<int>("iDir");
    QTest::addColumn<int>("lVal");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<float>("expectedTop");
    QTest::addColumn<bool>("refreshed");

    // H = 6000 throughout; D = 16000 gives R = 10000.
    QTest::newRow("nominal: jump forward one step") << 16000.f << 0.f << 1 << 1 << false << -8.f << true;
    QTest::newRow("nominal: smooth forward at speed 16")
        << 16000.f << -100.f << 1 << 16 << true << -153.f << true;
    // 3 x 200 + 5 = 605 twips toward the start: -5000 + 605 = -4395.
    QTest::newRow("nominal: jump backward") << 16000.f << -5000.f << -1 << 200 << false << -4395.f << true;
    QTest::newRow("limit: forward S = R-3 moves 3")
        << 16000.f << -9997.f << 1 << 1 << true << -10000.f << true;
    // A move of nothing still refreshes the readouts; only a document that cannot scroll skips
    // them.
    QTest::newRow("limit: forward at the end moves nothing")
        << 16000.f << -10000.f << 1 << 1 << true << -10000.f << true;
    QTest::newRow("limit: huge forward jump stops at -R")
        << 16000.f << 0.f << 1 << 10000000 << false << -10000.f << true;
    QTest::newRow("limit: huge backward jump stops at 0")
        << 16000.f << -5000.f << -1 << 10000000 << false << 0.f << true;
    // Taller than the largest step (3 x 10000000 + 5 twips): End and Home still arrive.
    QTest::newRow("tall script: huge forward jump reaches -R")
        << 2e8f << 0.f << 1 << 10000000 << false << -199994000.f << true;
    QTest::newRow("tall script: huge backward jump reaches 0")
        << 2e8f << -1.5e8f << -1 << 10000000 << false << 0.f << true;
    // The step is 3005 twips, ending at -149996995. Floats of this size are 16 apart, so the view
    // receives the nearest one, -149996992.
    QTest::newRow("tall script: a page jump keeps its length")
        << 2e8f << -1.5e8f << -1 << 1000 << false << -149996992.f << true;
    QTest::newRow("limit: backward 605 with S = 300 ends at 0")
        << 16000.f << -300.f << -1 << 200 << false << 0.f << true;
    QTest::newRow("limit: backward at the start, smooth") << 16000.f << 0.f << -1 << 1 << true << 0.f << true;
    QTest::newRow("limit: backward at the start, jump") << 16000.f << 0.f << -1 << 1 << false << 0.f << true;
    // Only 2.5 twips remain and the step is cut to 2 whole ones, so the top ends at -0.5 and not
    // at 0.
    QTest::newRow("limit: fractional S rounds the last step")
        << 16000.f << -2.5f << -1 << 1 << false << -0.5f << true;
    // With R = 6000 the top lies 600 twips past the end. A forward jump sets it to -R, which here
    // moves the text back; the smooth move in the next row has no twips to take and leaves it
    // alone.
    QTest::newRow("beyond range: forward jump returns to -R")
        << 12000.f << -6600.f << 1 << 1 << false << -6000.f << true;
    QTest::newRow("beyond range: smooth forward moves nothing")
        << 12000.f << -6600.f << 1 << 1 << true << -6600.f << true;
    QTest::newRow("beyond range: smooth backward steps")
        << 12000.f << -6600.f << -1 << 1 << true << -6592.f << true;
    QTest::newRow("direction 0 moves nothing, jump")
        << 16000.f << -500.f << 0 << 1 << false << -500.f << true;
    QTest::newRow("direction 0 moves nothing, smooth")
        << 16000.f << -500.f << 0 << 1 << true << -500.f << true;
    // The direction multiplies the step, 2 x 8 = 16 twips, and the limits apply to 1 and -1 only,
    // so the top passes -R.
    QTest::newRow("direction 2 has no limit") << 16000.f << -9997.f << 2 << 1 << false << -10013.f << true;
    QTest::newRow("static document, jump") << 6000.f << 0.f << 1 << 200 << false << 0.f << false;
    QTest::newRow("static document, smooth") << 6000.f << -20.f << -1 << 1 << true << -20.f << false;
}

void TestScrollEngine::scroll()
{
    QFETCH(float, D);
    QFETCH(float, T);
    QFETCH(int, iDir);
    QFETCH(int, lVal);
    QFETCH(bool, smooth);
    QFETCH(float, expectedTop);
    QFETCH(bool, refreshed);

    FakePrompterView view;
    FakeClock clock;
    view.D = D;
    view.T = T;
    // A value that none of the estimates in these rows would leave by chance, so a skipped refresh
    // shows as an unchanged tag.
    view.tag = QStringLiteral("77");
    ScrollEngine engine(view, clock);

    // What a caller is told of the move beforehand is where it lands (the main window
    // decides by it whether a long script's layout must be finished first).
    const ScrollEngine::Landing landing = engine.landing(qint16(iDir), lVal, smooth);
    engine.Scroll(qint16(iDir), lVal, smooth);

    QCOMPARE(view.T, expectedTop);
    if (refreshed)
        QCOMPARE(float(landing.top), expectedTop);
    // The end of the range (the height's) stops a forward move there; a document no
    // taller than the view is held where it is by its height alone.
    QCOMPARE(landing.atEnd, D == 6000 || (iDir == 1 && expectedTop <= 6000 - D));
    QCOMPARE(!view.progressValues.isEmpty(), refreshed);
    if (!refreshed) {
        QVERIFY(view.topAssignments.isEmpty());
        QCOMPARE(view.tag, QStringLiteral("77"));
        QCOMPARE(view.captionRepaints, 0);
    }
    // A single Scroll must not start a run.
    QVERIFY(!engine.running());
}

void TestScrollEngine::smoothMovesOneTwipPerAssignment()
{
    FakePrompterView view;
    FakeClock clock;
    view.T = -40;
    ScrollEngine engine(view, clock);

    engine.Scroll(1, 2, true); // 11 twips
    // A step at speed 2 is 3 x 2 + 5 = 11 twips, so the top passes through -41, -42 and on to -51,
    // one assignment each.
    QCOMPARE(view.topAssignments.size(), 11);
    for (int i = 0; i < view.topAssignments.size(); ++i)
        QCOMPARE(view.topAssignments.at(i), -41.f - float(i));

    view.topAssignments.clear();
    engine.Scroll(1, 2, false);
    // The same 11 twips as a jump are one assignment, from -51 straight to -62.
    QCOMPARE(view.topAssignments, QList<float> {-62.f});
}

void TestScrollEngine::runningFarDownStillMoves_data()
{
    QTest::addColumn<float>("T");
    QTest::addColumn<bool>("up");

    // A float cannot step by one twip from these tops: 2^24 twips is about 1.1 M pixels.
    QTest::newRow("forward past 2^24 twips") << -20000000.f << true;
    QTest::newRow("forward past 2^25 twips") << -40000000.f << true;
    QTest::newRow("backward past 2^25 twips") << -40000000.f << false;
}

void TestScrollEngine::runningFarDownStillMoves()
{
    QFETCH(float, T);
    QFETCH(bool, up);

    FakePrompterView view;
    FakeClock clock;
    view.D = 1e8f;
    view.T = T;
    view.up = up;
    ScrollEngine engine(view, clock);
    engine.StartPrompter();
    // Three seconds at speed 1: 150 steps of 8 twips.
    for (int step = 1; step <= 150; ++step) {
        clock.ms = quint32(step) * 20;
        engine.Tick();
    }
    // 150 x 8 = 1200 twips exactly: no step may be lost or doubled by rounding.
    QCOMPARE(view.T, T + (up ? -1200.f : 1200.f));

    // Moved by someone else (a marker jump), the engine goes on from there.
    view.T = -50000000.f;
    clock.ms += 20;
    engine.Tick();
    QCOMPARE(view.T, up ? -50000008.f : -49999992.f);
}

void TestScrollEngine::tickThrottle_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<int>("events");
    QTest::addColumn<QList<int>>("stepEvents"); // 1-based events that take a step

    // 19 ms is too short, so the first step waits for the second event at 38 ms. The wait then
    // restarts there, and the third event comes only 19 ms later.
    QTest::newRow("19 ms then 38 ms") << 1000u << 19u << 3 << QList<int> {2};
    QTest::newRow("20 ms: every event") << 1000u << 20u << 3 << QList<int> {1, 2, 3};
    QTest::newRow("1 ms events: a step every 20 ms") << 1000u << 1u << 61 << QList<int> {20, 40, 60};
    // Steps fall at 32, 64, 96 and 128 ms. The 12 ms beyond the limit are not carried over,
    // otherwise some steps would follow after a single event.
    QTest::newRow("16 ms events: every second event") << 1000u << 16u << 8 << QList<int> {2, 4, 6, 8};
    QTest::newRow("wrap: 1 ms across 2^31") << 0x7FFFFFF6u << 1u << 61 << QList<int> {20, 40, 60};
    QTest::newRow("wrap: 16 ms across 2^31") << 0x7FFFFFF0u << 16u << 8 << QList<int> {2, 4, 6, 8};
    // The counter passes 0 after 10 ms and reads 10 at the twentieth event. Unsigned subtraction
    // still gives 10 - 0xFFFFFFF6 = 20, while comparing the raw values would stall the run.
    QTest::newRow("wrap: 1 ms across 2^32") << 0xFFFFFFF6u << 1u << 61 << QList<int> {20, 40, 60};
    QTest::newRow("wrap: 16 ms across 2^32") << 0xFFFFFFF0u << 16u << 8 << QList<int> {2, 4, 6, 8};
}

void TestScrollEngine::tickThrottle()
{
    QFETCH(quint32, start);
    QFETCH(quint32, interval);
    QFETCH(int, events);
    QFETCH(QList<int>, stepEvents);

    FakePrompterView view;
    FakeClock clock;
    clock.ms = start;
    ScrollEngine engine(view, clock);
    engine.StartPrompter();

    QList<int> stepped;
    for (int event = 1; event <= events; ++event) {
        clock.ms = start + quint32(event) * interval; // wraps like the platform's counter
        const float before = view.T;
        const qsizetype refreshes = view.progressValues.size();
        engine.Tick();
        QCOMPARE(view.progressValues.size(), refreshes + 1); // every event refreshes
        if (view.T != before) {
            QCOMPARE(view.T, before - 8.f); // 3 x 1 + 5 twips
            // The time of the step itself becomes the new reference; events without a step must
            // leave it alone.
            QCOMPARE(engine.lastTick(), clock.ms);
            stepped.append(event);
        }
    }
    QCOMPARE(stepped, stepEvents);
}

void TestScrollEngine::tickUsesDirectionAndSpeedOfTheMoment()
{
    FakePrompterView view;
    FakeClock clock;
    view.T = -1000;
    ScrollEngine engine(view, clock);
    engine.StartPrompter();

    view.speedValue = 16;
    clock.ms = 20;
    engine.Tick();
    // Speed 16 moves 53 twips forward from -1000, although the run was started at speed 1.
    QCOMPARE(view.T, -1053.f);

    view.up = false;
    view.speedValue = 2;
    clock.ms = 40;
    engine.Tick();
    // The next tick already runs backward with 3 x 2 + 5 = 11 twips: -1053 + 11 = -1042.
    QCOMPARE(view.T, -1042.f);
}

void TestScrollEngine::startAndStop()
{
    FakePrompterView view;
    FakeClock clock;
    clock.ms = 4242;
    view.T = -10;
    ScrollEngine engine(view, clock);

    engine.StartPrompter();
    QVERIFY(engine.running());
    QVERIFY(view.tickEnabled);
    // Starting counts as the last step, so the first real one comes a full 20 ms later.
    QCOMPARE(engine.lastTick(), 4242u);

    engine.StopPrompter();
    QVERIFY(!engine.running());
    QVERIFY(!view.tickEnabled);

    // Neither moves the document nor refreshes the readouts.
    QVERIFY(view.topAssignments.isEmpty());
    QVERIFY(view.progressValues.isEmpty());
}

void TestScrollEngine::startWhileRunningRestartsTheWait()
{
    FakePrompterView view;
    FakeClock clock;
    ScrollEngine engine(view, clock);
    engine.StartPrompter();

    clock.ms = 15;
    engine.Tick();
    engine.StartPrompter(); // the wait starts again at 15
    QVERIFY(engine.running());
    clock.ms = 34;
    engine.Tick();
    // 34 ms have passed since the first start but only 19 since the second, so nothing moves yet;
    // at 35 the 20 ms are complete.
    QCOMPARE(view.T, 0.f);
    clock.ms = 35;
    engine.Tick();
    QCOMPARE(view.T, -8.f);
}

void TestScrollEngine::runningIntoTheEndKeepsRunning()
{
    FakePrompterView view;
    FakeClock clock;
    view.T = -9997; // S = R - 3
    ScrollEngine engine(view, clock);
    engine.StartPrompter();

    for (quint32 t = 20; t <= 200; t += 20) {
        clock.ms = t;
        engine.Tick();
    }
    QCOMPARE(view.T, -10000.f);
    // The first tick uses up the 3 twips left, one assignment each. The nine later ticks assign
    // nothing, and reaching the end does not stop the run.
    QCOMPARE(view.topAssignments.size(), 3);
    QVERIFY(engine.running());
    QVERIFY(view.tickEnabled);
}

void TestScrollEngine::staticDocumentIgnoresTicks()
{
    FakePrompterView view;
    FakeClock clock;
    view.D = view.H;
    ScrollEngine engine(view, clock);
    engine.StartPrompter();
    // 60 ms would be enough for three steps in a document that scrolls.
    for (quint32 t = 1; t <= 60; ++t) {
        clock.ms = t;
        engine.Tick();
    }
    QVERIFY(view.topAssignments.isEmpty());
    QVERIFY(view.progressValues.isEmpty());
    QCOMPARE(view.captionRepaints, 0);
    // A single smooth refresh would have filled the empty tag, so this also shows that the
    // readouts were skipped.
    QVERIFY(view.tag.isEmpty());
}

QTEST_GUILESS_MAIN(TestScrollEngine)
#include "tst_scrollengine.moc"
