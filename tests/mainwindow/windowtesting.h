#pragma once

// Shared by the tests that drive the real main window.

#include "core/millisecondclock.h"

#include <QObject>
#include <QtGlobal>

namespace tellora::test {

// The engine's clock, set by hand: the tests never wait for real time.
class ManualClock : public MillisecondClock {
public:
    quint32 now() const override { return ms; }
    quint32 ms = 1000;
};

// A control of the window by its objectName; a missing one stops the run at once rather
// than failing later on a null pointer.
template<typename T> T *requireControl(const QObject &window, const char *name)
{
    auto *control = window.findChild<T *>(QLatin1String(name));
    if (!control)
        qFatal("control %s not found", name);
    return control;
}

} // namespace tellora::test
