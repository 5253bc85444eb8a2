#include "mainwindow/mainlayout.h"

#include <algorithm>

namespace tellora {

namespace {

void placePanels(MainLayout &g)
{
    const float W = g.clientWidth;
    const float H = g.clientHeight;
    const float T = g.toolbarHeight;

    g.picPanel.left = 0;
    g.picPanel.top = H - T - g.picPanel.height;
    g.picPanel.width = W;

    // Narrower than the direction buttons plus margins: no negative widths.
    const float sliderWidth = std::max(0.0f, (g.picPanel.width - g.optUp.width - 800) / 2);
    g.sldSpeed.left = 100;
    g.sldSpeed.width = sliderWidth;

    g.optUp.left = g.sldSpeed.left + g.sldSpeed.width + 100;
    g.optDown.left = g.optUp.left;

    g.prgDoc.left = g.optUp.left + g.optUp.width + 200;
    g.prgDoc.width = g.sldSpeed.width;
    g.lblToGo.left = g.prgDoc.left;
    g.lblWords.left = g.prgDoc.left + g.prgDoc.width - g.lblWords.width;

    g.picMark = g.picPanel;
    g.cmdCancel.left = g.picMark.width - g.cmdCancel.width - 200;
    g.cmdMark.left = g.cmdCancel.left - g.cmdMark.width - 50;
}

} // namespace

bool arrangeMainLayout(MainLayout &g)
{
    const float W = g.clientWidth;
    const float H = g.clientHeight;
    const float T = g.toolbarHeight;
    const float P = g.picPanel.height;

    // Docked to the bottom edge at the height of its buttons, in both modes.
    g.tlbMain = {0, H - T, W, T};

    if (!g.fullScreen)
        placePanels(g);

    if (T + P + kPanelGap > H)
        return false;

    g.picBack = {kHandleStrip, 0, W, H - kPanelGap};
    if (!g.fullScreen)
        g.picBack.height = g.picBack.height - T - P;

    // The handles span the whole window; only the strip left of picBack shows them.
    g.picMove.left = -10000;
    g.picMove.width = g.outerWidth + 10000;
    g.picMove.top = g.picBack.top + g.picBack.height / 2 - g.picLine.height / 2 + 60;
    // Added on the raw 32-bit value: a red part above 55 carries into green.
    g.handleColour = qint32(quint32(g.lineColour) + 200u);

    g.picResize.left = g.picMove.left;
    g.picResize.width = g.picMove.width;
    g.picResize.top = g.picMove.top + g.picMove.height;

    // picLine lies in picBack's coordinates, the handles in the window's.
    g.picLine.left = 30;
    g.picLine.width = g.picBack.width;
    g.picLine.height = g.picResize.height + g.picMove.height;
    g.picLine.top = g.picMove.top - 50;
    return true;
}

} // namespace tellora
