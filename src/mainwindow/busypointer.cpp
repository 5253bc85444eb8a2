/*
 * Counts holders in a property of the widget, so separate objects agree on who is first and who is
 * last. The first saves the area's pointer and the last restores it; repeating the same set()
 * changes nothing.
 */
#include "mainwindow/busypointer.h"

#include <QCursor>

namespace tellora {

namespace {
// Kept on the area itself, so every holder of it shares them.
constexpr char kHolders[] = "tellora-busy-holders";
constexpr char kOwnPointer[] = "tellora-own-pointer";
} // namespace

void BusyPointer::set(bool busy)
{
    if (busy == m_held)
        return;
    m_held = busy;
    if (!m_area)
        return;
    const int holders = std::max(0, m_area->property(kHolders).toInt() + (busy ? 1 : -1));
    m_area->setProperty(kHolders, holders);
    if (busy && holders == 1) {
        // An invalid value records that the area had no cursor of its own, so the last release
        // unsets it and the parent's shows again.
        m_area->setProperty(kOwnPointer,
                            m_area->testAttribute(Qt::WA_SetCursor) ? QVariant::fromValue(m_area->cursor())
                                                                    : QVariant());
        m_area->setCursor(Qt::BusyCursor);
    } else if (!busy && holders == 0) {
        const QVariant own = m_area->property(kOwnPointer);
        if (own.isValid())
            m_area->setCursor(own.value<QCursor>());
        else
            m_area->unsetCursor();
    }
}

} // namespace tellora
