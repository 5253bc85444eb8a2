#pragma once

#include <QString>

#include <optional>

namespace tellora {

// Which handle is being dragged, recognised by its control name.
enum class DragSource { Other, Move, Resize };

// What lies under the pointer during a drag or at its drop.
enum class DropTarget {
    Other, // rtDoc, picResize, the panel, the toolbar, outside the window: no handling
    Window, // the main window's uncovered surface
    MoveHandle, // picMove
    BackSurface, // picBack's own surface, not a control inside it
};

// The geometry the drops read and write, in twips. The handles lie in the window's inner
// coordinates, the line in picBack's.
struct HandleGeometry {
    float moveTop = 0;
    float moveHeight = 0;
    float resizeTop = 0;
    float resizeHeight = 0;
    float lineTop = 0;
    float lineHeight = 0;
    float backTop = 0;
    float backHeight = 0;

    bool operator==(const HandleGeometry &) const = default;
};

// Pointer shape codes of the handles.
inline constexpr int kPointerSize = 5;
inline constexpr int kPointerSizeNS = 7;
inline constexpr int kPointerNoDrop = 12;
inline constexpr int kPointerSizeAll = 15;

// Exact, case-sensitive comparison with "picMove" and "picResize".
DragSource dragSourceNamed(const QString &controlName);

// The source's new pointer while it is over target, or nothing when it keeps its shape.
std::optional<int> dragOverPointer(DragSource source, DropTarget target);

struct DropOutcome {
    bool geometryChanged = false;
    std::optional<int> pointer; // the source's new pointer shape, if the drop sets one
};

// Applies a drop at y (twips, in the coordinates of the control dropped on: the window's
// inner area for Window, picMove's own for MoveHandle; ignored otherwise). Drops that match
// no rule leave geometry untouched. The move handle's height never becomes negative.
DropOutcome applyDrop(HandleGeometry &geometry, DragSource source, DropTarget target, float y);

} // namespace tellora
