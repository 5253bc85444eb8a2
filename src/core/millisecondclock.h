#pragma once

#include <QtGlobal>

namespace tellora {

// The platform's count of milliseconds since some fixed start, unsigned 32-bit, wrapping
// after 2^32 ms (about 49.7 days). Injected so that the engine never reads a real clock.
class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    virtual quint32 now() const = 0;
};

} // namespace tellora
