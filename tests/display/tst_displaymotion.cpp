#include "display/displaymotion.h"
#include "display/framestats.h"
#include "display/mirrormode.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <set>

using namespace tellora;

class TestDisplayMotion : public QObject {
    Q_OBJECT

private slots:
    void glide_data();
    void glide();
    void steadyRunIsEvenAndBehindTheEngine();
    void jumpShowsAtOnce();
    void wholePixelsKeepAnEvenPace_data();
    void wholePixelsKeepAnEvenPace();
    void statsLine_data();
    void statsLine();
    void statsIgnoreTheLocale();
    void mirrorNames_data();
    void mirrorNames();
    void mirrorKeyCyclesThroughEveryMode();
};

void TestDisplayMotion::glide_data()
{
    QTest::addColumn<double>("at");
    QTest::addColumn<float>("shown");
    // Steps at 0 and 20 ms moved the top 0 -> -53 -> -106; the glide covers the last one.
    QTest::newRow("at the step: the top before it") << 20.0 << -53.0f;
    QTest::newRow("a quarter of the way") << 25.0 << -66.25f;
    QTest::newRow("half way") << 30.0 << -79.5f;
    QTest::newRow("one interval later: the engine's top") << 40.0 << -106.0f;
    QTest::newRow("robustness: a late next step never runs ahead") << 55.0 << -106.0f;
    QTest::newRow("robustness: a time before the step") << 10.0 << -53.0f;
}

void TestDisplayMotion::glide()
{
    QFETCH(double, at);
    QFETCH(float, shown);
    DisplayMotion motion;
    motion.stepTaken(0, 0, -53);
    motion.stepTaken(20, -53, -106);
    QCOMPARE(motion.shownTop(at, -106), shown);
    QCOMPARE(motion.moving(at), at < 40.0);
}

// Engine steps every 20 ms, frames every 16.67 ms: each frame lies between the top
// before the latest step and the engine's top, and frames move by even amounts.
void TestDisplayMotion::steadyRunIsEvenAndBehindTheEngine()
{
    DisplayMotion motion;
    float engine = 0;
    double nextStep = 20;
    float previousShown = 0;
    float fromTop = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        const double at = frame * 1000.0 / 60;
        while (nextStep <= at) {
            fromTop = engine;
            engine -= 53;
            motion.stepTaken(nextStep, fromTop, engine);
            nextStep += 20;
        }
        const float shown = motion.shownTop(at, engine);
        QVERIFY2(shown >= engine && shown <= fromTop, qPrintable(QString::number(frame)));
        if (frame > 2) {
            // 53 twips per 20 ms is 44.17 twips per frame.
            QVERIFY2(qAbs(previousShown - shown - 44.1667f) < 0.01f, qPrintable(QString::number(frame)));
        }
        previousShown = shown;
    }
}

void TestDisplayMotion::jumpShowsAtOnce()
{
    DisplayMotion motion;
    motion.stepTaken(0, 0, -53);
    motion.stepTaken(20, -53, -106);
    // A key moved the script between steps: shown at once, no glide.
    QCOMPARE(motion.shownTop(25, -3000), -3000.0f);
    QVERIFY(!motion.moving(26));
    // The next step starts from the jump's place.
    motion.stepTaken(40, -3000, -3053);
    QCOMPARE(motion.shownTop(40, -3053), -3000.0f);
    QCOMPARE(motion.shownTop(50, -3053), -3026.5f);
    // Reset to the top while stopped.
    QCOMPARE(motion.shownTop(51, 0), 0.0f);
}

void TestDisplayMotion::wholePixelsKeepAnEvenPace_data()
{
    QTest::addColumn<double>("pace"); // device pixels a frame, the sign the direction
    QTest::addColumn<double>("wobble"); // how far the exact place strays, pixels
    QTest::addColumn<int>("lateEvery"); // a frame in so many whose glide waits (a late step)
    // Speed 16 at 60 Hz: 2.94 px a frame; rounding alone gives moves of 2, 3 and 4.
    QTest::newRow("speed 16 down, uneven steps") << -2.94 << 0.25 << 7;
    QTest::newRow("speed 16 up, uneven steps") << 2.94 << 0.25 << 7;
    QTest::newRow("even glide") << -2.94 << 0.0 << 0;
    QTest::newRow("whole pace") << -3.0 << 0.25 << 11;
    QTest::newRow("just over a pixel") << -1.3 << 0.25 << 9;
    QTest::newRow("fast") << 7.6 << 0.25 << 5;
}

// Moves of the pace rounded down or up only, within 1.5 px of the exact place, never past
// the engine (one step of 20 ms ahead of the exact place), never standing still.
void TestDisplayMotion::wholePixelsKeepAnEvenPace()
{
    QFETCH(double, pace);
    QFETCH(double, wobble);
    QFETCH(int, lateEvery);
    const int direction = pace > 0 ? 1 : -1;
    const double perFrame = std::abs(pace);
    const double stepPx = perFrame * 20 / (1000.0 / 60);
    quint32 seed = 12345;
    const auto unit = [&seed] { // -1..1, the same every run
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 23) - 1;
    };
    double last = 0, exact = 0;
    std::set<double> moves, roundedMoves;
    double lastRounded = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        const bool late = lateEvery > 0 && frame % lateEvery == 0;
        exact = frame * pace + wobble * unit() - (late ? direction * 0.4 : 0);
        const double engine = exact + direction * stepPx;
        const double shown = evenWholePixel(last, exact, perFrame, direction, engine);
        QCOMPARE(shown, std::floor(shown));
        QVERIFY2(std::abs(shown - exact) <= 1.5, qPrintable(QStringLiteral("frame %1").arg(frame)));
        QVERIFY((engine - shown) * direction >= -0.5);
        moves.insert(std::abs(shown - last));
        roundedMoves.insert(std::abs(std::round(exact) - lastRounded));
        last = shown;
        lastRounded = std::round(exact);
    }
    const std::set<double> even {std::floor(perFrame), std::ceil(perFrame)};
    for (double move : moves)
        QVERIFY2(even.count(move) == 1, qPrintable(QStringLiteral("a move of %1 px").arg(move)));
    // The fixture is uneven enough that rounding alone shows it (where it wobbles at all).
    if (wobble > 0 && std::floor(perFrame) != std::ceil(perFrame))
        QVERIFY(roundedMoves.size() > even.size());
}

void TestDisplayMotion::statsLine_data()
{
    QTest::addColumn<QList<double>>("positions"); // one frame every 16 ms
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("line");
    QTest::newRow("even motion") << QList<double> {0, 3, 6, 9, 12} << true
                                 << "frame-stats surface=operator frames=5 mean_px=3.00 sd_px=0.00 "
                                    "max_interval_ms=16.0 still=0 running=1";
    QTest::newRow("uneven motion, frames that stood still")
        << QList<double> {0, 2, 2, 6, 6} << true
        << "frame-stats surface=operator frames=5 mean_px=1.50 sd_px=1.66 max_interval_ms=16.0 still=2 "
           "running=1";
    QTest::newRow("backwards counts as motion")
        << QList<double> {10, 7, 4} << true
        << "frame-stats surface=operator frames=3 mean_px=3.00 sd_px=0.00 "
           "max_interval_ms=16.0 still=0 running=1";
    QTest::newRow("stopped: standing still is not a fault")
        << QList<double> {5, 5, 5} << false
        << "frame-stats surface=operator frames=3 mean_px=0.00 sd_px=0.00 max_interval_ms=16.0 still=0 "
           "running=0";
    QTest::newRow("a second without frames")
        << QList<double> {} << false
        << "frame-stats surface=operator frames=0 mean_px=0.00 sd_px=0.00 "
           "max_interval_ms=0.0 still=0 running=0";
}

void TestDisplayMotion::statsLine()
{
    QFETCH(QList<double>, positions);
    QFETCH(bool, running);
    QFETCH(QString, line);
    FrameStats stats(QStringLiteral("operator"));
    double at = 0;
    for (double px : positions) {
        stats.frame(at, px, running);
        at += 16;
    }
    QCOMPARE(stats.takeLine(running), line);
    // The next second starts afresh, measuring from the last frame shown.
    stats.frame(at + 4, positions.isEmpty() ? 0 : positions.last(), running);
    QVERIFY(stats.takeLine(running).contains(positions.isEmpty() ? "frames=1 mean_px=0.00"
                                                                 : "max_interval_ms=20.0"));
}

void TestDisplayMotion::statsIgnoreTheLocale()
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FrameStats stats(QStringLiteral("talent"));
    stats.frame(0, 0, true);
    stats.frame(16.7, 2.5, true);
    const QString line = stats.takeLine(true);
    QLocale::setDefault(saved);
    QCOMPARE(line,
             QStringLiteral("frame-stats surface=talent frames=2 mean_px=2.50 sd_px=0.00 "
                            "max_interval_ms=16.7 still=0 running=1"));
}

void TestDisplayMotion::mirrorNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << "none" << int(MirrorMode::None);
    QTest::newRow("horizontal") << "horizontal" << int(MirrorMode::Horizontal);
    QTest::newRow("vertical") << "vertical" << int(MirrorMode::Vertical);
    QTest::newRow("both") << "both" << int(MirrorMode::Both);
    QTest::newRow("robustness: edited by hand") << " Vertical " << int(MirrorMode::Vertical);
    QTest::newRow("robustness: unknown word") << "sideways" << int(MirrorMode::None);
    QTest::newRow("robustness: never written") << "" << int(MirrorMode::None);
}

void TestDisplayMotion::mirrorNames()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QCOMPARE(int(mirrorModeFromName(name)), mode);
    QCOMPARE(mirrorModeFromName(mirrorModeName(MirrorMode(mode))), MirrorMode(mode));
}

void TestDisplayMotion::mirrorKeyCyclesThroughEveryMode()
{
    MirrorMode mode = MirrorMode::None;
    QList<MirrorMode> seen;
    for (int i = 0; i < 4; ++i) {
        mode = nextMirrorMode(mode);
        seen << mode;
    }
    QCOMPARE(seen,
             (QList<MirrorMode> {MirrorMode::Horizontal, MirrorMode::Vertical, MirrorMode::Both,
                                 MirrorMode::None}));
    QVERIFY(flipsHorizontally(MirrorMode::Both) && flipsVertically(MirrorMode::Both));
    QVERIFY(!flipsVertically(MirrorMode::Horizontal) && !flipsHorizontally(MirrorMode::Vertical));
}

QTEST_GUILESS_MAIN(TestDisplayMotion)
#include "tst_displaymotion.moc"
