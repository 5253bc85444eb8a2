#pragma once

#include <QRect>
#include <QString>

namespace tellora {

// How the prompter area (script and reading-line band) is flipped for beam-splitter glass.
enum class MirrorMode { None, Horizontal, Vertical, Both };

// Left-right and top-bottom flips of a mode.
inline bool flipsHorizontally(MirrorMode mode)
{
    return mode == MirrorMode::Horizontal || mode == MirrorMode::Both;
}
inline bool flipsVertically(MirrorMode mode)
{
    return mode == MirrorMode::Vertical || mode == MirrorMode::Both;
}

// `rect` (in `area`'s own coordinates, from its top-left corner) where the flips of `mode`
// put it within an area of that size.
inline QRect mirroredRect(const QRect &rect, const QRect &area, MirrorMode mode)
{
    QRect placed = rect;
    if (flipsHorizontally(mode))
        placed.moveLeft(area.width() - rect.x() - rect.width());
    if (flipsVertically(mode))
        placed.moveTop(area.height() - rect.y() - rect.height());
    return placed;
}

// None, Horizontal, Vertical, Both, None...: what one press of the mirror key gives.
MirrorMode nextMirrorMode(MirrorMode mode);

// The settings file's word for a mode ("none", "horizontal", "vertical", "both") and back;
// anything else reads as none.
QString mirrorModeName(MirrorMode mode);
MirrorMode mirrorModeFromName(const QString &name);

} // namespace tellora
