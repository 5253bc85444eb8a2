#pragma once

#include <QtGlobal>

namespace tellora {

// Contrast as the Web Content Accessibility Guidelines measure it: (L1 + 0.05) /
// (L2 + 0.05) of the relative luminances, from 1 (same colour) to 21 (black on white).
// Colours are 0xRRGGBB (the alpha byte of a QRgb is ignored).
inline constexpr double kReadableContrast = 4.5; // the guidelines' level for body text

double relativeLuminance(quint32 rgb);
double contrastRatio(quint32 rgb1, quint32 rgb2);

// Black or white, whichever contrasts more with the background (0xRRGGBB).
quint32 readableOn(quint32 background);

} // namespace tellora
