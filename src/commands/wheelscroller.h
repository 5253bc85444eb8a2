#pragma once

#include "commands/wheelaccumulator.h"

#include <QInputDevice>
#include <QList>
#include <QObject>

#include <functional>

class QWheelEvent;
class QWidget;

namespace tellora {

// Mouse wheel over the viewport (picBack and everything inside it): one
// scroll(-sign) call per notch of 120 angle units (small deltas accumulate), then focus().
class WheelScroller : public QObject {
    Q_OBJECT

public:
    WheelScroller(QWidget *picBack, std::function<void(int iDir)> scroll, std::function<void()> focus,
                  QObject *parent = nullptr);

    bool wheelPresent() const { return m_wheelPresent; }
    void setWheelPresent(bool present) { m_wheelPresent = present; }

    // Whether the desktop has a wheel: a mouse or a touchpad among its pointing devices.
    // A platform that lists no devices at all (offscreen, some remote sessions) is taken
    // to have one, since wheel events that do arrive should still scroll.
    static bool detectWheelPresent();
    static bool wheelPresentAmong(const QList<QInputDevice::DeviceType> &deviceTypes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);
    void WheelScroll(const QWheelEvent &event);

    QWidget *m_picBack;
    std::function<void(int)> m_scroll;
    std::function<void()> m_focus;
    bool m_wheelPresent = true;
    WheelAccumulator m_accumulator;
};

} // namespace tellora
