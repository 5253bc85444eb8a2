/*
 * Stands in for the font and colour dialogs so that tests run without user input, and adds helpers
 * for comparing fonts. A test queues its answers first, runs the code that opens the choosers,
 * then checks the recorded opening values. The comparison macro returns from the test on failure
 * and may evaluate its arguments more than once, so pass it plain values.
 */
#pragma once

#include "settings/optionchoosers.h"

#include <QList>

#include <deque>

namespace tellora::test {

// Choosers answered by the test: each call records what it was opened with and takes the
// next scripted answer (nullopt = the user cancelled; no answer left also cancels).
class FakeChoosers : public OptionChoosers {
public:
    std::optional<FontChoice> chooseFont(const FontChoice &initial, QWidget *) override
    {
        // Recorded before the queue is looked at, so a call that ends in a cancel is still
        // counted.
        fontOpenedWith.append(initial);
        if (fontAnswers.empty())
            return std::nullopt;
        // Copied out before pop_front(), which destroys the element that front() refers to.
        const std::optional<FontChoice> answer = fontAnswers.front();
        fontAnswers.pop_front();
        return answer;
    }

    std::optional<qint32> chooseColour(qint32 initial, QWidget *) override
    {
        colourOpenedWith.append(initial);
        if (colourAnswers.empty())
            return std::nullopt;
        const std::optional<qint32> answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }

    // Used from the front, one answer a call. Fonts and colours have separate queues, so the order
    // between the two kinds is not recorded.
    std::deque<std::optional<FontChoice>> fontAnswers;
    std::deque<std::optional<qint32>> colourAnswers;
    QList<FontChoice> fontOpenedWith;
    QList<qint32> colourOpenedWith;
};

inline bool sameFont(const BoxFont &a, const BoxFont &b)
{
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline && a.strikethrough == b.strikethrough;
}

// Each style that is set adds its own word with a leading space, giving for example "Sans 12pt
// bold italic"; unset ones add nothing.
inline QString describe(const BoxFont &f)
{
    return QStringLiteral("%1 %2pt%3%4%5%6")
        .arg(f.name)
        .arg(f.size)
        .arg(f.bold ? " bold" : "", f.italic ? " italic" : "", f.underline ? " underline" : "",
             f.strikethrough ? " strikethrough" : "");
}

} // namespace tellora::test

// Lets QCOMPARE print fonts when they differ.
#define TELLORA_COMPARE_FONT(actual, expected)                                                               \
    QVERIFY2(tellora::test::sameFont((actual), (expected)),                                                  \
             qPrintable(tellora::test::describe(actual) + QStringLiteral(" != ")                             \
                        + tellora::test::describe(expected)))
