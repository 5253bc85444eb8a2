#pragma once

#include "remote/failurelimiter.h"
#include "remote/httprequest.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <functional>
#include <optional>

namespace tellora {

class RemotePrompter;

struct HttpResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool close = false; // the connection ends after this response

    void addHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.append(qMakePair(name, value));
    }
    QByteArray serialise() const;
};

// The remote's rules, apart from any socket: which requests exist, who may make them,
// what they answer. The page's own files are open to anyone (they hold no secret);
// everything under /api/ needs the access code, as "Authorization: Bearer CODE" or, for
// the WebSocket a browser opens, as the subprotocol "tellora.code.CODE" offered beside
// "tellora.v1".
class RemoteService {
public:
    // The page's built-in files by path ("/", "/app.js"...), nullopt for any other path.
    using PageFiles = std::function<std::optional<QByteArray>(const QByteArray &path)>;

    RemoteService(RemotePrompter &prompter, PageFiles pages);

    // The normalised access code; with none set, every /api/ request is refused.
    void setAccessCode(const QByteArray &code) { m_code = code; }
    const QByteArray &accessCode() const { return m_code; }

    struct Answer {
        HttpResponse response;
        bool upgrade = false; // hand the connection to the WebSocket handshake instead
    };
    // peer: the client's address as text (the failure limiter's key); nowMs: any steady clock.
    Answer handle(const HttpRequestHead &head, const QByteArray &body, const QByteArray &peer, qint64 nowMs);

    // A text message on an open live connection: the command's result as one JSON object,
    // {"type":"result","id":...,"result":"done"|"ignored"|"error","reason":...}.
    QByteArray handleLiveMessage(QByteArrayView text);

    // One OSC datagram. Nothing is answered over UDP (a reply could be aimed at a forged
    // sender); false when it was refused, with the reason in *reason.
    bool handleOsc(QByteArrayView datagram, const QByteArray &peer, qint64 nowMs, QString *reason);

    static QByteArray statusMessage(const QByteArray &statusJson); // {"type":"status",...}
    static HttpResponse errorResponse(int status, const QByteArray &reason);

    FailureLimiter &limiter() { return m_limiter; }

    static constexpr char kLiveProtocol[] = "tellora.v1";
    static constexpr char kCodeProtocolPrefix[] = "tellora.code.";

private:
    enum class Access { Granted, Refused, Slowed };
    Access checkAccess(QByteArrayView presented, const QByteArray &peer, qint64 nowMs, qint64 *waitMs);
    Answer handleApi(const HttpRequestHead &head, const QByteArray &body);

    RemotePrompter &m_prompter;
    PageFiles m_pages;
    QByteArray m_code;
    FailureLimiter m_limiter;
};

// The code a request presents: the bearer token, else the code subprotocol. Empty if none.
QByteArray presentedCode(const HttpRequestHead &head);

} // namespace tellora
