/*
 * Merges run formatting level by level, turns the result into a text run, and makes list labels
 * from numbers and bullets. inheritFrom has to be called from the nearest style outwards, since a
 * field once set is not replaced, and makeRun last, where whatever is still unset gets a plain
 * default.
 */
#include "formats/runstyle.h"

namespace tellora {

namespace {

template<typename T> void fill(std::optional<T> &field, const std::optional<T> &base)
{
    if (!field.has_value())
        field = base;
}

} // namespace

void RunStyle::inheritFrom(const RunStyle &base)
{
    fill(bold, base.bold);
    fill(italic, base.italic);
    fill(underline, base.underline);
    fill(strike, base.strike);
    fill(hidden, base.hidden);
    // Only the outer optional is tested, so a colour set to automatic counts as set and stops a
    // base style's red from coming through.
    fill(colour, base.colour);
    fill(points, base.points);
}

TextRun RunStyle::makeRun(QString text) const
{
    TextRun run;
    run.text = std::move(text);
    run.bold = bold.value_or(false);
    run.italic = italic.value_or(false);
    run.underline = underline.value_or(false);
    run.strike = strike.value_or(false);
    if (colour.has_value())
        run.colour = *colour;
    run.points = points.value_or(0);
    return run;
}

QString formatListNumber(int value, NumberFormat format)
{
    switch (format) {
    case NumberFormat::Decimal:
        return QString::number(value);
    case NumberFormat::LowerLetter:
        return alphabeticNumeral(value, false);
    case NumberFormat::UpperLetter:
        return alphabeticNumeral(value, true);
    case NumberFormat::LowerRoman:
        return romanNumeral(value, false);
    case NumberFormat::UpperRoman:
        return romanNumeral(value, true);
    case NumberFormat::Bullet:
    case NumberFormat::None:
        break;
    }
    return {};
}

QString printableBullet(QStringView bullet)
{
    const QString text = bullet.trimmed().toString();
    if (text.isEmpty())
        return QStringLiteral("\u2022");
    // One such character is enough to replace the whole bullet; characters that need a surrogate
    // pair are replaced too.
    for (const QChar c : text)
        if (c.category() == QChar::Other_PrivateUse || c.isSurrogate())
            return QStringLiteral("\u2022");
    return text;
}

} // namespace tellora
