#pragma once

#include "display/framestats.h"

#include <QObject>

#include <functional>

class QTimer;

namespace tellora {

// Writes one surface's frame meter line (FrameStats) to stderr once a second.
class FrameStatsReporter : public QObject {
    Q_OBJECT

public:
    // running: whether the prompter runs now; showing: whether the surface is on screen
    // now (a second in which it is not writes no line); always when empty.
    FrameStatsReporter(const QString &surface, std::function<bool()> running,
                       std::function<bool()> showing = {});

    // A frame was shown at `atMs` (a steady clock), the script at `shownPx` device pixels.
    void frame(double atMs, double shownPx, bool running) { m_stats.frame(atMs, shownPx, running); }
    // The surface shows again after a time away: its next frame starts a new count rather
    // than measuring an interval across the time it was not shown.
    void restart() { m_stats = FrameStats(m_surface); }

private:
    void writeLine();

    QString m_surface;
    FrameStats m_stats;
    std::function<bool()> m_running;
    std::function<bool()> m_showing;
    QTimer *m_timer;
};

} // namespace tellora
