#include "settings/previewbox.h"

#include "core/colourvalue.h"
#include "platform/systemcolours.h"

#include <QKeyEvent>
#include <QPalette>

namespace tellora {

namespace {
// A new text box shows the window text on the window background (system colours 8 and 5).
constexpr int kWindowText = 8;
constexpr int kWindow = 5;
} // namespace

QFont qFontOf(const BoxFont &font)
{
    QFont result(font.name);
    if (font.size > 0)
        result.setPointSizeF(font.size);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikethrough);
    return result;
}

PreviewBox::PreviewBox(QWidget *parent)
    : QPlainTextEdit(parent), m_foreColor(systemColour(kWindowText)), m_backColor(systemColour(kWindow))
{
    m_font.name = QPlainTextEdit::font().family();
    m_font.size = QPlainTextEdit::font().pointSizeF();
    showColours();
}

void PreviewBox::SetFont(const BoxFont &font)
{
    m_font = font;
    setFont(qFontOf(font));
}

void PreviewBox::SetForeColor(qint32 colour)
{
    m_foreColor = colour;
    showColours();
}

void PreviewBox::SetBackColor(qint32 colour)
{
    m_backColor = colour;
    showColours();
}

void PreviewBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PreviewBox::showColours()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, toQColor(m_foreColor));
    colours.setColor(QPalette::Base, toQColor(m_backColor));
    setPalette(colours);
}

} // namespace tellora
