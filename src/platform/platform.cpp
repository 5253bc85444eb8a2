/*
 * Wraps Qt's window, event loop, pointer and clock services in small helpers. The window functions
 * translate between Qt's state flags and number codes and tie windows to their owner, while
 * SteadyClock derives its readings from one elapsed timer, so that they agree with each other.
 */
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace tellora {

// Handlers for input and timers run inside this call, so the caller's state may have changed when
// it returns.
void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int WindowStateCode(const QWidget *window)
{
    const Qt::WindowStates state = window->windowState();
    // Tested first, because a maximised window that is then minimised can carry both flags.
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

void SetWindowStateCode(QWidget *window, int code)
{
    Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (code == 1)
        state |= Qt::WindowMinimized;
    else if (code == 2)
        state |= Qt::WindowMaximized;
    window->setWindowState(state);
}

int ShowModal(QDialog *dialog, QWidget *owner)
{
    // The flags are passed along because setParent without them would turn the dialog into a plain
    // child inside the owner.
    if (owner && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
    if (owner) {
        const QRect ownerRect = owner->frameGeometry();
        dialog->adjustSize();
        QRect r = dialog->frameGeometry();
        r.moveCenter(ownerRect.center());
        dialog->move(r.topLeft());
    }
    return dialog->exec();
}

void ShowModeless(QWidget *window, QWidget *owner)
{
    if (owner && window->parentWidget() != owner && window->isWindow())
        window->setParent(owner, window->windowFlags());
    window->show();
}

QTimer *createPreciseTimer(QObject *parent, int intervalMs)
{
    auto *timer = new QTimer(parent);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    return timer;
}

WaitCursor::WaitCursor(bool active) : m_active(active)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}

SteadyClock::SteadyClock() : m_offset(0) { m_timer.start(); }

quint32 SteadyClock::now() const
{
    // Truncation to 32 bits gives the wrap-around counter the engine expects.
    return quint32(quint64(m_timer.elapsed())) + m_offset;
}

double SteadyClock::preciseMs() const { return double(m_timer.nsecsElapsed()) / 1e6 + double(m_offset); }

qint64 SteadyClock::nsecsUntil(quint32 reading) const
{
    const qint64 elapsedNs = m_timer.nsecsElapsed();
    // The signed difference works across the wrap: from 4294967294 to 3 it is 5. A reading 2^31 or
    // more ahead counts as already past.
    const auto ahead = qint32(reading - (quint32(quint64(elapsedNs / 1000000)) + m_offset));
    if (ahead <= 0)
        return 0;
    // At 12.4 ms, with no offset, reading 15 is 3 marks ahead: 15 ms less 12.4 ms leaves 2600000
    // ns.
    return (elapsedNs / 1000000 + ahead) * 1000000 - elapsedNs;
}

} // namespace tellora
