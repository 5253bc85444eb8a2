/*
 * Computes the contrast of two colours and picks black or white for text on a background.
 */
#include "settings/contrast.h"

#include <algorithm>
#include <cmath>

namespace tellora {

namespace {
double channel(quint32 value)
{
    // The mask lets callers shift a colour without clearing its higher bytes.
    const double c = double(value & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance(quint32 rgb)
{
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double contrastRatio(quint32 rgb1, quint32 rgb2)
{
    const double a = relativeLuminance(rgb1);
    const double b = relativeLuminance(rgb2);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

quint32 readableOn(quint32 background)
{
    // A tie goes to black. On 0x808080 black gives about 5.3 and white 3.9.
    return contrastRatio(0x000000, background) >= contrastRatio(0xFFFFFF, background) ? 0x000000 : 0xFFFFFF;
}

} // namespace tellora
