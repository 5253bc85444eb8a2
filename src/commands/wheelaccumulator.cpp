#include "wheelaccumulator.h"

namespace tellora {

int WheelAccumulator::add(int angleDelta)
{
    if ((angleDelta > 0 && m_pending < 0) || (angleDelta < 0 && m_pending > 0))
        m_pending = 0;
    // Kept in long long so extreme deltas cannot overflow the sum.
    const long long total = static_cast<long long>(m_pending) + angleDelta;
    const long long notches = total / kNotch; // toward zero: the remainder keeps its sign
    m_pending = static_cast<int>(total - notches * kNotch);
    return static_cast<int>(notches);
}

} // namespace tellora
