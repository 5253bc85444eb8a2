#pragma once

#include "settings/appearance.h"

class QWidget;

namespace tellora {

class RichTextBox;
struct BoxFont;

// Start-up steps 2 to 4: the whole script gets foreColor, rtDoc's Tag its decimal text,
// the font and background are set, the selection left empty; picLine gets lineColor and
// picBack rtDoc's background.
void ApplyAppearance(const Appearance &appearance, RichTextBox &rtDoc, QWidget &picLine, QWidget &picBack);

// The recolouring both start-up and the options dialog's OK do on the document: the whole
// text (marked stretches too) gets foreColor, Tag its decimal text, then the font and the
// background; the selection is left empty.
void ApplyToDocument(RichTextBox &rtDoc, qint32 foreColor, const BoxFont &font, qint32 backColor);

// What SaveAppearance reads back from the live controls (foreColor from rtDoc's Tag,
// the font with its size rounded half-to-even, backColor, lineColor from picLine).
Appearance CaptureAppearance(const RichTextBox &rtDoc, const QWidget &picLine);

} // namespace tellora
