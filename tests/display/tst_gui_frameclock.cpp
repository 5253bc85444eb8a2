#include "display/frameclock.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace tellora;

namespace {

// Stands in for a compositor that stops sending frames: the window's update requests
// are held back while `holding`.
class HeldFrames : public QObject {
public:
    bool holding = true;
    int held = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (holding && event->type() == QEvent::UpdateRequest) {
            ++held;
            return true;
        }
        return false;
    }
};

} // namespace

class TestFrameClock : public QObject {
    Q_OBJECT

private slots:
    void compositorFramesThatStopAreStoodInFor();
};

// Compositor frames that stop coming (a busy compositor; Qt then counts the window hidden
// and holds the update asked for) must not stop the frames: the timer paces them until
// the compositor's come again, and then those pace them once more.
void TestFrameClock::compositorFramesThatStopAreStoodInFor()
{
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    FrameClock clock(&widget, FrameClock::Source::CompositorFrames);
    int frames = 0;
    connect(&clock, &FrameClock::frame, this, [&frames] { ++frames; });

    // Frames come from the window's update requests.
    clock.setActive(true);
    QTRY_VERIFY(frames >= 3);
    QVERIFY(!clock.stalled());

    // None come any more, and the one asked for is held: frames go on all the same.
    HeldFrames compositor;
    widget.windowHandle()->installEventFilter(&compositor);
    QTRY_VERIFY(compositor.held >= 1);
    QTRY_VERIFY(clock.stalled());
    const int stalledAt = frames;
    QTRY_VERIFY(frames >= stalledAt + 5);

    // The compositor's frames are back: the held request comes, and they pace again.
    compositor.holding = false;
    widget.windowHandle()->requestUpdate();
    QTRY_VERIFY(!clock.stalled());
    const int backAt = frames;
    QTRY_VERIFY(frames >= backAt + 3);

    clock.setActive(false);
    QVERIFY(!clock.stalled());
}

QTEST_MAIN(TestFrameClock)
#include "tst_gui_frameclock.moc"
