/*
 * Rounds by comparing the distance to the floor with one half, then saturates for 32-bit use.
 */
#include "core/rounding.h"

#include <cmath>
#include <limits>

namespace tellora {

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    // Exact half: -2.5 has floor -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

qint32 roundToInt32(double value)
{
    const double r = roundHalfEven(value);
    if (std::isnan(r))
        return 0;
    // The limits are checked before the cast, which is undefined for values out of range.
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

} // namespace tellora
