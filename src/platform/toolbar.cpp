/*
 * Arranges push buttons in a grid of equal cells that wraps to the available width, and reports
 * each click by the button's key. One routine serves both measuring and placing, so the height
 * told to the parent layout comes from the same arithmetic that positions the buttons. The picture
 * key is kept on each button, which lets the image list be set before or after the buttons are
 * added.
 */
#include "platform/toolbar.h"

#include "core/twips.h"
#include "platform/imagelist.h"

#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace tellora {

Toolbar::Toolbar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Toolbar::SetImageList(const ImageList *images)
{
    // Only the pointer is kept and AddButton uses it again later, so the list must stay alive
    // until another list or null is set. Null clears the pictures.
    m_images = images;
    for (QToolButton *b : std::as_const(m_buttons)) {
        const QString imageKey = b->property("tellora.imageKey").toString();
        b->setIcon(m_images ? m_images->ExtractIcon(imageKey) : QIcon());
    }
}

QToolButton *Toolbar::AddButton(const QString &key, const QString &caption, const QString &imageKey)
{
    auto *b = new QToolButton(this);
    b->setObjectName(key);
    b->setText(caption);
    b->setProperty("tellora.imageKey", imageKey);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    if (m_images)
        b->setIcon(m_images->ExtractIcon(imageKey));
    // The lambda holds its own copy of key, so it outlives the caller's string.
    connect(b, &QToolButton::clicked, this, [this, key] { emit ButtonClick(key); });
    m_buttons.append(b);
    b->show();
    // A wider or taller newcomer enlarges the cell for all buttons, so the whole grid is placed
    // again; updateGeometry() then tells the parent layout that the size hint has changed.
    layoutButtons(width(), true);
    updateGeometry();
    return b;
}

void Toolbar::SetToolTipText(const QString &key, const QString &text)
{
    if (QToolButton *b = button(key))
        b->setToolTip(text);
}

QToolButton *Toolbar::button(const QString &key) const
{
    for (QToolButton *b : m_buttons) {
        if (b->objectName() == key)
            return b;
    }
    return nullptr;
}

QStringList Toolbar::keys() const
{
    QStringList list;
    for (const QToolButton *b : m_buttons)
        list.append(b->objectName());
    return list;
}

float Toolbar::ButtonHeight() const { return pixelsToTwips(layoutButtons(width(), false)); }

float Toolbar::ButtonHeightForWidth(float widthTwips) const
{
    return pixelsToTwips(layoutButtons(std::max(0, twipsToPixels(widthTwips)), false));
}

QSize Toolbar::sizeHint() const
{
    // The preferred size is a single row holding every button.
    QSize cell;
    for (const QToolButton *b : m_buttons)
        cell = cell.expandedTo(b->sizeHint());
    return QSize(cell.width() * int(m_buttons.size()), cell.height());
}

int Toolbar::heightForWidth(int width) const { return layoutButtons(width, false); }

void Toolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons(event->size().width(), true);
}

int Toolbar::layoutButtons(int width, bool apply) const
{
    if (m_buttons.isEmpty())
        return 0;
    // Every button gets the size of the largest, like a classic toolbar; rows wrap so
    // that no button is ever cut off.
    QSize cell;
    for (const QToolButton *b : m_buttons)
        cell = cell.expandedTo(b->sizeHint());
    // With width 250 and cells 80 wide, 3 buttons fit in a row, and 7 buttons need (7 + 3 - 1) / 3
    // = 3 rows. The inner max prevents a division by zero; the outer one keeps one button per row
    // when the width is less than a cell.
    const int perRow = std::max(1, width / std::max(1, cell.width()));
    const int rows = (int(m_buttons.size()) + perRow - 1) / perRow;
    if (apply) {
        for (int i = 0; i < int(m_buttons.size()); ++i)
            m_buttons[i]->setGeometry((i % perRow) * cell.width(), (i / perRow) * cell.height(), cell.width(),
                                      cell.height());
    }
    return rows * cell.height();
}

} // namespace tellora
