/*
 * Serves the remote's HTTP and WebSocket clients on one TCP port. Each accepted socket gets an
 * HttpConnection, which reads requests and answers them from the service; a granted WebSocket
 * request hands its socket to QWebSocketServer, and it comes back as a live client. pushStatus()
 * keeps the newest status and sends it to the live clients that keep up with reading. HTTP
 * connections, open handshakes and live clients count together towards one limit.
 */
#include "remote/remoteserver.h"

#include "remote/httprequest.h"
#include "remote/remotepeer.h"
#include "remote/remoteservice.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tellora {

namespace {
// Both the WebSocket server's own limit and the time handshakesUnderWay() counts a handshake, so
// the two stay in step.
constexpr int kHandshakeTimeoutMs = 10000;
// With this much unsent, an HTTP connection starts no further request and a live client is passed
// over until it has read some.
constexpr qint64 kBehindBytes = 64 * 1024;
constexpr quint64 kMaxMessage = 64 * 1024;
constexpr int kReleaseDelayMs = 1000;

QByteArray socketKey(const QAbstractSocket *socket) { return peerKey(socket->peerAddress()); }
} // namespace

// One TCP connection while it speaks HTTP: reads a head, then its body, answers, and
// starts again; or hands itself to the WebSocket handshake.
class HttpConnection : public QObject {
public:
    // The deadline runs from the start, so a client that connects and sends nothing is dropped
    // too.
    HttpConnection(RemoteServer &server, QTcpSocket *socket)
        : QObject(&server), m_server(server), m_socket(socket), m_since(QDateTime::currentDateTime())
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &HttpConnection::timedOut);
        connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readSome);
        connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::finish);
        // The loop in readSome() stops while much is unsent; only this signal takes it up again
        // when no new data comes in.
        connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::readSome);
        m_deadline.start(m_server.m_requestTimeoutMs);
    }

    QTcpSocket *socket() const { return m_socket; }
    const QDateTime &since() const { return m_since; }

    void refuse(int status, const QByteArray &reason)
    {
        HttpResponse response = RemoteService::errorResponse(status, reason);
        response.close = true;
        send(response);
    }

private:
    // Takes as many requests as have arrived whole. Between calls m_inBody tells whether a head or
    // the rest of a body is due, and each early return waits for the next signal.
    void readSome()
    {
        // Pipelined requests wait while an answer is still on its way to a slow reader.
        while (!m_closing && m_socket->bytesToWrite() < kBehindBytes) {
            if (!m_inBody) {
                if (m_socket->bytesAvailable() == 0)
                    return;
                m_deadline.start(m_server.m_requestTimeoutMs);
                // Peeked, not read: a WebSocket handshake must find the head still there.
                const HttpHeadParse parse = parseHttpHead(m_socket->peek(httplimits::kMaxHead + 4));
                // The bytes stay in the socket, and the next call parses the head again from its
                // start.
                if (parse.state == HttpHeadParse::State::Incomplete)
                    return;
                if (parse.state == HttpHeadParse::State::Error) {
                    refuse(parse.errorStatus, parse.errorReason);
                    return;
                }
                m_head = parse.head;
                if (m_head.wantsWebSocket() && m_head.path == "/api/v1/live") {
                    const RemoteService::Answer answer
                        = m_server.m_service.handle(m_head, {}, socketKey(m_socket), remoteSteadyMs());
                    if (answer.upgrade) {
                        m_deadline.stop();
                        m_closing = true;
                        m_server.handOver(this, m_socket);
                        return;
                    }
                    HttpResponse response = answer.response;
                    // The head is still in the socket, so another round would parse the same
                    // request again.
                    response.close = true;
                    send(response);
                    return;
                }
                m_socket->skip(parse.headLength);
                m_body.clear();
                m_inBody = true;
            }
            const qint64 wanted = m_head.contentLength - m_body.size();
            if (wanted > 0) {
                // With a length of 10 and 4 bytes here, this takes 4 and then at most 6, so the
                // start of a following request stays in the socket.
                m_body += m_socket->read(wanted);
                if (m_body.size() < m_head.contentLength)
                    return;
            }
            m_inBody = false;
            RemoteService::Answer answer
                = m_server.m_service.handle(m_head, m_body, socketKey(m_socket), remoteSteadyMs());
            if (answer.upgrade) // a WebSocket request elsewhere than /api/v1/live was not asked for
                answer.response = RemoteService::errorResponse(400, "no WebSocket here");
            if (m_head.method == "HEAD")
                answer.response.body.clear(); // the length header still tells the size
            answer.response.close
                = answer.response.close || !m_head.keepAlive || answer.response.status >= 400;
            send(answer.response);
            m_body.clear();
            // send() has set its own deadline when closing, which the idle one must not replace.
            if (!m_closing)
                m_deadline.start(m_server.m_idleTimeoutMs);
        }
        if (!m_closing && m_socket->bytesToWrite() >= RemoteServer::kStuckClientBytes)
            m_socket->abort();
    }

    void send(const HttpResponse &response)
    {
        m_socket->write(response.serialise());
        if (response.close) {
            // From here on readSome() takes no further request; disconnectFromHost() still writes
            // out what is queued.
            m_closing = true;
            m_deadline.start(m_server.m_requestTimeoutMs); // long enough to deliver; then it goes anyway
            m_socket->disconnectFromHost();
        }
    }

    void timedOut()
    {
        // Either no request has begun or the final answer has already been written, so there is
        // nothing to tell the client.
        if (m_closing || (!m_inBody && m_socket->bytesAvailable() == 0)) {
            m_socket->abort();
            return;
        }
        refuse(408, "the request took too long");
    }

    void finish()
    {
        m_deadline.stop();
        m_server.connectionClosed(this);
    }

    RemoteServer &m_server;
    QTcpSocket *m_socket;
    QDateTime m_since;
    QTimer m_deadline;
    HttpRequestHead m_head;
    QByteArray m_body;
    bool m_inBody = false;
    // Never set back: the connection is being closed or has been handed over.
    bool m_closing = false;
};

RemoteServer::RemoteServer(RemoteService &service, QObject *parent) : QObject(parent), m_service(service)
{
    // Once the last client of a burst has gone (and its sockets are deleted, a moment
    // later), the freed memory goes back to the system: glibc keeps freed heap in its
    // arenas, so fifty clients would otherwise leave the program several megabytes larger.
    m_releaseMemory = new QTimer(this);
    m_releaseMemory->setSingleShot(true);
    m_releaseMemory->setInterval(kReleaseDelayMs);
    connect(m_releaseMemory, &QTimer::timeout, this, [] {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    // A client that arrives within the delay stops the timer, so memory is trimmed only after a
    // full second without an HTTP or live client.
    connect(this, &RemoteServer::clientsChanged, this, [this] {
        if (m_live.isEmpty() && m_connections.isEmpty())
            m_releaseMemory->start();
        else
            m_releaseMemory->stop();
    });
    // Never listens by itself: it gets its sockets from handOver().
    m_webSockets = new QWebSocketServer(QStringLiteral("Tellora"), QWebSocketServer::NonSecureMode, this);
    m_webSockets->setSupportedSubprotocols({QLatin1String(RemoteService::kLiveProtocol)});
    m_webSockets->setHandshakeTimeout(kHandshakeTimeoutMs);
    m_webSockets->setMaxPendingConnections(kMaxConnections);
    connect(m_webSockets, &QWebSocketServer::newConnection, this, &RemoteServer::acceptWebSockets);
}

RemoteServer::~RemoteServer() { close(); }

bool RemoteServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    // Closing first means a failed listen leaves no server at all, not the former one.
    close();
    m_tcp = new QTcpServer(this);
    m_tcp->setMaxPendingConnections(kMaxConnections);
    connect(m_tcp, &QTcpServer::newConnection, this, &RemoteServer::acceptConnections);
    if (!m_tcp->listen(address, port)) {
        *error = m_tcp->errorString();
        delete m_tcp;
        m_tcp = nullptr;
        return false;
    }
    return true;
}

void RemoteServer::close()
{
    if (m_tcp) {
        m_tcp->close();
        delete m_tcp;
        m_tcp = nullptr;
    }
    // The list is copied and cleared, and each handler disconnected before its abort, so
    // clientsChanged goes out once for all of them, with the lists empty.
    const QList<HttpConnection *> connections = m_connections;
    m_connections.clear();
    for (HttpConnection *connection : connections) {
        connection->socket()->disconnect(connection);
        connection->socket()->abort();
        connection->deleteLater(); // and its socket with it
    }
    const QList<Live> live = m_live;
    m_live.clear();
    for (const Live &client : live) {
        client.socket->disconnect(this);
        client.socket->abort();
        client.socket->deleteLater();
    }
    m_handshakes.clear();
    if (!connections.isEmpty() || !live.isEmpty())
        emit clientsChanged();
}

bool RemoteServer::isListening() const { return m_tcp && m_tcp->isListening(); }
QHostAddress RemoteServer::address() const { return m_tcp ? m_tcp->serverAddress() : QHostAddress(); }
quint16 RemoteServer::port() const { return m_tcp ? m_tcp->serverPort() : 0; }

void RemoteServer::acceptConnections()
{
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        auto *connection = new HttpConnection(*this, socket);
        // A pending socket belongs to the QTcpServer, which close() deletes first; as its child
        // the socket would go before the connection that still uses it.
        socket->setParent(connection);
        // Counted before the new one is added. A refused connection joins the list all the same,
        // so that close() and connectionClosed() clean it up.
        const bool full = m_connections.size() + m_live.size() + handshakesUnderWay() >= kMaxConnections;
        m_connections.append(connection);
        if (full)
            connection->refuse(503, "too many connections; try again shortly");
    }
    emit clientsChanged();
}

void RemoteServer::connectionClosed(HttpConnection *connection)
{
    if (!m_connections.removeOne(connection))
        return;
    connection->deleteLater();
    emit clientsChanged();
}

void RemoteServer::handOver(HttpConnection *connection, QTcpSocket *socket)
{
    m_connections.removeOne(connection);
    // Only the HTTP handlers go; the new parent keeps the socket from being deleted with the
    // connection. deleteLater() is needed as readSome() is still running in it.
    socket->disconnect(connection);
    socket->setParent(this);
    connection->deleteLater();
    emit clientsChanged();
    // Counted until the handshake ends in a live client or its time is up.
    m_handshakes.append(remoteSteadyMs());
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_webSockets->handleConnection(socket);
}

void RemoteServer::acceptWebSockets()
{
    while (QWebSocket *socket = m_webSockets->nextPendingConnection()) {
        // The times belong to no particular socket; only their number and age count, so the oldest
        // one may go.
        if (!m_handshakes.isEmpty())
            m_handshakes.removeFirst();
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(kMaxMessage);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessage);
        m_live.append({socket, QDateTime::currentDateTime(), false});
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
            // A client that sends messages without reading the replies would let them pile up.
            if (socket->bytesToWrite() >= kStuckClientBytes) {
                socket->abort();
                return;
            }
            socket->sendTextMessage(QString::fromUtf8(m_service.handleLiveMessage(text.toUtf8())));
        });
        connect(socket, &QWebSocket::binaryMessageReceived, socket, [socket] {
            socket->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported,
                          QStringLiteral("text messages only"));
        });
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket] {
            for (Live &live : m_live) {
                // It gets the newest status only; those passed over meanwhile are not sent.
                if (live.socket == socket && live.behind && socket->bytesToWrite() < kBehindBytes)
                    sendLatest(live);
            }
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            for (qsizetype i = 0; i < m_live.size(); ++i) {
                if (m_live.at(i).socket == socket) {
                    m_live.removeAt(i);
                    break;
                }
            }
            socket->deleteLater();
            emit clientsChanged();
        });
        if (!m_lastStatus.isEmpty())
            sendLatest(m_live.last());
    }
    emit clientsChanged();
}

void RemoteServer::sendLatest(Live &live)
{
    // Cleared before the send, so a bytesWritten signal raised by it does not send again.
    live.behind = false;
    live.socket->sendTextMessage(QString::fromUtf8(RemoteService::statusMessage(m_lastStatus)));
}

void RemoteServer::pushStatus(const QByteArray &statusJson)
{
    m_lastStatus = statusJson;
    QList<QWebSocket *> stuck;
    for (Live &live : m_live) {
        // With 10 KiB unsent a client gets the status; with 100 KiB, if still below the stuck
        // limit, it is marked and bytesWritten catches it up.
        const qint64 pending = live.socket->bytesToWrite();
        if (pending >= kStuckClientBytes)
            stuck.append(live.socket);
        else if (pending >= kBehindBytes)
            live.behind = true;
        else
            sendLatest(live);
    }
    // Outside the loop: an abort removes the client from the list.
    for (QWebSocket *socket : stuck)
        socket->abort();
}

int RemoteServer::handshakesUnderWay()
{
    const qint64 now = remoteSteadyMs();
    // Times are added in order, so the first one still fresh ends the search: after 10001 ms one
    // is dropped, at 10000 ms it still counts.
    while (!m_handshakes.isEmpty() && now - m_handshakes.constFirst() > kHandshakeTimeoutMs)
        m_handshakes.removeFirst();
    return int(m_handshakes.size());
}

QList<RemoteServer::Client> RemoteServer::clients() const
{
    QList<Client> list;
    for (const Live &live : m_live)
        list.append(
            {QString::fromLatin1(peerKey(live.socket->peerAddress())), QStringLiteral("live"), live.since});
    // Sockets in a handshake appear in neither list, though they count towards the limit.
    for (const HttpConnection *connection : m_connections)
        list.append({QString::fromLatin1(socketKey(connection->socket())), QStringLiteral("http"),
                     connection->since()});
    return list;
}

} // namespace tellora
