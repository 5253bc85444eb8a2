#pragma once

class QLabel;

namespace tellora {

class RichTextBox;

// Steps 1 to 4 of the document measurement: the label is hidden, given the size and then
// the name of the box's font in the regular style, sized to one line of "Some Text", and
// its height is returned in twips (it keeps that size afterwards).
float MeasureLineHeight(QLabel *lblHeightFinder, const RichTextBox &doc);

} // namespace tellora
