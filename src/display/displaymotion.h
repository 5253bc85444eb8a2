#pragma once

namespace tellora {

// What a display frame shows of the scroll engine's position (the document's top, in
// twips). The engine moves in timed steps; a frame at time t shows the position of one
// step earlier, carried on at the pace of the last steps: between the top before the
// latest step and the top after it, in proportion to the time since that step over the
// steps' usual interval. The frame is thus never ahead of the engine and
// never more than one step behind it. Any other change of the top (a jump by key, wheel,
// marker, reset or a new layout) shows at once.
//
// Times are milliseconds on any steady clock with a fraction (frames come every ~16.7 ms,
// so whole milliseconds would make the motion uneven).
class DisplayMotion {
public:
    // The engine took a timed step at `atMs`, moving the top from `fromTop` to `toTop`.
    void stepTaken(double atMs, float fromTop, float toTop);

    // The top to show at `atMs`, given the engine's top now. A top that no recorded step
    // explains is a jump and is shown as it is.
    float shownTop(double atMs, float engineTop);

    // How fast the current glide moves (twips per millisecond, the sign its direction).
    double twipsPerMs() const { return m_hasStep ? (double(m_to) - double(m_from)) / m_interval : 0; }

    // True while later frames would show something other than the engine's own top.
    bool moving(double atMs) const;

    // Longest a step's interpolation may last: a step after a pause (start, or the first
    // step after the end of the script) glides no longer than one usual step.
    static constexpr double kStepMs = 20;
    static constexpr double kSmoothing = 0.2; // weight of the newest interval

private:
    double progress(double atMs) const;

    float m_from = 0;
    float m_to = 0;
    double m_stepAt = 0; // where the latest glide starts (the smoothed step time)
    double m_actualAt = 0; // when the latest step was taken
    double m_interval = kStepMs;
    bool m_hasStep = false;
};

// The whole device pixel a frame shows of a glide moving `perFrame` pixels a frame in
// direction `direction` (+1 or -1), given the pixel the last frame showed, the exact place
// now and the engine's own place. Rounding the exact place alone turns small unevenness of
// the glide (a step a millisecond late) into a frame of one pixel less next to one of one
// more, which the eye sees; here every frame moves the pace rounded down or up, whichever
// lands nearer the exact place, so the picture stays within 1.5 px of it and never passes
// the engine. Where neither does, the exact place rounded.
double evenWholePixel(double lastPx, double exactPx, double perFrame, int direction, double enginePx);

} // namespace tellora
