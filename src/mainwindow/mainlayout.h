#pragma once

#include <QtGlobal>

namespace tellora {

// A control's rectangle in twips inside its container, as 32-bit floats like the
// controls hold it (3777.5 stays 3777.5).
struct TwipsBox {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const TwipsBox &, const TwipsBox &) = default;
};

// Everything ArrangeControls reads and writes, except the document itself (whose width
// follows picBack and whose height SizeDocument sets afterwards).
struct MainLayout {
    // Read: the window and the mode.
    float clientWidth = 0; // W
    float clientHeight = 0; // H
    float outerWidth = 0; // WO
    float toolbarHeight = 0; // T, the height the toolbar's buttons take at width W
    bool fullScreen = false;

    // Read and written.
    TwipsBox tlbMain, picPanel, sldSpeed, optUp, optDown, prgDoc, lblToGo, lblWords;
    TwipsBox picMark, cmdCancel, cmdMark;
    TwipsBox picBack, picMove, picResize, picLine;
    qint32 lineColour = 0; // picLine's background, read
    qint32 handleColour = 0; // picMove's and picResize's background, written
};

inline constexpr float kPanelGap = 50; // between the prompter area and the panel
inline constexpr float kHandleStrip = 100; // left strip that shows the handles

// The arithmetic of ArrangeControls on the geometry: the toolbar docked at the bottom
// with height T, the panels (normal mode only), then, when the window is tall enough
// for toolbar, panel and gap, the prompter area, the handles and the reading line.
// Returns false when the window is too short: everything from picBack on is left as
// it was. Slider and progress-bar widths are clamped at 0 for very narrow windows.
bool arrangeMainLayout(MainLayout &layout);

} // namespace tellora
