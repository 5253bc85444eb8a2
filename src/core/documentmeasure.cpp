/*
 * Stateless arithmetic that turns text and viewport sizes into a document height, a line estimate
 * and font sizes.
 */
#include "core/documentmeasure.h"

#include <algorithm>
#include <cmath>

namespace tellora {

float documentHeightFor(float lineHeight, qint32 lastLine, float viewportHeight)
{
    // For n lines (lastLine n - 1) the extent is the height of n - 2 lines.
    float extent = lineHeight * float(qint64(lastLine) - 1);
    if (extent > viewportHeight)
        extent = extent - viewportHeight / 10.0f;
    // An extent up to about 1.1 viewports ends here as static: with a viewport of 6000, 6500
    // becomes 5900, then 6000. A scrolling result therefore exceeds two viewports.
    if (extent < viewportHeight)
        extent = viewportHeight;
    if (extent > viewportHeight)
        return viewportHeight + extent;
    return viewportHeight; // static
}

qint64 estimatedLineCount(QStringView text, double charWidth, double lineWidth)
{
    const double perLine = std::max(1.0, lineWidth / std::max(charWidth, 0.01)); // characters
    qint64 lines = 0;
    qint64 paragraph = 0;
    const auto endParagraph = [&] {
        lines += std::max<qint64>(1, qint64(std::ceil(double(paragraph) / perLine)));
        paragraph = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // CR LF is one break; counting both would add an empty paragraph.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endParagraph();
        } else {
            ++paragraph;
        }
    }
    // Text after the last break counts too, so empty text gives 1 line.
    endParagraph();
    return lines;
}

double largestFittingFontSize(float viewportHeight)
{
    constexpr double kTwipsPerPoint = 20;
    constexpr double kLineToEm = 1.3;
    // 6000 twips are 300 points; 300 / 1.3 is about 230.8, so 230.
    return std::max(1.0, std::floor(double(viewportHeight) / kTwipsPerPoint / kLineToEm));
}

double shownPointSize(double size, double limit)
{
    const double wanted = size > 0 ? size : 8.25;
    return limit > 0 ? std::min(wanted, limit) : wanted;
}

} // namespace tellora
