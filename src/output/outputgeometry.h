#pragma once

namespace tellora {

struct OutputSettings;

// What the output needs to know of the operator's prompter area, in the operator's
// logical pixels (device-independent; twips / 15). Document units are the logical pixels
// of the operator's own layout of the script.
struct OperatorArea {
    double width = 0; // the script's wrap width (rtDoc's width)
    double height = 0; // the prompter area's height (picBack)
    double lineTop = 0; // the reading-line band, from the top of the prompter area
    double lineHeight = 0;

    bool operator==(const OperatorArea &) const = default;
};

// The output screen's size in its own logical pixels and its device pixel ratio.
struct OutputScreen {
    double width = 0;
    double height = 0;
    double devicePixelRatio = 1;
};

// Where the output draws: all in the output's logical pixels unless named otherwise.
struct OutputFrame {
    double scale = 1; // document units to output pixels
    double textLeft = 0; // the text column, between the margins
    double textWidth = 0;
    double wrapWidth = 0; // document units the script is laid out at on the output
    bool ownLayout = false; // true: wrapWidth differs from the operator's, a layout of its own
    double readingY = 0; // the reading line's middle: the operator's line at the same relative height
    double lineTop = 0; // the band, as tall as the operator's lines under it, scaled
    double lineHeight = 0;
};

// The text keeps the operator's proportions on the output: at scale 1 and no margins the
// operator's width fills the screen's width, so the output shows the operator's very lines
// (one layout for both); the text scale and the margins narrow the column and make a
// layout of its own necessary when the wrap width they give differs by half a pixel or more.
OutputFrame outputFrame(const OperatorArea &area, const OutputScreen &screen, const OutputSettings &settings);

// The document's top on the output (output pixels from the top of the screen), so that the
// point `anchor` (document units in the layout the output draws) lies on the reading line.
double outputDocumentTop(const OutputFrame &frame, double anchor);

// The operator's anchor (document units, its layout): the point of the script under the
// middle of its reading line when the document's top is at `documentTop` (negative once scrolled).
double operatorAnchor(const OperatorArea &area, double documentTop);

// The same point of the script in another layout of it: the line that holds it in the
// operator's layout (top and height) and the same text's line in the other layout keep
// the point at the same fraction of the line's height.
double anchorInOtherLayout(double anchor, double lineTop, double lineHeight, double otherLineTop,
                           double otherLineHeight);

// Output pixels to the screen's device pixels, which the frame meter counts.
inline double outputDevicePixels(const OutputScreen &screen, double logical)
{
    return logical * screen.devicePixelRatio;
}

} // namespace tellora
