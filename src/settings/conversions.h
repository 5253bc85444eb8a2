#pragma once

#include <QStringView>

#include <optional>

namespace tellora {

// The numeric reading of a stored text: blanks (space, tab, CR, LF) skipped anywhere,
// decimal (sign, digits, point, fraction, exponent) or "&H" hex optionally closed by "&";
// short hex (<= FFFF) without the closing "&" is signed 16-bit. Stops at the first
// character that fits neither form; no number gives 0. Not yet rounded.
double numericValue(QStringView text);

// The numeric reading rounded half-to-even and checked against the type's range;
// nullopt when it does not fit.
std::optional<qint32> toInt32(QStringView text);
std::optional<qint16> toInt16(QStringView text);

// "True"/"False" in any case, or a number (0 false, anything else true); nullopt otherwise.
std::optional<bool> toTruth(QStringView text);

QString truthText(bool value); // "True" or "False"

} // namespace tellora
