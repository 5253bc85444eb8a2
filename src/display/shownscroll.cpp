#include "display/shownscroll.h"

#include <QRect>
#include <QRegion>
#include <QWidget>

#include <cstdlib>

namespace tellora {

bool scrollShown(QWidget &widget, int dy, MirrorMode mirror, const QRect &band)
{
    if (widget.devicePixelRatioF() != 1 || std::abs(dy) >= widget.height() / 2)
        return false;
    // Upside down, text moving up moves down on the screen; a horizontal flip changes nothing here.
    const int moved = flipsVertically(mirror) ? -dy : dy;
    widget.scroll(0, moved);
    if (!band.isEmpty())
        widget.update(QRegion(band) | QRegion(band.translated(0, moved)));
    return true;
}

} // namespace tellora
