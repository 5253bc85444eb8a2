/*
 * Owns the UDP socket and hands its datagrams to the service, reporting each outcome as carriedOut
 * or refused. listen may be called again to change address or port, since it closes the old socket
 * first.
 */
#include "remote/oscreceiver.h"

#include "remote/oscmessage.h"
#include "remote/remotepeer.h"
#include "remote/remoteservice.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace tellora {

namespace {
constexpr int kDatagramsPerSlice = 64;

} // namespace

OscReceiver::OscReceiver(RemoteService &service, QObject *parent) : QObject(parent), m_service(service) { }

bool OscReceiver::listen(const QHostAddress &address, quint16 port, QString *error)
{
    close();
    m_socket = new QUdpSocket(this);
    // On failure the error text is copied before the socket that holds it is deleted, and the
    // receiver is left closed.
    if (!m_socket->bind(address, port)) {
        *error = m_socket->errorString();
        delete m_socket;
        m_socket = nullptr;
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &OscReceiver::readSlice);
    return true;
}

void OscReceiver::close()
{
    delete m_socket;
    m_socket = nullptr;
}

bool OscReceiver::isListening() const { return m_socket && m_socket->state() == QAbstractSocket::BoundState; }
// After listening on port 0 this gives the port the system picked.
quint16 OscReceiver::port() const { return m_socket ? m_socket->localPort() : 0; }

void OscReceiver::readSlice()
{
    // Cleared on entry so that this slice can queue the next one.
    m_sliceQueued = false;
    // m_socket is tested in each round because close() sets it to null.
    for (int i = 0; m_socket && i < kDatagramsPerSlice && m_socket->hasPendingDatagrams(); ++i) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kMaxOscDatagram);
        QString reason;
        if (m_service.handleOsc(datagram.data(), peerKey(datagram.senderAddress()), remoteSteadyMs(),
                                &reason))
            emit carriedOut();
        else
            emit refused(reason);
    }
    // The rest after the next frame has had its turn.
    if (m_socket && m_socket->hasPendingDatagrams() && !m_sliceQueued) {
        m_sliceQueued = true;
        QTimer::singleShot(0, this, &OscReceiver::readSlice);
    }
}

} // namespace tellora
