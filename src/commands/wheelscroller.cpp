#include "wheelscroller.h"

#include <QChildEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace tellora {

WheelScroller::WheelScroller(QWidget *picBack, std::function<void(int iDir)> scroll,
                             std::function<void()> focus, QObject *parent)
    : QObject(parent), m_picBack(picBack), m_scroll(std::move(scroll)), m_focus(std::move(focus)),
      m_wheelPresent(detectWheelPresent())
{
    watch(m_picBack);
}

bool WheelScroller::detectWheelPresent()
{
    QList<QInputDevice::DeviceType> types;
    const auto devices = QInputDevice::devices();
    for (const QInputDevice *device : devices)
        types.append(device->type());
    return wheelPresentAmong(types);
}

bool WheelScroller::wheelPresentAmong(const QList<QInputDevice::DeviceType> &deviceTypes)
{
    if (deviceTypes.isEmpty())
        return true;
    return deviceTypes.contains(QInputDevice::DeviceType::Mouse)
        || deviceTypes.contains(QInputDevice::DeviceType::TouchPad);
}

// The wheel counts over picBack and everything inside it, including controls created
// later (the marking copy), so every descendant widget gets the filter.
void WheelScroller::watch(QObject *object)
{
    object->installEventFilter(this);
    const auto children = object->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool WheelScroller::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::Wheel:
        WheelScroll(*static_cast<QWheelEvent *>(event));
        // Consumed even without a wheel: no box inside picBack may scroll its own content,
        // which would part it from the prompter's geometry.
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WheelScroller::WheelScroll(const QWheelEvent &event)
{
    if (!m_wheelPresent)
        return;
    int delta = event.angleDelta().y();
    // Some platforms turn Alt+wheel into a horizontal turn; the modifier keys make no
    // difference here, so take the turn back.
    if (delta == 0 && event.modifiers().testFlag(Qt::AltModifier))
        delta = event.angleDelta().x();
    const int notches = m_accumulator.add(delta);
    // Away from the user (positive) goes back toward the start, like the Up arrow.
    const int iDir = notches > 0 ? -1 : 1;
    for (int i = 0; i < std::abs(notches); ++i)
        m_scroll(iDir);
    if (delta != 0)
        m_focus();
}

} // namespace tellora
