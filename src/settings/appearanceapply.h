#pragma once

#include "settings/appearance.h"

class QWidget;

namespace tellora {

class RichTextBox;

// Start-up steps 2 to 4: the whole script gets foreColor, rtDoc's Tag its decimal text,
// the font and background are set, the selection left empty; picLine gets lineColor and
// picBack rtDoc's background.
void ApplyAppearance(const Appearance &appearance, RichTextBox &rtDoc, QWidget &picLine, QWidget &picBack);

// What SaveAppearance reads back from the live controls (foreColor from rtDoc's Tag,
// the font with its size rounded half-to-even, backColor, lineColor from picLine).
Appearance CaptureAppearance(const RichTextBox &rtDoc, const QWidget &picLine);

} // namespace tellora
