#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace tellora {

// Mouse wheel over the viewport (picBack and everything inside it): one
// scroll(-sign) call per notch of 120 angle units (small deltas accumulate), then focus().
class WheelScroller : public QObject
{
    Q_OBJECT

public:
    WheelScroller(QWidget *picBack, std::function<void(int iDir)> scroll, std::function<void()> focus,
                  QObject *parent = nullptr);

    bool wheelPresent() const { return m_wheelPresent; }
    void setWheelPresent(bool present) { m_wheelPresent = present; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_picBack;
    std::function<void(int)> m_scroll;
    std::function<void()> m_focus;
    bool m_wheelPresent = true;
    int m_pendingAngle = 0;
};

} // namespace tellora
