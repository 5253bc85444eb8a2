#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tellora {

// The formatting a script keeps from a document. Fonts and absolute sizes are not kept:
// the script has one font, the user's; a size is kept as a step larger or smaller than
// the body text, so it follows the script's font size.
struct TextRun {
    QString text; // no line breaks: each break starts a new paragraph
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<quint32> colour; // 0xRRGGBB; none: the script's text colour
    double points = 0; // as read, in points; 0 when the document gives none
    int sizeStep = 0; // set by assignSizeSteps: 0 body, 1.. larger, -1.. smaller
};

enum class ParagraphAlignment { Left, Centre, Right, Justify };

struct TextParagraph {
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    std::vector<TextRun> runs;

    QString plainText() const;
};

struct FormattedText {
    std::vector<TextParagraph> paragraphs;
};

// The steps a size may take, as ratios to the body size; the step of a run is the one
// nearest its ratio. The same steps as the rich text layout's size adjustment, so a step
// maps onto the script's font size whatever that is.
inline constexpr int kSmallestSizeStep = -2;
inline constexpr int kLargestSizeStep = 4;
double sizeStepRatio(int step);
int nearestSizeStep(double ratio);

// The body size is the size most characters have, unless given; every run then gets its
// step.
void assignSizeSteps(FormattedText &text, double bodyPoints = 0);

// Appends to the paragraph, merging with its last run when the formatting is the same.
void appendRun(TextParagraph &paragraph, TextRun run);
// Puts the run before the paragraph's first one, merging the same way.
void prependRun(TextParagraph &paragraph, TextRun run);

// Adds a table cell to a row: a tab before every cell but the first, the cell's
// paragraphs joined by spaces. The row takes the alignment of its first text.
void appendCell(TextParagraph &row, FormattedText cell, bool firstCell);

// Roman numerals and letters for numbered lists ("iv", "C", "aa").
QString romanNumeral(int value, bool upper);
QString alphabeticNumeral(int value, bool upper);

} // namespace tellora
