#pragma once

#include <QtGlobal>

class QWidget;

namespace tellora {

class RichTextBox;

// The reader's place: which character of the script lies at the reading line, and how
// far into its line the line cuts, so the same place can be brought back after the text
// re-wraps (a new width or font) or at the next start.
struct ReadingPlace {
    qint32 character = 0; // the box's character position (CR LF counts two)
    float intoLine = 0; // twips from the top of that character's line to the reading line
};

// picLine and the box share their container (picBack); lengths in twips.
ReadingPlace readingPlaceOf(const RichTextBox &doc, const QWidget &picLine);

// The box's Top that puts the place at the reading line again, at the box's present
// width; not yet limited to the scroll range.
float topForReadingPlace(const RichTextBox &doc, const QWidget &picLine, const ReadingPlace &place);

// The engine's own limits: the top stays within the scroll range, a static script at 0.
float withinScrollRange(float top, float documentHeight, float viewportHeight);

// One wheel notch on a box shown in the viewport (the marking copy): iDir +1 on, -1 back.
void scrollBoxByWheelStep(RichTextBox &box, int iDir, float viewportHeight);

} // namespace tellora
