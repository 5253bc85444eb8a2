#pragma once

#include <QPointF>
#include <QRectF>

namespace tellora {

// Fixed allowances (twips) between a main window's outer corner and its inner area: the
// left frame, and the caption with the top frame.
inline constexpr float kFrameAllowance = 60;
inline constexpr float kCaptionAllowance = 500;

// The band's uniform opacity (of 255), wherever it is drawn: the script under it stays
// readable through it.
inline constexpr int kBandAlpha = 128;

// The reading-line band as a screen rectangle in twips: the window's outer corner, picBack's
// place in the window and picLine's rectangle in picBack, with the fixed allowances added
// and the band made 60 narrower than the line.
QRectF overlayRect(QPointF windowCorner, QPointF backTopLeft, const QRectF &lineRect);

// The same band in picBack's own coordinates, where it is drawn: the allowances stand for
// the frame and caption that separate the outer corner from the inner area, so they
// cancel and only the narrowing remains.
QRectF bandRectInBack(const QRectF &lineRect);

} // namespace tellora
