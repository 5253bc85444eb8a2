/*
 * Turns HTTP requests, live messages and OSC datagrams into prompter commands and builds the
 * replies. An HTTP request enters through handle(), which serves page files without a code and
 * sends every path under /api/ through checkAccess() before handleApi() acts on it. OSC datagrams
 * go through the same checkAccess(), so both ways in share one access code and one failure
 * limiter. handleLiveMessage() checks no code itself: it is meant for a connection whose upgrade
 * request has already been granted by handle().
 */
#include "remote/remoteservice.h"

#include "remote/accesscode.h"
#include "remote/oscmessage.h"
#include "remote/remotecommand.h"
#include "remote/remoteprompter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tellora {

namespace {

constexpr char kJson[] = "application/json";

QByteArray jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A path with none of these endings, such as "/", is served as HTML. serialise() sends nosniff, so
// the browser goes by the type given here, and a new kind of page file needs its own case.
QByteArray contentTypeFor(const QByteArray &path)
{
    if (path.endsWith(".js"))
        return "text/javascript; charset=utf-8";
    if (path.endsWith(".css"))
        return "text/css; charset=utf-8";
    if (path.endsWith(".svg"))
        return "image/svg+xml";
    if (path.endsWith(".webmanifest"))
        return "application/manifest+json";
    return "text/html; charset=utf-8";
}

HttpResponse jsonResponse(int status, const QByteArray &body)
{
    HttpResponse response;
    response.status = status;
    response.addHeader("Content-Type", kJson);
    response.body = body;
    return response;
}

// Refused leaves the switch to share the final return. handleApi() answers a refusal with 400
// before it gets here, so "error" from this function reaches a client only through
// handleLiveMessage().
const char *resultName(CommandOutcome::Result result)
{
    switch (result) {
    case CommandOutcome::Result::Done:
        return "done";
    case CommandOutcome::Result::Ignored:
        return "ignored";
    case CommandOutcome::Result::Refused:
        break;
    }
    return "error";
}

} // namespace

// Names and values are written exactly as given, so whoever adds a header must keep line breaks
// out of it.
QByteArray HttpResponse::serialise() const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReasonPhrase(status) + "\r\n";
    for (const auto &header : headers)
        out += header.first + ": " + header.second + "\r\n";
    // Nothing the remote sends is worth keeping in a cache or showing inside another site.
    out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n"
           "X-Frame-Options: DENY\r\n";
    // The length is in bytes, not characters. On a connection that stays open it is how the client
    // finds the end of this response.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // HTTP/1.1 keeps a connection open unless told otherwise, so only the closing case needs a
    // header.
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += body;
    return out;
}

RemoteService::RemoteService(RemotePrompter &prompter, PageFiles pages)
    : m_prompter(prompter), m_pages(std::move(pages))
{
}

// The reason goes through QJsonDocument, which escapes quotes and control characters, so any UTF-8
// text can be passed in.
HttpResponse RemoteService::errorResponse(int status, const QByteArray &reason)
{
    HttpResponse response
        = jsonResponse(status, jsonText({{QStringLiteral("error"), QString::fromUtf8(reason)}}));
    // HTTP requires a 401 to name the scheme the client should use.
    if (status == 401)
        response.addHeader("WWW-Authenticate", "Bearer realm=\"Tellora\"");
    return response;
}

QByteArray presentedCode(const HttpRequestHead &head)
{
    const QByteArray authorization = head.header("authorization");
    // The size test comes first because first(7) needs seven bytes to be there, and it also asks
    // for at least one byte after "Bearer ". From "bearer AB12" this returns "AB12"; another
    // scheme falls through to the subprotocols.
    if (authorization.size() > 7 && authorization.first(7).compare("bearer ", Qt::CaseInsensitive) == 0)
        return authorization.sliced(7).trimmed();
    for (const QByteArray &offered : head.header("sec-websocket-protocol").split(',')) {
        const QByteArray protocol = offered.trimmed();
        // sizeof counts the terminating zero, hence the minus one: the array takes 14 bytes and
        // the prefix is 13 long, so "tellora.code.AB12" gives "AB12".
        if (protocol.startsWith(RemoteService::kCodeProtocolPrefix))
            return protocol.sliced(qsizetype(sizeof RemoteService::kCodeProtocolPrefix) - 1);
    }
    return {};
}

RemoteService::Access RemoteService::checkAccess(QByteArrayView presented, const QByteArray &peer,
                                                 qint64 nowMs, qint64 *waitMs)
{
    *waitMs = m_limiter.waitFor(peer, nowMs);
    // Asked before the code is compared, so during the wait even the right code is turned away,
    // and an attempt made then is not recorded as another failure.
    if (*waitMs > 0)
        return Access::Slowed;
    if (accesscode::matches(m_code, presented)) {
        m_limiter.recordSuccess(peer);
        return Access::Granted;
    }
    m_limiter.recordFailure(peer, nowMs);
    return Access::Refused;
}

// Page paths are settled first and never reach the limiter, so a client that is being slowed down
// can still load the page.
RemoteService::Answer RemoteService::handle(const HttpRequestHead &head, const QByteArray &body,
                                            const QByteArray &peer, qint64 nowMs)
{
    Answer answer;
    if (!head.path.startsWith("/api/")) {
        // Calling an empty std::function would throw, so a service built without page files
        // answers 404 instead.
        const std::optional<QByteArray> page = m_pages ? m_pages(head.path) : std::nullopt;
        if (!page) {
            answer.response = errorResponse(404, "no such page");
        } else if (head.method != "GET" && head.method != "HEAD") {
            answer.response = errorResponse(405, "the page is only read with GET");
            answer.response.addHeader("Allow", "GET, HEAD");
        } else {
            // The status is not set here because HttpResponse starts out as 200.
            answer.response.addHeader("Content-Type", contentTypeFor(head.path));
            // Only the page's own files run or load; the live connection goes to this host.
            answer.response.addHeader("Content-Security-Policy",
                                      "default-src 'none'; script-src 'self'; style-src 'self'; "
                                      "img-src 'self' data:; connect-src 'self'; manifest-src 'self'; "
                                      "base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
            answer.response.body = *page;
        }
        return answer;
    }

    qint64 waitMs = 0;
    switch (checkAccess(presentedCode(head), peer, nowMs, &waitMs)) {
    case Access::Slowed:
        answer.response
            = errorResponse(429, "too many wrong access codes from this address; wait and try again");
        // Retry-After takes whole seconds, so the wait is rounded up and the client does not come
        // back too early: 2000 ms gives 2, 2001 ms gives 3.
        answer.response.addHeader("Retry-After", QByteArray::number((waitMs + 999) / 1000));
        return answer;
    case Access::Refused:
        answer.response = errorResponse(401, "unauthorized");
        return answer;
    case Access::Granted:
        break;
    }
    return handleApi(head, body);
}

// Expects the access check to have been made already; handle() calls it only after
// Access::Granted.
RemoteService::Answer RemoteService::handleApi(const HttpRequestHead &head, const QByteArray &body)
{
    Answer answer;
    // HTTP requires a 405 to list the permitted methods in Allow.
    const auto methodNotAllowed = [&](const QByteArray &allowed) {
        answer.response = errorResponse(405, allowed + " only");
        answer.response.addHeader("Allow", allowed);
    };
    if (head.path == "/api/v1/status") {
        if (head.method != "GET")
            methodNotAllowed("GET");
        else
            answer.response = jsonResponse(200, statusJson(m_prompter.status()));
    } else if (head.path == "/api/v1/command") {
        if (head.method != "POST") {
            // Comparing only the start lets a parameter follow, as in "application/json;
            // charset=utf-8".
            methodNotAllowed("POST");
        } else if (!head.header("content-type").startsWith("application/json")) {
            answer.response = errorResponse(415, "send the command as application/json");
        } else {
            const RemoteCommandParse parse = parseCommandJson(body);
            if (!parse.command) {
                answer.response = errorResponse(400, parse.error.toUtf8());
            } else {
                const CommandOutcome outcome = m_prompter.execute(*parse.command);
                // Only a refusal becomes an HTTP error. An ignored command is still a 200, with
                // "ignored" as its result and the reason if there is one.
                if (outcome.result == CommandOutcome::Result::Refused) {
                    answer.response = errorResponse(400, outcome.reason.toUtf8());
                } else {
                    QJsonObject reply {{QStringLiteral("result"), QLatin1String(resultName(outcome.result))}};
                    if (!outcome.reason.isEmpty())
                        reply.insert(QStringLiteral("reason"), outcome.reason);
                    // Read after execute(), so the reply shows the state the command left behind.
                    reply.insert(QStringLiteral("status"), statusObject(m_prompter.status()));
                    answer.response = jsonResponse(200, jsonText(reply));
                }
            }
        }
    } else if (head.path == "/api/v1/live") {
        // When the upgrade is accepted, response keeps its defaults and is not the answer; the
        // caller goes by the upgrade flag.
        if (!head.wantsWebSocket())
            answer.response = errorResponse(400, "this address takes a WebSocket connection");
        else
            answer.upgrade = true;
    } else {
        answer.response = errorResponse(404, "no such API address");
    }
    return answer;
}

// Parse errors and refusals both come back as result "error", since a live message has no HTTP
// status to carry them. Unlike the reply to /api/v1/command, this one holds no status object.
QByteArray RemoteService::handleLiveMessage(QByteArrayView text)
{
    const RemoteCommandParse parse = parseCommandJson(text);
    QJsonObject reply {{QStringLiteral("type"), QStringLiteral("result")}};
    // Added before the command is checked, so the client can match an error to its message too.
    if (!parse.id.isEmpty())
        reply.insert(QStringLiteral("id"), parse.id);
    if (!parse.command) {
        reply.insert(QStringLiteral("result"), QStringLiteral("error"));
        reply.insert(QStringLiteral("reason"), parse.error);
        return jsonText(reply);
    }
    const CommandOutcome outcome = m_prompter.execute(*parse.command);
    reply.insert(QStringLiteral("result"), QLatin1String(resultName(outcome.result)));
    if (!outcome.reason.isEmpty())
        reply.insert(QStringLiteral("reason"), outcome.reason);
    return jsonText(reply);
}

bool RemoteService::handleOsc(QByteArrayView datagram, const QByteArray &peer, qint64 nowMs, QString *reason)
{
    const OscParse parse = parseOscMessage(datagram);
    if (!parse.message) {
        *reason = parse.error;
        return false;
    }
    const OscCommand osc = oscToCommand(*parse.message);
    // A datagram with neither a code nor a command is dropped before checkAccess(), so stray
    // traffic does not count as a wrong code.
    if (osc.code.isEmpty() && !osc.parse.command) {
        *reason = osc.parse.error;
        return false;
    }
    qint64 waitMs = 0;
    const Access access = checkAccess(osc.code, peer, nowMs, &waitMs);
    if (access != Access::Granted) {
        *reason = access == Access::Slowed ? QStringLiteral("too many wrong access codes")
                                           : QStringLiteral("unauthorized");
        return false;
    }
    // A bad command sent with a code is reported only now, after the code was accepted; a sender
    // with a wrong code gets "unauthorized" as the reason instead.
    if (!osc.parse.command) {
        *reason = osc.parse.error;
        return false;
    }
    const CommandOutcome outcome = m_prompter.execute(*osc.parse.command);
    *reason = outcome.reason;
    // An ignored command returns false as well, with the prompter's reason already in *reason.
    return outcome.result == CommandOutcome::Result::Done;
}

// sliced(1) drops the opening brace, so the input must start with "{" and hold at least one field,
// or the comma would be left dangling. {"running":true} becomes {"type":"status","running":true}.
QByteArray RemoteService::statusMessage(const QByteArray &statusJson)
{
    // {"type":"status", then the status object's own fields.
    return "{\"type\":\"status\"," + statusJson.sliced(1);
}

} // namespace tellora
