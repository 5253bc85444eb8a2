#include "display/frameclock.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tellora {

namespace {
constexpr double kFallbackRefreshHz = 60;
// A compositor frame this late is not coming soon: Qt's Wayland windows count themselves
// hidden after 100 ms without one, and hold the update asked for until frames come again.
constexpr int kStallMs = 150;
} // namespace

double FrameClock::nowMs() const
{
    static const QElapsedTimer shared = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return double(shared.nsecsElapsed()) / 1e6;
}

FrameClock::Source FrameClock::sourceFor(const QString &platformName)
{
    return platformName.startsWith(QLatin1String("wayland")) ? Source::CompositorFrames
                                                             : Source::RefreshTimer;
}

FrameClock::FrameClock(QWidget *widget, std::optional<Source> source)
    : QObject(widget), m_widget(widget), m_timer(new QTimer(this)), m_stallTimer(new QTimer(this)),
      m_source(source.value_or(sourceFor(QGuiApplication::platformName())))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &FrameClock::timerFrame);
    m_stallTimer->setSingleShot(true);
    m_stallTimer->setInterval(kStallMs);
    connect(m_stallTimer, &QTimer::timeout, this, &FrameClock::compositorStalled);
}

void FrameClock::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_timer->stop();
        m_stallTimer->stop();
        m_stalled = false;
        return;
    }
    followScreen();
    if (m_source == Source::CompositorFrames) {
        requestCompositorFrame();
        // A frame asked for before the stop may still be owed: it is waited for as long.
        if (m_requested && !m_stallTimer->isActive())
            m_stallTimer->start();
        return;
    }
    // The next point of the shared grid, a whole period from now at most.
    m_nextDue = (std::floor(nowMs() / m_periodMs) + 1) * m_periodMs;
    scheduleNext();
}

void FrameClock::followScreen()
{
    const QScreen *screen = m_widget->screen();
    const double rate = screen == nullptr ? 0 : m_rateOf ? m_rateOf(*screen) : screen->refreshRate();
    const double hz = rate >= 20 ? rate : kFallbackRefreshHz;
    m_periodMs = 1000.0 / hz;
}

void FrameClock::serve()
{
    m_serving = true;
    emit frame();
    m_serving = false;
}

void FrameClock::scheduleNext()
{
    const double wait = m_nextDue - nowMs();
    m_timer->start(std::max(0, int(std::ceil(wait))));
}

void FrameClock::timerFrame()
{
    if (!m_active)
        return;
    // Frames missed while the program was busy are skipped, not caught up.
    const double now = nowMs();
    double due = m_nextDue;
    while (due + m_periodMs <= now)
        due += m_periodMs;
    m_frameTime = std::min(due, now);
    // The next frame is due at the rate of the screen the window is on now.
    const double period = m_periodMs;
    followScreen();
    m_nextDue = m_periodMs == period ? due + m_periodMs : (std::floor(now / m_periodMs) + 1) * m_periodMs;
    serve();
    if (!m_active)
        return;
    if (m_source == Source::CompositorFrames && !m_stalled)
        requestCompositorFrame();
    else
        scheduleNext();
}

// The frame asked of the compositor has not come: the timer paces the frames from now on,
// so the script keeps moving, until the compositor's frames come again.
void FrameClock::compositorStalled()
{
    if (!m_active || !m_requested || m_stalled)
        return;
    m_stalled = true;
    m_nextDue = nowMs();
    scheduleNext();
}

void FrameClock::requestCompositorFrame()
{
    if (!m_active || m_requested)
        return;
    QWindow *window = m_widget->window()->windowHandle();
    if (!window || !window->isExposed()) {
        // Not shown yet (no frame callbacks come): the timer stands in meanwhile.
        m_nextDue = nowMs() + m_periodMs;
        scheduleNext();
        return;
    }
    if (window != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_window->installEventFilter(this);
    }
    m_requested = true;
    window->requestUpdate();
    m_stallTimer->start();
}

bool FrameClock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::UpdateRequest && m_requested) {
        m_requested = false;
        m_stallTimer->stop();
        if (m_stalled) { // the compositor's frames are back: they pace again
            m_stalled = false;
            m_timer->stop();
        }
        const double now = nowMs();
        const bool tooSoon = now - m_frameTime < m_periodMs / 2;
        if (m_active && tooSoon) {
            // Delivered without waiting for the compositor (nothing was committed): the
            // timer paces the next frame rather than a busy loop.
            m_nextDue = m_frameTime + m_periodMs;
            scheduleNext();
        } else if (m_active) {
            m_frameTime = now;
            followScreen();
            serve();
            // Asked for once this frame is painted, so the callback belongs to its commit.
            if (m_active)
                QMetaObject::invokeMethod(this, &FrameClock::requestCompositorFrame, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tellora
