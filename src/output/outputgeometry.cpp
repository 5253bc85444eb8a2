/*
 * Turns the operator's area and the output screen's size into the place and scale of the text, and
 * carries a point of the script from one to the other. operatorAnchor finds the point under the
 * reading line, anchorInOtherLayout converts it when outputFrame reports ownLayout, and
 * outputDocumentTop places the document from it.
 */
#include "output/outputgeometry.h"

#include "output/outputsettings.h"

#include <algorithm>
#include <cmath>

namespace tellora {

namespace {
// Wrap widths closer than this give the same lines: layouts work in whole pixels.
constexpr double kSameWrap = 0.5;
} // namespace

OutputFrame outputFrame(const OperatorArea &area, const OutputScreen &screen, const OutputSettings &input)
{
    const OutputSettings settings = clampedOutputSettings(input);
    OutputFrame frame;
    // An operator width of 800 on a screen 1600 wide gives fit 2. At text scale 1 without margins
    // the wrap width is 1600 / 2 = 800, so the layout is shared; margins of 10 % each leave 1280 /
    // 2 = 640, a layout of its own.
    const double fit = area.width > 0 ? screen.width / area.width : 1;
    frame.scale = fit * settings.textScale;
    frame.textLeft = screen.width * settings.leftMarginPercent / 100;
    frame.textWidth = std::max(
        0.0, screen.width * (1 - (settings.leftMarginPercent + settings.rightMarginPercent) / 100));
    frame.wrapWidth = frame.scale > 0 ? frame.textWidth / frame.scale : area.width;
    frame.ownLayout = std::abs(frame.wrapWidth - area.width) >= kSameWrap;
    // Snaps a tiny difference to the operator's exact width, so that rounding does not part the
    // two layouts.
    if (!frame.ownLayout)
        frame.wrapWidth = area.width;

    // A band at 200, 40 high, in an area of 600 has its middle at 220 / 600; on a screen 900 high
    // that is 330. Without a height the middle of the screen is used.
    const double relative = area.height > 0 ? (area.lineTop + area.lineHeight / 2) / area.height : 0.5;
    frame.readingY = relative * screen.height;
    frame.lineHeight = area.lineHeight * frame.scale;
    frame.lineTop = frame.readingY - frame.lineHeight / 2;
    return frame;
}

double outputDocumentTop(const OutputFrame &frame, double anchor)
{
    return frame.readingY - anchor * frame.scale;
}

double operatorAnchor(const OperatorArea &area, double documentTop)
{
    // With the band's middle at 220 and the document's top at -280, the anchor is 500.
    return area.lineTop + area.lineHeight / 2 - documentTop;
}

double anchorInOtherLayout(double anchor, double lineTop, double lineHeight, double otherLineTop,
                           double otherLineHeight)
{
    if (lineHeight <= 0)
        return otherLineTop;
    // The clamp keeps a point outside the line, such as one in a gap, on the nearer edge of the
    // other line.
    const double fraction = std::clamp((anchor - lineTop) / lineHeight, 0.0, 1.0);
    return otherLineTop + fraction * otherLineHeight;
}

} // namespace tellora
