#pragma once

#include <Qt>
#include <QtGlobal>

namespace tellora {

// The key codes and modifier mask HandleKey works with (16-bit, as the keyboard map
// is written): Backspace 8, Enter 13, Esc 27, Space 32, Page Up 33 ... Down 40,
// F1 112 ... F10 121, F12 123, "+" 107 and "-" 109. Keys outside the map translate to 0.
namespace vk {
inline constexpr qint16 kBack = 8;
inline constexpr qint16 kReturn = 13;
inline constexpr qint16 kEscape = 27;
inline constexpr qint16 kSpace = 32;
inline constexpr qint16 kPrior = 33; // Page Up
inline constexpr qint16 kNext = 34; // Page Down
inline constexpr qint16 kEnd = 35;
inline constexpr qint16 kHome = 36;
inline constexpr qint16 kLeft = 37;
inline constexpr qint16 kUp = 38;
inline constexpr qint16 kRight = 39;
inline constexpr qint16 kDown = 40;
// The keypad's "+" and "-" codes, which also stand for the main keyboard's "+" and "-"
// (the Speed Up and Speed Down keys their tooltips name).
inline constexpr qint16 kAdd = 107;
inline constexpr qint16 kSubtract = 109;
inline constexpr qint16 kF1 = 112;
inline constexpr qint16 kF10 = 121;
inline constexpr qint16 kF11 = 122; // the talent output (outside the original map)
inline constexpr qint16 kR = 82; // with Ctrl: the Remote control window (outside the original map)
inline constexpr qint16 kF12 = 123; // the mirror (outside the original map)
} // namespace vk

// Modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
namespace shiftmask {
inline constexpr qint16 kShift = 1;
inline constexpr qint16 kCtrl = 2;
inline constexpr qint16 kAlt = 4;
} // namespace shiftmask

// A Qt key (Qt::Key value) as a key code; the keypad's Enter counts as Enter.
qint16 virtualKeyFromQt(int qtKey);
// Qt's modifiers as the mask; the keypad flag and Meta are not part of it.
qint16 shiftMaskFromQt(Qt::KeyboardModifiers modifiers);

} // namespace tellora
