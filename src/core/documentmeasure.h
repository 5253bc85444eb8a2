#pragma once

#include <QtGlobal>

namespace tellora {

// The document height D that a measurement gives: lineHeight is the height of one line
// of text in the script's font (twips), lastLine the 0-based line number of the script's
// last character, viewportHeight H. Returns H (a static document) or H + extent.
float documentHeightFor(float lineHeight, qint32 lastLine, float viewportHeight);

// The largest font size (points) whose lines still fit a viewport of viewportHeight
// twips: a line is about 1.3 em high and a point is 20 twips. At least 1 point.
double largestFittingFontSize(float viewportHeight);

} // namespace tellora
