#pragma once

#include <QRect>
#include <QSize>

namespace tellora {

// Sizes of the main window's parts that the first window must hold, in logical pixels.
struct WindowParts {
    QSize toolbarButton; // every toolbar button is this size (the largest caption's)
    int buttons = 14;
    int panelHeight = 0; // the control panel below the script
    int gap = 0; // between the prompter area and the panel
    int prompterHeight = 0; // the prompter area the designed window gives the script
    QSize designed; // the designed client size, the smallest first window
    QSize frame; // what the window frame and title add around the client area
};

struct WindowFit {
    QRect client; // client area on the screen
    bool maximised = false;
};

// The first window: wide enough for the toolbar's buttons in one row, tall enough for a
// prompter area at least as tall as the designed window's, never smaller than designed;
// centred in the screen's available area, and maximised where that area is smaller.
WindowFit firstWindowFit(const WindowParts &parts, const QRect &available);

// The smallest client size at which the toolbar (wrapped onto at most three rows), the
// panel and a few lines of script still fit, so the toolbar never covers the script.
QSize minimumClientSize(const WindowParts &parts, int minimumPrompterHeight);

// A remembered window place that still shows on a screen: at least this much of it lies
// in the available area (screens change between runs).
bool stillOnScreen(const QRect &frame, const QRect &available);

} // namespace tellora
