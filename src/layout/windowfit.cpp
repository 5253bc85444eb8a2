/*
 * Works out window sizes and places from plain rectangles, keeping nothing between calls. The
 * first fit wants one toolbar row and is cut to the screen less the frame; the minimum size wraps
 * the toolbar to get narrower.
 */
#include "layout/windowfit.h"

#include <algorithm>

namespace tellora {

namespace {
constexpr int kMostRows = 3;
constexpr int kVisibleWidth = 120; // pixels of a remembered window that must show
constexpr int kVisibleHeight = 60;

int rowsFor(int buttons, int perRow) { return (buttons + perRow - 1) / std::max(1, perRow); }
} // namespace

WindowFit firstWindowFit(const WindowParts &parts, const QRect &available)
{
    const int oneRow = parts.toolbarButton.width() * parts.buttons;
    const int height = parts.prompterHeight + parts.gap + parts.panelHeight + parts.toolbarButton.height();
    const QSize wanted = QSize(oneRow, height).expandedTo(parts.designed);
    // Clamped at zero, since a frame larger than the available area would give a negative size.
    const QSize room = (available.size() - parts.frame).expandedTo(QSize(0, 0));
    WindowFit fit;
    fit.maximised = wanted.width() > room.width() || wanted.height() > room.height();
    const QSize client = wanted.boundedTo(room);
    fit.client = QRect(QPoint(0, 0), client);
    fit.client.moveCenter(available.center());
    return fit;
}

QSize minimumClientSize(const WindowParts &parts, int minimumPrompterHeight)
{
    // Both divisions round up: 14 buttons give 16 / 3 = 5 per row, then 18 / 5 = 3 rows. Four
    // buttons give 2 per row and only 2 rows, so the rows are counted again.
    const int perRow = std::max(1, (parts.buttons + kMostRows - 1) / kMostRows);
    const int width = parts.toolbarButton.width() * perRow;
    const int rows = rowsFor(parts.buttons, perRow);
    const int height
        = minimumPrompterHeight + parts.gap + parts.panelHeight + rows * parts.toolbarButton.height();
    return {width, height};
}

bool stillOnScreen(const QRect &frame, const QRect &available)
{
    // A window smaller than the limits must show whole: one 100 pixels wide needs all 100, not
    // 120.
    const QRect shown = frame.intersected(available);
    return frame.isValid() && shown.width() >= std::min(kVisibleWidth, frame.width())
        && shown.height() >= std::min(kVisibleHeight, frame.height());
}

} // namespace tellora
