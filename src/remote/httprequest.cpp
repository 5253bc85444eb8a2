/*
 * Turns the bytes received so far into a request head or a refusal with a status and a reason.
 * parseHttpHead keeps no state between calls: after an Incomplete answer the whole buffer has to
 * be passed again with more bytes at its end. Once the blank line is there, the lines are checked
 * in order and the headers stored under lower-case names, which header, hasHeader and
 * wantsWebSocket then search. A refusal is built as a fresh result, so a half-filled head does not
 * get out.
 */
#include "remote/httprequest.h"

namespace tellora {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

// An empty text is no token, so a header line without a name cannot pass.
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Visible ASCII, blanks and tabs; obsolete 8-bit text is refused rather than guessed.
bool isFieldValue(QByteArrayView text)
{
    for (char c : text) {
        const auto u = quint8(c);
        // The tab is the one control character let through; DEL (0x7f) falls outside the upper
        // bound. An empty value passes.
        if (u < 0x20 ? u != '\t' : u > 0x7e)
            return false;
    }
    return true;
}

// Items are compared whole and without regard to case: "keep-alive, Upgrade" contains "upgrade",
// while "upgrade-x" does not.
bool containsToken(QByteArrayView list, QByteArrayView token)
{
    for (QByteArrayView item : QByteArray(list.toByteArray()).split(',')) {
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

HttpHeadParse error(int status, const char *reason)
{
    HttpHeadParse result;
    result.state = HttpHeadParse::State::Error;
    result.errorStatus = status;
    result.errorReason = reason;
    return result;
}

} // namespace

// The comparison is exact, so asking for "Host" finds nothing where "host" would. A header that is
// present but empty looks the same as a missing one here; hasHeader tells them apart.
QByteArray HttpRequestHead::header(QByteArrayView name) const
{
    for (const auto &field : headers) {
        if (field.first == name)
            return field.second;
    }
    return {};
}

bool HttpRequestHead::hasHeader(QByteArrayView name) const
{
    for (const auto &field : headers) {
        if (field.first == name)
            return true;
    }
    return false;
}

// The method is compared with its case, as HTTP methods are case-sensitive, but the two header
// tokens are not.
bool HttpRequestHead::wantsWebSocket() const
{
    return method == "GET" && minorVersion == 1 && containsToken(header("connection"), "upgrade")
        && containsToken(header("upgrade"), "websocket");
}

HttpHeadParse parseHttpHead(QByteArrayView data)
{
    const qsizetype end = data.indexOf(QByteArrayView("\r\n\r\n"));
    if (end < 0) {
        if (data.size() > httplimits::kMaxHead)
            return error(431, "the request head is larger than 8 KB");
        // What cannot become a request is refused now, not after the time limit: a TLS
        // greeting sent to this plain port, say, starts with bytes no method has.
        for (qsizetype i = 0; i < data.size() && data[i] != ' '; ++i) {
            if (!isTokenChar(data[i]))
                return error(400, "this is not an HTTP request");
        }
        // A bare LF ends no line here; one already present cannot be mended by more data.
        for (qsizetype i = 0; i < data.size(); ++i) {
            if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))
                return error(400, "lines must end in CR LF");
        }
        // A default result means Incomplete. A buffer that ends in a CR can get here too, since
        // its LF may still be on the way.
        return {};
    }
    // A long head that arrives in one piece meets the same limit. The blank line counts, so a head
    // of exactly 8192 bytes still passes.
    if (end + 4 > httplimits::kMaxHead)
        return error(431, "the request head is larger than 8 KB");

    HttpHeadParse result;
    HttpRequestHead &head = result.head;
    // A view into the caller's data, which is why the parts kept in head are copied with
    // toByteArray.
    const QByteArrayView text = data.first(end);
    qsizetype lineStart = 0;
    bool firstLine = true;
    bool sawLength = false;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(QByteArrayView("\r\n"), lineStart);
        // The last line has lost its CR LF together with the blank line, so it runs to the end of
        // text. lineStart then becomes text.size() + 2, which ends the loop.
        if (lineEnd < 0)
            lineEnd = text.size();
        const QByteArrayView line = text.sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        // The CR LF pairs are already split off, so a CR or LF found here stands alone. Another
        // HTTP reader might take it for a line end and see different headers.
        if (line.contains('\r') || line.contains('\n') || line.contains('\0'))
            return error(400, "a stray CR, LF or NUL in the request head");

        if (firstLine) {
            firstLine = false;
            const qsizetype sp1 = line.indexOf(' ');
            const qsizetype sp2 = sp1 < 0 ? -1 : line.indexOf(' ', sp1 + 1);
            // Exactly two blanks, the first not at the start: in "GET /a HTTP/1.1" they are at 3
            // and 6. A third would leave it unclear where the target ends.
            if (sp1 <= 0 || sp2 < 0 || line.indexOf(' ', sp2 + 1) >= 0)
                return error(400, "the request line must be METHOD TARGET HTTP/1.1");
            head.method = line.first(sp1).toByteArray();
            const QByteArrayView target = line.sliced(sp1 + 1, sp2 - sp1 - 1);
            const QByteArrayView version = line.sliced(sp2 + 1);
            if (!isToken(head.method))
                return error(400, "the method is not a token");
            if (target.size() > httplimits::kMaxTarget)
                return error(414, "the target is longer than 2048 bytes");
            if (target.isEmpty() || target[0] != '/')
                return error(400, "the target must be a path starting with /");
            for (char c : target) {
                if (quint8(c) <= 0x20 || quint8(c) >= 0x7f || c == '#')
                    return error(400, "the target holds a character a URL may not");
            }
            if (version == "HTTP/1.1")
                head.minorVersion = 1;
            else if (version == "HTTP/1.0")
                head.minorVersion = 0;
            else if (version.startsWith("HTTP/"))
                return error(505, "only HTTP/1.0 and HTTP/1.1 are spoken here");
            else
                return error(400, "the request line must end in HTTP/1.1");
            // The first '?' divides the target: "/a?b=1?c" gives the path "/a" and the query
            // "b=1?c". Percent escapes stay undecoded.
            const qsizetype q = target.indexOf('?');
            head.path = (q < 0 ? target : target.first(q)).toByteArray();
            head.query = q < 0 ? QByteArray() : target.sliced(q + 1).toByteArray();
            continue;
        }
        if (line.isEmpty())
            break; // only at the very end, which indexOf above cut off
        if (line[0] == ' ' || line[0] == '\t')
            return error(400, "folded header lines are not accepted");
        const qsizetype colon = line.indexOf(':');
        // The token check also refuses a blank before the colon, as in "Host : x".
        if (colon <= 0 || !isToken(line.first(colon)))
            return error(400, "a header line is not NAME: VALUE");
        // Checked before the append, so 64 headers are stored and the 65th is refused.
        if (head.headers.size() >= httplimits::kMaxHeaders)
            return error(431, "more than 64 header lines");
        const QByteArray name = line.first(colon).toByteArray().toLower();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (!isFieldValue(value))
            return error(400, "a header value holds a control or non-ASCII character");
        if (name == "content-length") {
            // Eighteen digits stay below 10^18, which fits a qint64, so the sum built below cannot
            // overflow.
            if (value.isEmpty() || value.size() > 18)
                return error(400, "Content-Length is not a number");
            qint64 length = 0;
            for (char c : value) {
                if (c < '0' || c > '9')
                    return error(400, "Content-Length is not a number");
                length = length * 10 + (c - '0');
            }
            // A repeated header with the same number is let through; two different numbers would
            // leave the end of the body in doubt.
            if (sawLength && length != head.contentLength)
                return error(400, "two different Content-Length headers");
            sawLength = true;
            head.contentLength = length;
        } else if (name == "transfer-encoding") {
            // A chunked body announces no length in advance, so its bytes could be mistaken for
            // the next request if the header were ignored.
            return error(501, "Transfer-Encoding is not accepted; send Content-Length");
        }
        head.headers.append(qMakePair(name, value.toByteArray()));
    }

    // Headers may come in any order, so this has to wait until the last one is read.
    if (head.minorVersion == 1 && !head.hasHeader("host"))
        return error(400, "HTTP/1.1 needs a Host header");
    if (head.contentLength > httplimits::kMaxBody)
        return error(413, "the body is larger than 64 KB");
    const QByteArray connection = head.header("connection");
    // HTTP/1.1 keeps the connection open unless told "close"; HTTP/1.0 closes it unless asked to
    // "keep-alive".
    head.keepAlive = head.minorVersion == 1 ? !containsToken(connection, "close")
                                            : containsToken(connection, "keep-alive");
    result.state = HttpHeadParse::State::Complete;
    // The body, contentLength bytes long, starts at this offset in data.
    result.headLength = end + 4;
    return result;
}

// Statuses that parseHttpHead refuses with have their phrase here; a status not listed gets
// "Error", so a new one needs its own case.
QByteArray httpReasonPhrase(int status)
{
    switch (status) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

} // namespace tellora
