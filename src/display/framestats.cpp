/*
 * Sums up how evenly a surface's script moves: each frame adds its distance from the previous one
 * to running totals, and taking the line turns these into mean and deviation and clears them.
 */
#include "display/framestats.h"

#include <cmath>
#include <utility>

namespace tellora {

FrameStats::FrameStats(QString surface) : m_surface(std::move(surface)) { }

void FrameStats::frame(double atMs, double shownPx, bool running)
{
    ++m_frames;
    if (m_hasLast) {
        const double moved = std::abs(shownPx - m_lastPx);
        ++m_moves;
        m_sum += moved;
        m_sumSquares += moved * moved;
        m_maxInterval = std::max(m_maxInterval, atMs - m_lastAt);
        if (running && moved == 0)
            ++m_still;
    }
    m_hasLast = true;
    m_lastAt = atMs;
    m_lastPx = shownPx;
}

QString FrameStats::takeLine(bool running)
{
    const double mean = m_moves > 0 ? m_sum / m_moves : 0;
    // Rounding can push the difference just below zero, and its square root would be NaN. Moves of
    // 2 and 4 px give (4 + 16) / 2 - 3 * 3 = 1.
    const double variance = m_moves > 0 ? std::max(0.0, m_sumSquares / m_moves - mean * mean) : 0;
    // QString::number always writes the C locale's digits and point.
    const QString line = QStringLiteral("frame-stats surface=%1 frames=%2 mean_px=%3 sd_px=%4 "
                                        "max_interval_ms=%5 still=%6 running=%7")
                             .arg(m_surface)
                             .arg(m_frames)
                             .arg(QString::number(mean, 'f', 2), QString::number(std::sqrt(variance), 'f', 2),
                                  QString::number(m_maxInterval, 'f', 1))
                             .arg(m_still)
                             .arg(running ? 1 : 0);
    // The last time and position stay, so the next frame is still measured from the one before
    // this line.
    m_frames = m_moves = m_still = 0;
    m_sum = m_sumSquares = m_maxInterval = 0;
    return line;
}

} // namespace tellora
