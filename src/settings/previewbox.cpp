/*
 * Shows the sample text in the pending font and colours while keeping the given values apart from
 * what is drawn. The font and colour getters answer from the members, not from the widget's font
 * or palette, so a substituted face or colour never leaks back to the caller. Each colour change
 * goes through showColours, which works out the drawn colour, the note and the palette together.
 */
#include "settings/previewbox.h"

#include "core/colourvalue.h"
#include "platform/systemcolours.h"
#include "settings/readablescript.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

namespace tellora {

namespace {
// A new text box shows the window text on the window background (system colours 8 and 5).
constexpr int kWindowText = 8;
constexpr int kWindow = 5;
} // namespace

// A size of 0 or less is skipped, since Qt rejects it; the font then keeps its default size.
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
    // The note must exist before showColours runs, which shows or hides it.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblContrastNote"));
    m_note->setWordWrap(true);
    m_note->setAutoFillBackground(true);
    m_note->hide();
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
    // Ignoring the event lets it travel on to the parent; returning before the base class keeps a
    // line break out of the sample.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool PreviewBox::showsSubstitute() const
{
    return ReadableScript::shownScriptColour(m_foreColor, m_backColor) != m_foreColor;
}

void PreviewBox::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeNote();
}

void PreviewBox::placeNote()
{
    const QRect inside = viewport()->geometry();
    const int height = m_note->heightForWidth(inside.width());
    // The height follows from the wrapped text at this width. QRect::bottom() is the last row
    // inside, hence the + 1: with bottom 100 and a height of 30 the note starts at 71 and ends on
    // row 100.
    m_note->setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
}

void PreviewBox::showColours()
{
    const qint32 shown = ReadableScript::shownScriptColour(m_foreColor, m_backColor);
    if (shown != m_foreColor) {
        // A colour that differs from the chosen one can only be black or white, so testing for 0
        // is enough to name it.
        m_note->setText(tr("The chosen text colour is hard to read on this background; the script is "
                           "shown in %1 instead.")
                            .arg(shown == 0 ? tr("black") : tr("white")));
        m_note->show();
        // Placed again after setText, because a different text can wrap to a different height.
        placeNote();
    } else {
        m_note->hide();
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Text, toQColor(shown));
    colours.setColor(QPalette::Base, toQColor(m_backColor));
    setPalette(colours);
}

} // namespace tellora
