/*
 * Divides in double before rounding: 37.5 twips are 2.5 pixels, giving 2.
 */
#include "core/twips.h"

#include "core/rounding.h"

namespace tellora {

int twipsToPixels(float twips) { return roundToInt32(double(twips) / double(kTwipsPerPixel)); }

} // namespace tellora
