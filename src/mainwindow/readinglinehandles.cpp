#include "readinglinehandles.h"

#include "core/twips.h"
#include "display/scriptsurface.h"
#include "platform/control.h"
#include "platform/richtextbox.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

#include <algorithm>

namespace tellora {

// Qt has no drag-and-drop of controls: a button press on a handle starts a drag that the
// press's implicit mouse grab carries to the release. The control under the pointer is
// found from the window's geometry, since the script box lets the pointer through.
ReadingLineHandles::ReadingLineHandles(QWidget *window, QWidget *picBack, QWidget *picMove,
                                       QWidget *picResize, QWidget *picLine, QObject *parent)
    : QObject(parent), m_window(window), m_picBack(picBack), m_picMove(picMove), m_picResize(picResize),
      m_picLine(picLine), m_outline(new QRubberBand(QRubberBand::Rectangle, picMove->parentWidget()))
{
    m_outline->setObjectName(QStringLiteral("dragOutline"));
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_outline->hide();
    SetMousePointer(m_picMove, kPointerSize);
    SetMousePointer(m_picResize, kPointerSizeNS);
    m_picMove->installEventFilter(this);
    m_picResize->installEventFilter(this);
}

bool ReadingLineHandles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picMove && watched != m_picResize)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Any button, any modifiers; a quick second press arrives as a double click.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!dragging())
            BeginDrag(static_cast<QWidget *>(watched), mouse->globalPosition(), float(mouse->position().y()));
        return true;
    }
    case QEvent::MouseMove:
        if (dragging())
            DragOver(static_cast<QMouseEvent *>(event)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease:
        if (dragging())
            DragDrop(static_cast<QMouseEvent *>(event)->globalPosition());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ReadingLineHandles::BeginDrag(QWidget *source, QPointF globalPos, float grabOffset)
{
    m_source = source;
    m_grabOffset = grabOffset;
    m_outline->raise();
    placeOutline(globalPos);
    m_outline->show();
    DragOver(globalPos);
}

void ReadingLineHandles::DragOver(QPointF globalPos)
{
    placeOutline(globalPos);
    float y = 0;
    const auto pointer = dragOverPointer(dragSourceNamed(m_source->objectName()), targetAt(globalPos, y));
    if (pointer && MousePointer(m_source) != *pointer)
        SetMousePointer(m_source, *pointer);
}

void ReadingLineHandles::DragDrop(QPointF globalPos)
{
    QWidget *source = m_source;
    m_source = nullptr;
    m_outline->hide();

    float y = 0;
    const DropTarget target = targetAt(globalPos, y);
    HandleGeometry geometry = readGeometry();
    const DropOutcome outcome = applyDrop(geometry, dragSourceNamed(source->objectName()), target, y);
    if (outcome.geometryChanged)
        writeGeometry(geometry);
    if (outcome.pointer)
        SetMousePointer(source, *outcome.pointer);
}

DropTarget ReadingLineHandles::targetAt(QPointF globalPos, float &y) const
{
    // The handles lie in the window's inner area; Y counts from its top.
    QWidget *inner = m_picMove->parentWidget();
    const QPointF point = inner->mapFromGlobal(globalPos);
    if (!inner->window()->isVisible() || !QRectF(inner->rect()).contains(point))
        return DropTarget::Other;

    QWidget *hit = inner->childAt(point.toPoint());
    const float innerY = float(point.y()) * kTwipsPerPixel;
    if (hit == nullptr) {
        y = innerY;
        return DropTarget::Window;
    }
    while (hit->parentWidget() != inner)
        hit = hit->parentWidget();
    if (hit == m_picMove) {
        y = innerY - Top(m_picMove);
        return DropTarget::MoveHandle;
    }
    if (hit == m_picBack)
        return overControlInBack(m_picBack->mapFrom(inner, point.toPoint())) ? DropTarget::Other
                                                                             : DropTarget::BackSurface;
    return DropTarget::Other;
}

// rtDoc (and the marking copy) let the pointer through, so childAt cannot see them; their
// visible rectangles decide. The surface that paints the script and band does not count;
// rtDoc, which it paints, counts by its own rectangle.
bool ReadingLineHandles::overControlInBack(QPoint pointInBack) const
{
    const auto children = m_picBack->children();
    const QRect area = m_picBack->rect();
    return std::any_of(children.cbegin(), children.cend(), [pointInBack, area](const QObject *child) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (widget == nullptr || widget->isWindow() || qobject_cast<const ScriptSurface *>(widget) != nullptr)
            return false;
        const auto *box = qobject_cast<const RichTextBox *>(widget);
        if (box != nullptr && box->paintedElsewhere())
            return box->Visible() && box->pixelRect().intersected(area).contains(pointInBack);
        return !widget->isHidden() && widget->geometry().contains(pointInBack);
    });
}

// A band across the window, the dragged handle's height, held where the handle was grabbed.
void ReadingLineHandles::placeOutline(QPointF globalPos)
{
    QWidget *inner = m_outline->parentWidget();
    const int top = qRound(inner->mapFromGlobal(globalPos).y() - m_grabOffset);
    m_outline->setGeometry(0, top, inner->width(), std::max(2, m_source->height()));
}

HandleGeometry ReadingLineHandles::readGeometry() const
{
    HandleGeometry g;
    g.moveTop = Top(m_picMove);
    g.moveHeight = Height(m_picMove);
    g.resizeTop = Top(m_picResize);
    g.resizeHeight = Height(m_picResize);
    g.lineTop = Top(m_picLine);
    g.lineHeight = Height(m_picLine);
    g.backTop = Top(m_picBack);
    g.backHeight = Height(m_picBack);
    return g;
}

void ReadingLineHandles::writeGeometry(const HandleGeometry &g)
{
    SetTop(m_picMove, g.moveTop);
    SetHeight(m_picMove, g.moveHeight);
    SetTop(m_picResize, g.resizeTop);
    SetTop(m_picLine, g.lineTop);
    SetHeight(m_picLine, g.lineHeight);
    emit lineMoved();
}

} // namespace tellora
