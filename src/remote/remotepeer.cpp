#include "remote/remotepeer.h"

#include <QElapsedTimer>
#include <QHostAddress>

namespace tellora {

QByteArray peerKey(const QHostAddress &address)
{
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    return (v4 ? QHostAddress(ip4) : address).toString().toLatin1();
}

qint64 remoteSteadyMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace tellora
