#pragma once

#include <QPointer>
#include <QWidget>

namespace tellora {

// The pointer that says "busy, but you may go on" over an area (the prompter area while
// a Word document is read or a long script is laid out). Several holders may want it at
// once: the area's own pointer comes back when the last one lets go.
class BusyPointer {
public:
    explicit BusyPointer(QWidget *area) : m_area(area) { }
    ~BusyPointer() { set(false); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

    void set(bool busy);
    bool held() const { return m_held; }

private:
    QPointer<QWidget> m_area;
    bool m_held = false;
};

} // namespace tellora
