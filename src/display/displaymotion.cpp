#include "display/displaymotion.h"

#include <algorithm>

namespace tellora {

void DisplayMotion::stepTaken(double atMs, float fromTop, float toTop)
{
    // The glide lasts the steps' usual interval (smoothed: timer wake-ups jitter by a
    // millisecond), so the motion keeps its pace from step to step. A step that does not
    // start where the last one ended follows a jump, already shown: the glide starts from
    // the top this step started from.
    const double since = atMs - m_stepAt;
    if (m_hasStep && since > 0 && since <= 2 * kStepMs)
        m_interval += (since - m_interval) * kSmoothing;
    else
        m_interval = kStepMs;
    m_from = fromTop;
    m_to = toTop;
    m_stepAt = atMs;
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

} // namespace tellora
