#include "display/steptimer.h"

#include "core/millisecondclock.h"
#include "core/scrollengine.h"
#include "platform/platform.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace tellora {

StepTimer::StepTimer(ScrollEngine &engine, const MillisecondClock &clock, const SteadyClock *steady,
                     std::function<float()> documentTop, QObject *parent)
    : QObject(parent), m_engine(engine), m_clock(clock), m_steady(steady),
      m_documentTop(std::move(documentTop)),
      // The window's own timer, as the window's other timers are.
      m_timer(createPreciseTimer(parent ? parent : this, int(ScrollEngine::kStepIntervalMs)))
{
    m_timer->setSingleShot(true);
    m_timer->setObjectName(QStringLiteral("timTick"));
    connect(m_timer, &QTimer::timeout, this, &StepTimer::tick);
}

void StepTimer::setEnabled(bool enabled)
{
    if (enabled)
        m_timer->start(int(ScrollEngine::kStepIntervalMs));
    else
        m_timer->stop();
}

void StepTimer::tick()
{
    // Frames go on a moment after a stop, while the last step settles: no tick then.
    if (!m_engine.running())
        return;
    tickEngine();
    if (!m_engine.running())
        return;
    // The event loop wakes up to a millisecond late, and a step at 21 ms would slip the
    // 20 ms grid, so the timer is set a little early and the last fraction is slept.
    const quint32 mark = m_engine.lastTick() + ScrollEngine::kStepIntervalMs;
    qint64 ns
        = m_steady ? m_steady->nsecsUntil(mark) : qint64(std::max(0, qint32(mark - m_clock.now()))) * 1000000;
    if (m_steady && ns > 0 && ns < 1000000) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
        tickEngine();
        ns = m_steady->nsecsUntil(m_engine.lastTick() + ScrollEngine::kStepIntervalMs);
    }
    m_timer->start(std::max(1, int(ns / 1000000)));
}

void StepTimer::tickEngine()
{
    const float before = m_documentTop();
    const quint32 lastStep = m_engine.lastTick();
    m_engine.Tick();
    if (m_engine.lastTick() != lastStep)
        emit stepTaken(double(m_engine.lastTick()), before, m_documentTop());
}

} // namespace tellora
