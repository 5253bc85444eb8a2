#include "core/readouts.h"

#include "core/prompterview.h"
#include "core/rounding.h"
#include "settings/conversions.h"

#include <algorithm>
#include <cmath>

namespace tellora {

QString FormatTime(qint32 lSeconds)
{
    const qint32 seconds = std::max<qint32>(lSeconds, 0);
    return QString::number(seconds / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void UpdateProgress(PrompterView &view, bool bSmooth)
{
    const float viewport = view.viewportHeight();
    const float document = view.documentHeight();
    if (document == viewport)
        return; // static: both readouts keep what they showed

    // A document that is not static is more than a viewport taller than the viewport,
    // so the range is at least 1.
    const qint32 range = std::max<qint32>(roundToInt32(double(document) - double(viewport)), 1);
    const double scrolled = std::fabs(double(view.documentTop()));

    // Beyond its range (after the document was shortened) the formulas would give more
    // than 100 % and a negative time; the bar is made for 0..100 and the label for >= 0.
    const float percent = float(scrolled * 100.0 / double(range));
    view.setProgress(std::clamp(percent, 0.0f, 100.0f));

    const qint64 stepLength = qint64(view.speed()) * 3 + 5;
    const qint64 remaining
        = std::max<qint64>(roundToInt32(view.directionUp() ? double(range) - scrolled : scrolled), 0);
    const double steps = roundHalfEven(double(remaining) / double(std::max<qint64>(stepLength, 1)));
    const double milliseconds = steps * 20.0;
    const qint32 seconds = roundToInt32(milliseconds / 1000.0);
    const QString secondsText = QString::number(seconds);

    if (numericValue(view.timeLeftTag()) == 0.0)
        view.setTimeLeftTag(secondsText); // the reference is set afresh
    if (numericValue(view.timeLeftTag()) > double(seconds) || !bSmooth) {
        view.setTimeLeftTag(secondsText);
        view.setTimeLeftCaption(FormatTime(seconds));
    }
}

} // namespace tellora
