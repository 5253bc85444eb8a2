/*
 * Works out where the reading line and its two handles end up when one of the handles is dragged
 * and dropped. A control name becomes a DragSource, which dragOverPointer turns into a pointer
 * shape during the drag and applyDrop into new geometry at the drop. Both switch on the target
 * first and on the source second. The functions work only on the values passed in and touch no
 * widgets, so the caller has to carry the results over to the controls.
 */
#include "handledrops.h"

#include <algorithm>

namespace tellora {

namespace {

// Keeps the resize handle below the move handle and the line around both.
void followMoveHandle(HandleGeometry &g)
{
    g.lineTop = g.moveTop - 50;
    g.resizeTop = g.moveTop + g.moveHeight;
    g.lineHeight = g.resizeHeight + g.moveHeight;
}

void setMoveHeight(HandleGeometry &g, float height)
{
    // A drop above the handle's top gives a negative y on the handle itself, hence the clamp. With
    // moveTop 1000, resizeHeight 45 and height 600, the resize handle goes to 1600 and the line
    // becomes 645 high.
    g.moveHeight = std::max(0.0f, height);
    g.lineHeight = g.resizeHeight + g.moveHeight;
    g.resizeTop = g.moveTop + g.moveHeight;
}

bool dropOnWindow(HandleGeometry &g, DragSource source, float y)
{
    switch (source) {
    case DragSource::Move: {
        // The handle's top lands 200 twips above the pointer. With the prompter area's bottom at
        // 4000 and a height of 885, y = 3700 gives top 3500 and a height cut to 500. Moving up
        // again later doesn't restore the lost height.
        g.moveTop = y - 200;
        const float backBottom = g.backTop + g.backHeight;
        // Below the prompter area the bottoms meet; a top beyond that bottom gives height 0.
        if (g.moveTop + g.moveHeight > backBottom)
            g.moveHeight = std::max(0.0f, backBottom - g.moveTop);
        followMoveHandle(g);
        return true;
    }
    case DragSource::Resize:
        // A drop level with the handle's top or above it is refused, so the height set here is
        // above zero.
        if (!(y > g.moveTop))
            return false;
        setMoveHeight(g, y - g.moveTop);
        return true;
    case DragSource::Other:
        break;
    }
    return false;
}

bool dropOnMoveHandle(HandleGeometry &g, DragSource source, float y)
{
    switch (source) {
    case DragSource::Move:
        // Here y counts from the handle's own top, so it is added: top 2000 and y 300 give 2300.
        g.moveTop += y;
        followMoveHandle(g);
        return true;
    case DragSource::Resize:
        setMoveHeight(g, y);
        return true;
    case DragSource::Other:
        break;
    }
    return false;
}

std::optional<int> sizingPointer(DragSource source)
{
    switch (source) {
    case DragSource::Move:
        return kPointerSizeAll;
    case DragSource::Resize:
        return kPointerSizeNS;
    case DragSource::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

DragSource dragSourceNamed(const QString &controlName)
{
    if (controlName == QLatin1String("picMove"))
        return DragSource::Move;
    if (controlName == QLatin1String("picResize"))
        return DragSource::Resize;
    return DragSource::Other;
}

std::optional<int> dragOverPointer(DragSource source, DropTarget target)
{
    switch (target) {
    case DropTarget::Window:
    case DropTarget::MoveHandle:
        return sizingPointer(source);
    case DropTarget::BackSurface:
        return kPointerNoDrop;
    case DropTarget::Other:
        break;
    }
    return std::nullopt;
}

DropOutcome applyDrop(HandleGeometry &geometry, DragSource source, DropTarget target, float y)
{
    DropOutcome outcome;
    switch (target) {
    case DropTarget::Window:
        outcome.geometryChanged = dropOnWindow(geometry, source, y);
        break;
    case DropTarget::MoveHandle:
        outcome.geometryChanged = dropOnMoveHandle(geometry, source, y);
        break;
    case DropTarget::BackSurface:
        // Geometry stays as it is; the source gets back the sizing shape that dragOverPointer
        // replaced with no-drop over this surface.
        outcome.pointer = sizingPointer(source);
        break;
    case DropTarget::Other:
        break;
    }
    return outcome;
}

} // namespace tellora
