#pragma once

#include "display/mirrormode.h"

class QRect;
class QWidget;

namespace tellora {

// A frame that only moves the script by `dy` device pixels (the text's top, before any
// flip; negative: up) moves the pixels `widget` already shows instead of painting them
// again (the window system copies them), and marks for painting only the rows that come
// into view and those of the translucent band (`band`, in the widget's coordinates as
// flipped; empty when none): the band lies over moving text, so both the rows it covers
// and the rows its old pixels moved to show the text under it afresh.
// False, with nothing done, where a scroll would not give the pixels a paint gives: a
// device pixel ratio other than 1 (a device pixel is then not a whole widget pixel) or a
// move of half the widget or more (painting it all costs no more).
bool scrollShown(QWidget &widget, int dy, MirrorMode mirror, const QRect &band);

} // namespace tellora
