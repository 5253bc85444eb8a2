#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <optional>

class QScreen;
class QTimer;
class QWidget;
class QWindow;

namespace tellora {

// The display's own frame clock for one widget's window, running only while asked to.
// Under Wayland each frame comes from the compositor's frame callback
// (QWindow::requestUpdate), so frames follow the output and stop while the window is not
// shown. Elsewhere (X11, offscreen) a timer keeps a steady cadence at the screen's refresh
// rate, each frame due at a whole number of periods from the first, so rounding of the
// timer's milliseconds never accumulates. The grid is shared: windows on screens of one
// rate have their frames due at the same moments. The rate is that of the screen the
// window is on now: moved to a screen of another rate, it takes that rate from the next
// frame on.
class FrameClock : public QObject {
    Q_OBJECT

public:
    enum class Source { CompositorFrames, RefreshTimer };

    // The source is the platform's (sourceFor) unless a test names one.
    explicit FrameClock(QWidget *widget, std::optional<Source> source = std::nullopt);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Compositor frames are late: the timer paces frames until they come again.
    bool stalled() const { return m_stalled; }
    Source source() const { return m_source; }
    double periodMs() const { return m_periodMs; }

    // Milliseconds on a steady clock all frame clocks share, with a fraction.
    double nowMs() const;
    // When the frame being served is due (nowMs() time): with the timer, its place on the
    // even grid of refresh periods, not the moment the timer woke up. A frame signalled
    // from elsewhere (a test driving it) is due now.
    double frameTimeMs() const { return m_serving ? m_frameTime : nowMs(); }
    // How long after its due time the frame being served came (ms, under one period).
    double lateMs() const { return std::max(0.0, nowMs() - frameTimeMs()); }

    // The source a platform takes: compositor frames on Wayland, the timer elsewhere.
    static Source sourceFor(const QString &platformName);

    // Where a screen's refresh rate (Hz) is read: the screen itself unless a test says.
    void setRateOf(std::function<double(const QScreen &)> rateOf) { m_rateOf = std::move(rateOf); }

signals:
    // A display frame is due: move what must move and paint.
    void frame();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleNext();
    void timerFrame();
    void requestCompositorFrame();
    void compositorStalled();
    void serve();
    void followScreen();

    QWidget *m_widget;
    std::function<double(const QScreen &)> m_rateOf;
    QPointer<QWindow> m_window;
    QTimer *m_timer;
    QTimer *m_stallTimer;
    Source m_source;
    double m_periodMs = 1000.0 / 60;
    double m_nextDue = 0;
    double m_frameTime = 0;
    bool m_active = false;
    bool m_requested = false;
    bool m_stalled = false;
    bool m_serving = false;
};

} // namespace tellora
