#include "core/documentmeasure.h"

#include <algorithm>
#include <cmath>

namespace tellora {

float documentHeightFor(float lineHeight, qint32 lastLine, float viewportHeight)
{
    // For n lines (lastLine n - 1) the extent is the height of n - 2 lines.
    float extent = lineHeight * float(qint64(lastLine) - 1);
    if (extent > viewportHeight)
        extent = extent - viewportHeight / 10.0f;
    if (extent < viewportHeight)
        extent = viewportHeight;
    if (extent > viewportHeight)
        return viewportHeight + extent;
    return viewportHeight; // static
}

double largestFittingFontSize(float viewportHeight)
{
    constexpr double kTwipsPerPoint = 20;
    constexpr double kLineToEm = 1.3;
    return std::max(1.0, std::floor(double(viewportHeight) / kTwipsPerPoint / kLineToEm));
}

} // namespace tellora
