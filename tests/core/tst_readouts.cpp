/*
 * Checks the time text and the refresh of progress, remaining time and caption, using the
 * simulated view. UpdateProgress reads heights, top, speed and direction from the view, then
 * writes the percentage, the tag and sometimes the caption back. The tag carries state from one
 * refresh to the next: it holds the estimate, in seconds, that a smooth run must get below before
 * the caption changes. A refresh that is not smooth ignores that rule and shows its estimate at
 * once.
 */
#include "core/readouts.h"
#include "fakeprompter.h"

#include <QTest>

using tellora::FormatTime;
using tellora::UpdateProgress;

class TestReadouts : public QObject {
    Q_OBJECT

private slots:
    void formatTime_data();
    void formatTime();
    void updateProgress_data();
    void updateProgress();
    void smoothRunNeverRaisesTheLabel();
    void speedChangeKeepsTheLabelUntilTheNewEstimateDrops();
};

void TestReadouts::formatTime_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0:00";
    QTest::newRow("one digit seconds") << 9 << "0:09";
    QTest::newRow("59") << 59 << "0:59";
    QTest::newRow("60") << 60 << "1:00";
    QTest::newRow("75") << 75 << "1:15";
    QTest::newRow("119") << 119 << "1:59";
    QTest::newRow("3599") << 3599 << "59:59";
    QTest::newRow("no hours part") << 3600 << "60:00";
    // 2147483647 is 35791394 x 60 + 7, so the minutes grow without limit and the seconds keep two
    // digits.
    QTest::newRow("largest") << 2147483647 << "35791394:07";
    QTest::newRow("robustness: negative shows zero") << -5 << "0:00";
}

void TestReadouts::formatTime()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatTime(seconds), text);
}

void TestReadouts::updateProgress_data()
{
    QTest::addColumn<float>("D");
    QTest::addColumn<float>("S");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<QString>("tagBefore");
    QTest::addColumn<float>("progress"); // -1: not refreshed
    QTest::addColumn<QString>("tagAfter");
    QTest::addColumn<QString>("caption");

    // H = 6000; D = 16000 gives R = 10000. The caption starts as "00:00".
    QTest::newRow("nominal: start, forward") << 16000.f << 0.f << 1 << true << false << "0" << 0.f << "25"
                                             << "0:25";
    // 5000 twips are left, and a step at speed 1 is 3 x 1 + 5 = 8 twips: 625 steps of 20 ms make
    // 12.5 s. Halves go to the even second, so this gives 12 while the 13.5 s of the next row give
    // 14.
    QTest::newRow("nominal: half way, 12.5 s rounds to 12")
        << 16000.f << 5000.f << 1 << true << false << "0" << 50.f << "12"
        << "0:12";
    QTest::newRow("nominal: 13.5 s rounds to 14")
        << 16000.f << 4600.f << 1 << true << false << "0" << 46.f << "14"
        << "0:14";
    QTest::newRow("nominal: backward half way")
        << 16000.f << 5000.f << 1 << false << false << "0" << 50.f << "12"
        << "0:12";
    // Backward, the distance left is S itself, not R - S: 2000 / 8 = 250 steps, 5 s.
    QTest::newRow("nominal: backward from 2000")
        << 16000.f << 2000.f << 1 << false << false << "0" << 20.f << "5"
        << "0:05";
    QTest::newRow("nominal: end of the script")
        << 16000.f << 10000.f << 1 << true << false << "0" << 100.f << "0"
        << "0:00";
    // A step is 3 x 16 + 5 = 53 twips, so 10000 twips take 189 steps, 3.78 s, shown as 4.
    QTest::newRow("nominal: speed 16") << 16000.f << 0.f << 16 << true << false << "0" << 0.f << "4"
                                       << "0:04";
    // An empty or zero tag means there is no reference yet. The estimate is stored as the
    // reference and the caption waits for a lower one.
    QTest::newRow("smooth: empty tag is set afresh, label kept")
        << 16000.f << 0.f << 1 << true << true << "" << 0.f << "25"
        << "00:00";
    QTest::newRow("smooth: zero tag is set afresh, label kept")
        << 16000.f << 0.f << 1 << true << true << "0" << 0.f << "25"
        << "00:00";
    QTest::newRow("smooth: lower estimate is shown")
        << 16000.f << 0.f << 1 << true << true << "30" << 0.f << "25"
        << "0:25";
    QTest::newRow("smooth: equal estimate is not")
        << 16000.f << 0.f << 1 << true << true << "25" << 0.f << "25"
        << "00:00";
    // The tag keeps 20 too, so a later estimate has to fall below 20 and not below the rejected
    // 25.
    QTest::newRow("smooth: higher estimate is not")
        << 16000.f << 0.f << 1 << true << true << "20" << 0.f << "20"
        << "00:00";
    QTest::newRow("jump: higher estimate is shown")
        << 16000.f << 0.f << 1 << true << false << "20" << 0.f << "25"
        << "0:25";
    QTest::newRow("beyond range: forward clamps")
        << 12000.f << 12000.f << 1 << true << false << "0" << 100.f << "0"
        << "0:00";
    // Only the percentage is clamped to R = 6000. The time is counted from the real S: 12000 / 8 =
    // 1500 steps, 30 s.
    QTest::newRow("beyond range: backward counts to the start")
        << 12000.f << 12000.f << 1 << false << false << "0" << 100.f << "30"
        << "0:30";
    // R is 0, so there is no percentage to work out; progress, tag and caption are all left as
    // they were.
    QTest::newRow("static document: nothing") << 6000.f << 0.f << 1 << true << false << "7" << -1.f << "7"
                                              << "00:00";
}

void TestReadouts::updateProgress()
{
    QFETCH(float, D);
    QFETCH(float, S);
    QFETCH(int, speed);
    QFETCH(bool, up);
    QFETCH(bool, smooth);
    QFETCH(QString, tagBefore);
    QFETCH(float, progress);
    QFETCH(QString, tagAfter);
    QFETCH(QString, caption);

    FakePrompterView view;
    view.D = D;
    // The view holds the document's top, which is the scrolled distance S with its sign reversed.
    view.T = -S;
    view.speedValue = speed;
    view.up = up;
    view.tag = tagBefore;

    UpdateProgress(view, smooth);

    if (progress < 0)
        QVERIFY(view.progressValues.isEmpty());
    else
        QCOMPARE(view.progressValues, QList<float> {progress});
    QCOMPARE(view.tag, tagAfter);
    QCOMPARE(view.caption, caption);
    // A row that expects "00:00" means the caption was not written at all, since a written zero
    // would read "0:00".
    QCOMPARE(view.captionRepaints, caption == QStringLiteral("00:00") ? 0 : 1);
    // A refresh only reports the position; it must not scroll.
    QVERIFY(view.topAssignments.isEmpty());
}

void TestReadouts::smoothRunNeverRaisesTheLabel()
{
    FakePrompterView view;
    view.T = -5000;
    view.tag = QStringLiteral("0");
    // This jump shows 12 and also leaves 12 in the tag, the reference for the smooth refresh that
    // follows.
    UpdateProgress(view, false);
    QCOMPARE(view.caption, QStringLiteral("0:12"));

    view.T = -4000; // moved back by hand: 15 s left
    // 6000 / 8 = 750 steps, 15 s, is above the reference of 12, so the caption stays.
    UpdateProgress(view, true);
    QCOMPARE(view.caption, QStringLiteral("0:12"));
    UpdateProgress(view, false); // a jump shows it at once
    QCOMPARE(view.caption, QStringLiteral("0:15"));
}

void TestReadouts::speedChangeKeepsTheLabelUntilTheNewEstimateDrops()
{
    FakePrompterView view;
    view.tag = QStringLiteral("0");
    UpdateProgress(view, false);
    QCOMPARE(view.caption, QStringLiteral("0:25"));

    // The slider moves to 16 during the run: its Change event resets the reference.
    view.speedValue = 16;
    // Without this reset the tag would still be 25, and the estimate of 4 would be shown at once.
    view.tag = QStringLiteral("0");
    UpdateProgress(view, true); // 189 steps, 3.78 s: reference 4, label kept
    QCOMPARE(view.tag, QStringLiteral("4"));
    QCOMPARE(view.caption, QStringLiteral("0:25"));

    view.T = -1000; // 9000 / 53 -> 170 steps, 3.4 s: 3 < 4
    UpdateProgress(view, true);
    QCOMPARE(view.caption, QStringLiteral("0:03"));
    QCOMPARE(view.tag, QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestReadouts)
#include "tst_readouts.moc"
