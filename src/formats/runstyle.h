#pragma once

#include "formats/formattedtext.h"

#include <optional>

namespace tellora {

// Run formatting as a style sheet states it: only what is set there. A style, then the
// style it is based on, then the document's defaults fill what is left unset.
struct RunStyle {
    std::optional<bool> bold, italic, underline, strike, hidden;
    std::optional<std::optional<quint32>> colour; // set to nullopt: automatic colour
    std::optional<double> points;

    void inheritFrom(const RunStyle &base);
    TextRun makeRun(QString text) const;
};

// How a numbered list counts.
enum class NumberFormat { Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman, Bullet, None };
QString formatListNumber(int value, NumberFormat format);

// Whether a word processor's bullet character can be shown as it is: symbol-font
// bullets sit in the private use area and mean nothing in the script's font.
QString printableBullet(QStringView bullet);

} // namespace tellora
