/*
 * Joins runs into paragraphs and table rows, and works out relative sizes and list numerals. Text
 * is built up run by run, neighbours of equal format being merged, and assignSizeSteps then goes
 * over the finished text, since it needs the lengths of all runs to find the body size.
 */
#include "formats/formattedtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace tellora {

namespace {

// Ratios of the rich text layout's size adjustment -2 .. 4 to the normal size.
constexpr std::array<double, 7> kStepRatios {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};

// Points are compared as well, so runs of different size stay apart until their steps are worked
// out.
bool sameFormat(const TextRun &a, const TextRun &b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.strike == b.strike
        && a.colour == b.colour && a.points == b.points && a.sizeStep == b.sizeStep;
}

} // namespace

QString TextParagraph::plainText() const
{
    QString text;
    for (const TextRun &run : runs)
        text += run.text;
    return text;
}

double sizeStepRatio(int step)
{
    const int clamped = std::clamp(step, kSmallestSizeStep, kLargestSizeStep);
    // Moves the range -2 to 4 onto the indexes 0 to 6; step 0 lands on index 2, the ratio 1.0.
    return kStepRatios[size_t(clamped - kSmallestSizeStep)];
}

int nearestSizeStep(double ratio)
{
    // Written as a negation so that NaN is caught too; the logarithm below needs a positive,
    // finite ratio.
    if (!(ratio > 0) || !std::isfinite(ratio))
        return 0;
    // Nearest on a logarithmic scale: twice as large is as far as half as large.
    int best = 0;
    // The search starts from step 0, which keeps its place on a tie. A ratio of 1.74 gives step 3
    // (2.0), although 1.5 is closer by plain subtraction.
    double bestDistance = std::abs(std::log(ratio));
    for (int step = kSmallestSizeStep; step <= kLargestSizeStep; ++step) {
        const double distance = std::abs(std::log(ratio / sizeStepRatio(step)));
        if (distance < bestDistance) {
            best = step;
            bestDistance = distance;
        }
    }
    return best;
}

// With 900 characters at 12 points and 20 at 18, the body is 12, and the larger runs get 18 / 12 =
// 1.5, which is step 2.
void assignSizeSteps(FormattedText &text, double bodyPoints)
{
    std::map<double, qsizetype> charactersBySize;
    for (const TextParagraph &paragraph : text.paragraphs)
        for (const TextRun &run : paragraph.runs)
            if (run.points > 0)
                charactersBySize[run.points] += run.text.size();
    double body = bodyPoints;
    qsizetype most = -1;
    for (const auto &[points, count] : charactersBySize) {
        if (bodyPoints > 0)
            break;
        // The map runs from small to large and only a higher count replaces the choice, so the
        // smaller size wins a tie.
        if (count > most) {
            body = points;
            most = count;
        }
    }
    // Runs without a size were not counted above and are treated as body text.
    for (TextParagraph &paragraph : text.paragraphs)
        for (TextRun &run : paragraph.runs)
            run.sizeStep = (body > 0 && run.points > 0) ? nearestSizeStep(run.points / body) : 0;
}

void appendRun(TextParagraph &paragraph, TextRun run)
{
    if (run.text.isEmpty())
        return;
    if (!paragraph.runs.empty() && sameFormat(paragraph.runs.back(), run)) {
        paragraph.runs.back().text += run.text;
        return;
    }
    paragraph.runs.push_back(std::move(run));
}

void prependRun(TextParagraph &paragraph, TextRun run)
{
    if (run.text.isEmpty())
        return;
    if (!paragraph.runs.empty() && sameFormat(paragraph.runs.front(), run)) {
        paragraph.runs.front().text.prepend(run.text);
        return;
    }
    paragraph.runs.insert(paragraph.runs.begin(), std::move(run));
}

void appendCell(TextParagraph &row, FormattedText cell, bool firstCell)
{
    if (!firstCell) {
        // The tab copies the format before it so that it merges with that run. It is added even
        // for an empty cell, which keeps later cells in their columns.
        TextRun tab = row.runs.empty() ? TextRun() : row.runs.back();
        tab.text = QStringLiteral("\t");
        appendRun(row, tab);
    }
    bool firstParagraph = true;
    for (TextParagraph &paragraph : cell.paragraphs) {
        // Empty paragraphs add no space, so "a", a blank line and "b" become "a b".
        if (paragraph.runs.empty())
            continue;
        if (!firstParagraph) {
            TextRun space = paragraph.runs.front();
            space.text = QStringLiteral(" ");
            appendRun(row, space);
        } else if (row.plainText().trimmed().isEmpty()) {
            // Up to here the row holds nothing but white space, so this paragraph sets its
            // alignment.
            row.alignment = paragraph.alignment;
        }
        firstParagraph = false;
        for (TextRun &piece : paragraph.runs)
            appendRun(row, std::move(piece));
    }
}

QString romanNumeral(int value, bool upper)
{
    // Numbers outside 1 to 3999 are written in decimal digits.
    if (value <= 0 || value >= 4000)
        return QString::number(value);
    static constexpr std::array<std::pair<int, const char *>, 13> kDigits {{{1000, "m"},
                                                                            {900, "cm"},
                                                                            {500, "d"},
                                                                            {400, "cd"},
                                                                            {100, "c"},
                                                                            {90, "xc"},
                                                                            {50, "l"},
                                                                            {40, "xl"},
                                                                            {10, "x"},
                                                                            {9, "ix"},
                                                                            {5, "v"},
                                                                            {4, "iv"},
                                                                            {1, "i"}}};
    QString text;
    // Takes the largest amount that fits, with pairs such as "cm" listed as amounts of their own:
    // 1994 gives m, cm, xc, iv.
    for (const auto &[amount, digits] : kDigits) {
        while (value >= amount) {
            text += QLatin1String(digits);
            value -= amount;
        }
    }
    return upper ? text.toUpper() : text;
}

QString alphabeticNumeral(int value, bool upper)
{
    if (value <= 0)
        return QString::number(value);
    // 1 a, 26 z, 27 aa, 28 bb (the word processors' way: the letter repeats).
    const int repeat = (value - 1) / 26 + 1;
    // For 54, repeat is 53 / 26 + 1 = 3 and the letter is 53 % 26 = 1 past "a", so the result is
    // "bbb".
    const QChar letter(char16_t((upper ? u'A' : u'a') + (value - 1) % 26));
    // The limit keeps a huge list number from giving a label of thousands of letters.
    return QString(std::min(repeat, 64), letter);
}

} // namespace tellora
