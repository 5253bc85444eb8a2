#pragma once

#include <QtGlobal>

namespace tellora {

// Wherever the prompter turns a value into a whole number it goes to the nearest one,
// a half to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double roundHalfEven(double value);

// The same, converted to a signed 32-bit integer (saturating at the type's limits).
qint32 roundToInt32(double value);

} // namespace tellora
