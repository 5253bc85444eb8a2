/*
 * Tracks unsaved changes and works out how long the next save can wait.
 */
#include "session/saveschedule.h"

#include <algorithm>

namespace tellora {

void SaveSchedule::changed(quint32 now)
{
    // Only the first unsaved change sets this time; moving it on later changes would let steady
    // editing postpone the save forever.
    if (!m_pending) {
        m_pending = true;
        m_firstChange = now;
    }
    m_lastChange = now;
}

std::optional<quint32> SaveSchedule::dueIn(quint32 now) const
{
    if (!m_pending)
        return std::nullopt;
    // Elapsed times in unsigned arithmetic survive the counter's wrap.
    const quint32 sinceLast = now - m_lastChange;
    const quint32 sinceFirst = now - m_firstChange;
    const quint32 quiet = sinceLast >= kQuietMs ? 0 : kQuietMs - sinceLast;
    const quint32 latest = sinceFirst >= kLatestMs ? 0 : kLatestMs - sinceFirst;
    // With changes at 0 and 3500 and now at 3600, quiet is 900 and latest 400, so the save is due
    // in 400 ms.
    return std::min(quiet, latest);
}

} // namespace tellora
