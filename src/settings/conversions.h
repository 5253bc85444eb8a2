#pragma once

#include <QStringView>

#include <optional>

namespace tellora {

// The numeric reading of a stored text: blanks (space, tab, line feed) skipped anywhere,
// decimal (sign, digits, point, fraction, exponent) or "&H" hex optionally closed by "&";
// short hex (<= FFFF) without the closing "&" is signed 16-bit, other hex up to FFFFFFFF
// signed 32-bit. Hex beyond 32 bits reads as 2^32, which no 32-bit type holds, so toInt32
// and toInt16 refuse it; a decimal beyond the double range reads as an infinity. Stops at
// the first character that fits neither form; no number gives 0. Not yet rounded.
double numericValue(QStringView text);

struct NumericReading {
    double value = 0; // what numericValue gives
    bool found = false; // at least one digit was read (decimal or hex)
    bool complete = false; // found, and nothing but blanks follows the number
};
NumericReading readNumber(QStringView text);

// The numeric reading rounded half-to-even and checked against the type's range;
// nullopt when it does not fit.
std::optional<qint32> toInt32(QStringView text);
std::optional<qint16> toInt16(QStringView text);

// "True"/"False" in any case, or a number (0 false, anything else true); nullopt otherwise.
std::optional<bool> toTruth(QStringView text);

QString truthText(bool value); // "True" or "False"

} // namespace tellora
