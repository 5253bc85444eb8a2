#pragma once

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

namespace tellora {

// Slows an address down after repeated failed sign-ins: after kFreeFailures failures every
// request from it is refused for a while (429), one second at first, doubling with every
// further failure up to a minute. An address that fails no more for ten minutes starts
// afresh; a success clears it at once. Times are milliseconds from any steady clock,
// passed in, so tests drive it exactly.
class FailureLimiter {
public:
    static constexpr int kFreeFailures = 5;
    static constexpr qint64 kFirstDelayMs = 1000;
    static constexpr qint64 kLongestDelayMs = 60000;
    static constexpr qint64 kForgetAfterMs = 600000;
    // Addresses remembered at most; the least recently failing one goes first.
    static constexpr int kMaxAddresses = 4096;

    // 0 when the address may try now, else the milliseconds it has to wait.
    qint64 waitFor(const QByteArray &address, qint64 nowMs) const;
    void recordFailure(const QByteArray &address, qint64 nowMs);
    void recordSuccess(const QByteArray &address);
    int trackedAddresses() const { return int(m_entries.size()); }

private:
    struct Entry {
        int failures = 0;
        qint64 lastFailureMs = 0;
        qint64 blockedUntilMs = 0;
    };
    void forgetOldest();

    QHash<QByteArray, Entry> m_entries;
};

} // namespace tellora
