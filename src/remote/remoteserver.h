#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace tellora {

class HttpConnection;
class RemoteService;

// The remote's HTTP and WebSocket server on the GUI thread. Nothing here ever waits on a
// socket: reads and writes are buffered by Qt and handled as they come, and every buffer
// has a limit, so a slow or stuck client costs a few kilobytes and never a frame.
class RemoteServer : public QObject {
    Q_OBJECT

public:
    // Open connections at most (page loads, API calls and live connections together).
    static constexpr int kMaxConnections = 128;
    // A live client whose unsent data passes this is taken to be stuck and dropped.
    static constexpr qint64 kStuckClientBytes = 1024 * 1024;
    // A request whose head or body takes longer is answered 408 and closed; a kept-alive
    // connection idle for longer is closed.
    static constexpr int kRequestTimeoutMs = 10000;
    static constexpr int kIdleTimeoutMs = 30000;

    explicit RemoteServer(RemoteService &service, QObject *parent = nullptr);
    ~RemoteServer() override;

    // Port 0 picks a free one. False with the reason in *error when it cannot listen.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    void close();
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;

    // Sends the status to every live client (skipped for a client still busy with the
    // last one, which gets the newest as soon as it has caught up).
    void pushStatus(const QByteArray &statusJson);

    struct Client {
        QString address;
        QString kind; // "live" for a WebSocket, "http" for a request connection
        QDateTime since;
    };
    QList<Client> clients() const;

    // Shorter limits for tests; connections opened afterwards use them.
    void setTimeouts(int requestMs, int idleMs)
    {
        m_requestTimeoutMs = requestMs;
        m_idleTimeoutMs = idleMs;
    }
    int liveClientCount() const { return int(m_live.size()); }

signals:
    void clientsChanged();

private:
    friend class HttpConnection;
    struct Live {
        QWebSocket *socket = nullptr;
        QDateTime since;
        bool behind = false; // a status push was skipped for it
    };

    void acceptConnections();
    void acceptWebSockets();
    void connectionClosed(HttpConnection *connection);
    void handOver(HttpConnection *connection, QTcpSocket *socket);
    void sendLatest(Live &live);
    int handshakesUnderWay();

    RemoteService &m_service;
    QTcpServer *m_tcp = nullptr;
    QWebSocketServer *m_webSockets = nullptr;
    QList<HttpConnection *> m_connections;
    QList<Live> m_live;
    QList<qint64> m_handshakes; // start times (ms) of handshakes under way
    QByteArray m_lastStatus;
    QTimer *m_releaseMemory = nullptr;
    int m_requestTimeoutMs = kRequestTimeoutMs;
    int m_idleTimeoutMs = kIdleTimeoutMs;
};

} // namespace tellora
