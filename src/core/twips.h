#pragma once

namespace tellora {

// 1 twip = 1/1440 inch; 15 twips are one logical (device-independent) pixel at 96 dpi.
inline constexpr float kTwipsPerPixel = 15.0f;

// Twips to logical pixels: nearest whole pixel (halves to even), the edge to Qt.
int twipsToPixels(float twips);
inline constexpr float pixelsToTwips(int pixels) { return float(pixels) * kTwipsPerPixel; }

} // namespace tellora
