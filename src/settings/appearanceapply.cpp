/*
 * Moves an appearance between its stored form and the live controls. ApplyAppearance lays the
 * stored font fields over the box's font and hands the document's share to ApplyToDocument;
 * CaptureAppearance reads the controls back. The text colour travels through the box's Tag, so it
 * has to be written together with the colour itself.
 */
#include "settings/appearanceapply.h"

#include "core/rounding.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "settings/conversions.h"

#include <QWidget>

#include <algorithm>
#include <limits>

namespace tellora {

void ApplyToDocument(RichTextBox &rtDoc, qint32 foreColor, const BoxFont &font, qint32 backColor)
{
    // SetSelColor works on the selection, so the whole text is selected first.
    rtDoc.SetSelStart(0);
    rtDoc.SetSelLength(rtDoc.TextLength());
    rtDoc.SetSelColor(foreColor);
    rtDoc.SetTag(QString::number(foreColor));
    rtDoc.SetFont(font);
    rtDoc.SetBackColor(backColor);
    rtDoc.SetSelLength(0);
}

void ApplyAppearance(const Appearance &appearance, RichTextBox &rtDoc, QWidget &picLine, QWidget &picBack)
{
    // Starts from the box's own font, so a field not set below keeps its value.
    BoxFont font = rtDoc.Font();
    font.name = appearance.fontName;
    font.bold = appearance.fontBold;
    font.italic = appearance.fontItalic;
    font.size = appearance.fontSize;
    font.strikethrough = appearance.fontStrikethrough;
    font.underline = appearance.fontUnderline;
    ApplyToDocument(rtDoc, appearance.foreColor, font, appearance.backColor);

    SetBackColor(&picLine, appearance.lineColor);
    SetBackColor(&picBack, rtDoc.BackColor());
}

Appearance CaptureAppearance(const RichTextBox &rtDoc, const QWidget &picLine)
{
    Appearance appearance;
    // The tag is only ever written by this program; anything unreadable counts as 0,
    // as an empty tag does.
    appearance.foreColor = toInt32(rtDoc.Tag()).value_or(0);

    const BoxFont font = rtDoc.Font();
    appearance.fontName = font.name;
    appearance.fontBold = font.bold;
    appearance.fontItalic = font.italic;
    // Stored in whole points; kept within what the size key can hold and above zero.
    const double points = roundHalfEven(font.size);
    // 12.5 is stored as 12 and 0.4 as 1; 40000 becomes 32767, as the cast could not hold it.
    appearance.fontSize = qint16(std::clamp(points, 1.0, double(std::numeric_limits<qint16>::max())));
    appearance.fontStrikethrough = font.strikethrough;
    appearance.fontUnderline = font.underline;

    appearance.backColor = rtDoc.BackColor();
    appearance.lineColor = BackColor(&picLine);
    return appearance;
}

} // namespace tellora
