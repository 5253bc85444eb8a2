#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace tellora {

// One HTTP/1.1 request head, read strictly: CRLF line ends, no folded header lines, a
// Content-Length body or none (a Transfer-Encoding is refused), and hard limits on every
// size, so a client cannot make the prompter hold more than a few kilobytes for it.
struct HttpRequestHead {
    QByteArray method;
    QByteArray path; // the target up to '?', as sent
    QByteArray query; // after '?', without it
    int minorVersion = 1; // HTTP/1.minorVersion
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, values trimmed
    qint64 contentLength = 0;
    bool keepAlive = true;

    // The value of the first header with that (lower-case) name; empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // An HTTP/1.1 GET asking for a WebSocket.
    bool wantsWebSocket() const;
};

struct HttpHeadParse {
    enum class State { Incomplete, Complete, Error };
    State state = State::Incomplete;
    HttpRequestHead head;
    qsizetype headLength = 0; // bytes up to and including the blank line
    int errorStatus = 0; // 400, 413, 414, 431, 501 or 505
    QByteArray errorReason;
};

namespace httplimits {
inline constexpr qsizetype kMaxHead = 8192;
inline constexpr qsizetype kMaxTarget = 2048;
inline constexpr int kMaxHeaders = 64;
inline constexpr qint64 kMaxBody = 64 * 1024;
} // namespace httplimits

// Reads the head at the start of data. Incomplete while the blank line has not arrived
// and the head is still within its limit.
HttpHeadParse parseHttpHead(QByteArrayView data);

// The reason phrase for a status code this server sends.
QByteArray httpReasonPhrase(int status);

} // namespace tellora
