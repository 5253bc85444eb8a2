#pragma once

#include <QString>

namespace tellora {

// The frame meter of one surface: what the frames of the last second showed, as one line
//   frame-stats surface=operator frames=60 mean_px=2.95 sd_px=0.21 max_interval_ms=17.1 still=0 running=1
// with numbers in the C locale. Distances are in device pixels, between the positions
// two consecutive frames showed; times are milliseconds on a steady clock.
class FrameStats {
public:
    explicit FrameStats(QString surface);

    // A frame was shown at `atMs`, the script at `shownPx` device pixels; `running`: the
    // prompter was running.
    void frame(double atMs, double shownPx, bool running);

    // The line for the frames since the last call, and a fresh count for the next second.
    // `running` says whether the prompter runs now (a second without frames has none to ask).
    QString takeLine(bool running);

private:
    QString m_surface;
    int m_frames = 0;
    int m_moves = 0; // frames with a previous frame to measure from
    double m_sum = 0;
    double m_sumSquares = 0;
    double m_maxInterval = 0;
    int m_still = 0;
    bool m_hasLast = false;
    double m_lastAt = 0;
    double m_lastPx = 0;
};

} // namespace tellora
