#include "core/documentmeasure.h"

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

} // namespace tellora
