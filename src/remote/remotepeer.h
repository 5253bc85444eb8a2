#pragma once

#include <QByteArray>

class QHostAddress;

namespace tellora {

// A client's address as the failure limiter keys it: an IPv4 address in its plain form,
// also when a dual-stack socket reports it IPv4-mapped, so one client is one key.
QByteArray peerKey(const QHostAddress &address);

// Milliseconds from a steady clock that starts with the first call: the times the
// service's failure limiter is given.
qint64 remoteSteadyMs();

} // namespace tellora
