#pragma once

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

namespace tellora {

class RemoteService;

// OSC over UDP for control desks: each datagram one message, handed to the service.
// Nothing is ever sent back. A flood is read in slices, so it never holds up a frame.
class OscReceiver : public QObject {
    Q_OBJECT

public:
    explicit OscReceiver(RemoteService &service, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    void close();
    bool isListening() const;
    quint16 port() const;

signals:
    // A datagram was refused (not OSC, wrong code, bad command); for the window and tests.
    void refused(const QString &reason);
    void carriedOut();

private:
    void readSlice();

    RemoteService &m_service;
    QUdpSocket *m_socket = nullptr;
    bool m_sliceQueued = false;
};

} // namespace tellora
