#pragma once

#include "core/millisecondclock.h"

#include <QElapsedTimer>

class QDialog;
class QObject;
class QTimer;
class QWidget;

namespace tellora {

// Lets the event loop process every pending event, then returns.
void DoEvents();

// Window state codes: 0 normal, 1 minimised, 2 maximised.
int WindowStateCode(const QWidget *window);
void SetWindowStateCode(QWidget *window, int code);

// Shows a dialog modally over its owner, centred, and returns its QDialog result.
int ShowModal(QDialog *dialog, QWidget *owner);
// Shows a window modelessly with an owner (kept above it, hidden with it).
void ShowModeless(QWidget *window, QWidget *owner);

// A periodic timer on the UI thread with 1 ms-or-finer resolution (Qt::PreciseTimer).
QTimer *createPreciseTimer(QObject *parent, int intervalMs);

// Timer resolution requests have no counterpart here: Qt's precise timers already
// resolve 1 ms. Kept so start-up and shutdown read as designed.
inline void timeBeginPeriod(int) { }
inline void timeEndPeriod(int) { }

// Shows the busy pointer for as long as it lives: long text work (loading, laying out or
// recolouring a large script) blocks the window for seconds.
class WaitCursor {
public:
    explicit WaitCursor(bool active = true);
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active;
};

// A steady millisecond clock wrapping at 2^32.
class SteadyClock : public MillisecondClock {
public:
    SteadyClock();
    quint32 now() const override;
    // Nanoseconds until now() first reads `reading` (0 when it already has): a timer can
    // then be due at a millisecond mark rather than up to a millisecond after it.
    qint64 nsecsUntil(quint32 reading) const;
    // The same count with its fraction (before wrapping): now() is this rounded down.
    double preciseMs() const;

private:
    QElapsedTimer m_timer;
    quint32 m_offset;
};

} // namespace tellora
