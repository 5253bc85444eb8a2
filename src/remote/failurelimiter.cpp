/*
 * Counts failed sign-ins per address and derives a growing delay from the count. A caller asks
 * waitFor() before an attempt and records the outcome afterwards, with times from one clock
 * throughout.
 */
#include "remote/failurelimiter.h"

#include <algorithm>

namespace tellora {

qint64 FailureLimiter::waitFor(const QByteArray &address, qint64 nowMs) const
{
    const auto it = m_entries.constFind(address);
    if (it == m_entries.constEnd() || nowMs - it->lastFailureMs >= kForgetAfterMs)
        return 0;
    return std::max<qint64>(0, it->blockedUntilMs - nowMs);
}

void FailureLimiter::recordFailure(const QByteArray &address, qint64 nowMs)
{
    auto it = m_entries.find(address);
    if (it == m_entries.end()) {
        if (m_entries.size() >= kMaxAddresses)
            forgetOldest();
        // Room is made before inserting, so the iterator used below is not affected by the erase.
        it = m_entries.insert(address, Entry {});
    } else if (nowMs - it->lastFailureMs >= kForgetAfterMs) {
        *it = Entry {};
    }
    it->failures = std::min(it->failures + 1, 1000);
    it->lastFailureMs = nowMs;
    if (it->failures >= kFreeFailures) {
        // The 5th failure blocks for 1000 ms, the 8th for 8000, and the 11th for 60000 instead of
        // 64000. Capping the doublings at 16 keeps the shift within range.
        const int doublings = std::min(it->failures - kFreeFailures, 16);
        it->blockedUntilMs = nowMs + std::min(kLongestDelayMs, kFirstDelayMs << doublings);
    }
}

void FailureLimiter::recordSuccess(const QByteArray &address) { m_entries.remove(address); }

void FailureLimiter::forgetOldest()
{
    auto oldest = m_entries.begin();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->lastFailureMs < oldest->lastFailureMs)
            oldest = it;
    }
    if (oldest != m_entries.end())
        m_entries.erase(oldest);
}

} // namespace tellora
