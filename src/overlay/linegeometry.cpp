#include "linegeometry.h"

namespace tellora {

QRectF overlayRect(QPointF windowCorner, QPointF backTopLeft, const QRectF &lineRect)
{
    return QRectF(windowCorner.x() + backTopLeft.x() + lineRect.left() + kFrameAllowance,
                  windowCorner.y() + backTopLeft.y() + lineRect.top() + kCaptionAllowance,
                  lineRect.width() - kFrameAllowance, lineRect.height());
}

QRectF bandRectInBack(const QRectF &lineRect)
{
    // Seen from picBack, the outer corner lies the allowances up and to the left of the
    // inner area's corner, and picBack itself at the origin.
    return overlayRect(QPointF(-kFrameAllowance, -kCaptionAllowance), QPointF(0, 0), lineRect);
}

} // namespace tellora
