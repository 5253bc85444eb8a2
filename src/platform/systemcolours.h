#pragma once

#include <QColor>

namespace tellora {

// A colour value (colourvalue.h) as a QColor; system colours 0..24 map onto the
// application palette roles that mean the same (5 window, 8 window text, 15 button
// face, 18 button text, ...). Unknown system colours give the window text colour.
QColor toQColor(qint32 value);
// A QColor as a plain RGB colour value (never a system colour).
qint32 fromQColor(const QColor &colour);

} // namespace tellora
