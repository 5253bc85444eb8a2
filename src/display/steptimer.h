#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace tellora {

class MillisecondClock;
class ScrollEngine;
class SteadyClock;

// The scroll engine's tick timer (timTick). Rather than every millisecond, it is due at
// the next 20 ms mark while the prompter runs (the frame clock ticks the engine at every
// frame too, so the readouts are refreshed between steps): a step still comes with the
// first tick at or after the mark, without a thousand wake-ups a second. Every step taken
// is reported with its mark on the engine's clock.
class StepTimer : public QObject {
    Q_OBJECT

public:
    // steady: the real clock when `clock` is it (timers can then be due at the very
    // moment the counter turns), else null; documentTop reads rtDoc's top (twips).
    StepTimer(ScrollEngine &engine, const MillisecondClock &clock, const SteadyClock *steady,
              std::function<float()> documentTop, QObject *parent);

    void setEnabled(bool enabled);
    // While running: one tick of the engine, then the timer due at the next mark.
    void tick();

signals:
    void stepTaken(double atMs, float fromTop, float toTop);

private:
    void tickEngine();

    ScrollEngine &m_engine;
    const MillisecondClock &m_clock;
    const SteadyClock *m_steady;
    std::function<float()> m_documentTop;
    QTimer *m_timer;
};

} // namespace tellora
