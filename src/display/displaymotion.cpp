#include "display/displaymotion.h"

#include <algorithm>
#include <cmath>

namespace tellora {

void DisplayMotion::stepTaken(double atMs, float fromTop, float toTop)
{
    // The glide lasts the steps' usual interval and starts on their usual grid (both
    // smoothed: a step comes late when a frame is being painted at its mark), so the
    // motion keeps its pace from step to step. The glide stays between the top before the
    // step and after it, so smoothing never shows a place the engine has not reached. A
    // step that does not start where the last one ended follows a jump, already shown:
    // the glide starts from the top this step started from.
    const double since = atMs - m_actualAt;
    double glideFrom = atMs;
    if (m_hasStep && since > 0 && since <= 2 * kStepMs) {
        const double predicted = m_stepAt + m_interval;
        glideFrom = predicted + (atMs - predicted) * kSmoothing;
        m_interval += (since - m_interval) * kSmoothing;
    } else {
        m_interval = kStepMs;
    }
    m_from = fromTop;
    m_to = toTop;
    m_stepAt = glideFrom;
    m_actualAt = atMs;
    m_hasStep = true;
}

double DisplayMotion::progress(double atMs) const
{
    if (!m_hasStep || m_interval <= 0)
        return 1;
    return std::clamp((atMs - m_stepAt) / m_interval, 0.0, 1.0);
}

float DisplayMotion::shownTop(double atMs, float engineTop)
{
    if (engineTop != m_to) {
        m_from = m_to = engineTop;
        m_hasStep = false;
        return engineTop;
    }
    return float(double(m_from) + (double(m_to) - double(m_from)) * progress(atMs));
}

bool DisplayMotion::moving(double atMs) const { return m_from != m_to && progress(atMs) < 1; }

namespace {
// How far an evenly paced picture may stray from the exact place: enough for a step a
// millisecond or two late, far less than the step of 3 to 4 px it follows.
constexpr double kEvenSlackPx = 1.5;
} // namespace

double evenWholePixel(double lastPx, double exactPx, double perFrame, int direction, double enginePx)
{
    const double rounded = std::round(exactPx);
    const double slower = lastPx + direction * std::floor(perFrame);
    const double faster = lastPx + direction * std::ceil(perFrame);
    // Half a pixel past the engine is still the engine's place rounded.
    const auto fits = [&](double px) {
        return std::abs(px - exactPx) <= kEvenSlackPx && (enginePx - px) * direction >= -0.5;
    };
    const bool slowerNearer = std::abs(slower - exactPx) <= std::abs(faster - exactPx);
    const double nearer = slowerNearer ? slower : faster;
    const double other = slowerNearer ? faster : slower;
    if (fits(nearer))
        return nearer;
    if (fits(other))
        return other;
    return rounded;
}

} // namespace tellora
