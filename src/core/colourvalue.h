#pragma once

#include <QtGlobal>

namespace tellora {

// Colours are signed 32-bit values: with the top bit clear the bytes from the lowest up
// are red, green and blue (0xFF0000 is blue); with it set, 0x80000000 + n stands for the
// desktop's system colour n.
inline constexpr qint32 kMarkerColour = 0xFF0000;

inline constexpr bool isSystemColour(qint32 value) { return value < 0; }
inline constexpr int systemColourIndex(qint32 value) { return int(quint32(value) & 0x7FFFFFFFu); }
inline constexpr qint32 systemColour(int index) { return qint32(0x80000000u | quint32(index)); }
inline constexpr qint32 rgbValue(int red, int green, int blue)
{
    return qint32((quint32(blue & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(red & 0xFF));
}
inline constexpr int redOf(qint32 value) { return int(quint32(value) & 0xFF); }
inline constexpr int greenOf(qint32 value) { return int((quint32(value) >> 8) & 0xFF); }
inline constexpr int blueOf(qint32 value) { return int((quint32(value) >> 16) & 0xFF); }

} // namespace tellora
