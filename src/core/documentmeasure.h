#pragma once

#include <QStringView>
#include <QtGlobal>

namespace tellora {

// The document height D that a measurement gives: lineHeight is the height of one line
// of text in the script's font (twips), lastLine the 0-based line number of the script's
// last character, viewportHeight H. Returns H (a static document) or H + extent.
float documentHeightFor(float lineHeight, qint32 lastLine, float viewportHeight);

// The largest font size (points) whose lines still fit a viewport of viewportHeight
// twips: a line is about 1.3 em high and a point is 20 twips. At least 1 point.
double largestFittingFontSize(float viewportHeight);

// The points a font of `size` points is shown at: its own size (8.25 when it has none), at
// most the limit when there is one (0: none), so a size too large for the viewport is shown
// smaller but kept.
double shownPointSize(double size, double limit);

// The lines a plain text wraps into, estimated before any layout: each paragraph (lines
// separated by CR LF, LF or CR) takes its length times the average character width over
// the line width, rounded up, and at least one line. Widths in pixels.
qint64 estimatedLineCount(QStringView text, double charWidth, double lineWidth);

// Qt lays text out in 26.6 fixed point, so a layout taller than 2^25 pixels overflows and
// its layout no longer ends in reasonable time; a script is refused below that, with
// room for the estimate's error.
inline constexpr double kTallestLayoutPx = 30000000.0;

} // namespace tellora
