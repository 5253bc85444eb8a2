/*
 * Checks how parseHttpHead() turns the first bytes of a connection into a state, an error status
 * and a parsed head. A table of inputs drives one comparing function, so a new case is a new row.
 * Two further tests look at what a complete head contains and at which bytes the size limit
 * counts. The parser takes a whole buffer and returns a value, so no socket or event loop takes
 * part and the tests share no state.
 */
#include "remote/httprequest.h"

#include <QTest>

using namespace tellora;

// QTest keeps table values by meta type; this lets the enum be a column that QFETCH can read back.
Q_DECLARE_METATYPE(HttpHeadParse::State)

class TestHttpRequest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void headersAndTarget();
    void headLimitCountsOnlyTheHead();
};

// QTest pairs this with parse() by the _data suffix and runs parse() once per row. keepAlive and
// webSocket are compared only for Complete rows; in the others they merely fill the column.
void TestHttpRequest::parse_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<HttpHeadParse::State>("state");
    QTest::addColumn<int>("errorStatus");
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<bool>("webSocket");

    using S = HttpHeadParse::State;
    // Ends after a header line, without the blank line that closes a head, so a row can append
    // headers and must add the last CRLF itself.
    const QByteArray get = "GET /api/v1/status HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QTest::newRow("nominal: GET keeps the connection") << get + "\r\n" << S::Complete << 0 << true << false;
    QTest::newRow("nominal: Connection close") << get + "Connection: close\r\n\r\n"
                                               << S::Complete << 0 << false << false;
    QTest::newRow("nominal: HTTP/1.0 closes unless asked")
        << QByteArray("GET / HTTP/1.0\r\n\r\n") << S::Complete << 0 << false << false;
    QTest::newRow("nominal: HTTP/1.0 keep-alive")
        << QByteArray("GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n") << S::Complete << 0 << true
        << false;
    // Connection is a comma-separated list, so the Upgrade token must be found beside keep-alive.
    QTest::newRow("nominal: a WebSocket upgrade")
        << get + "Connection: keep-alive, Upgrade\r\nUpgrade: websocket\r\n\r\n"
        << S::Complete << 0 << true << true;
    // 65536 is the largest length accepted; the row with 65537 below holds the other side of the
    // limit.
    QTest::newRow("nominal: POST with a body length")
        << QByteArray("POST /api/v1/command HTTP/1.1\r\nHost: x\r\nContent-Length: 65536\r\n\r\n")
        << S::Complete << 0 << true << false;
    QTest::newRow("incomplete: no blank line yet") << get << S::Incomplete << 0 << true << false;
    QTest::newRow("incomplete: half a request line")
        << QByteArray("GE") << S::Incomplete << 0 << true << false;

    // The explicit length is needed because the data contains a zero byte. Unlike "GE" above,
    // these bytes cannot grow into a request, so the answer is an error and not Incomplete.
    QTest::newRow("robustness: not a request at all, seen before the head ends")
        << QByteArray("\x16\x03\x01\x02\x00\x01", 6) << S::Error << 400 << true << false;
    QTest::newRow("robustness: bare LF line ends")
        << QByteArray("GET / HTTP/1.1\nHost: x\n\n") << S::Error << 400 << true << false;
    QTest::newRow("robustness: bare LF before the head is complete")
        << QByteArray("GET / HTTP/1.1\nHost") << S::Error << 400 << true << false;
    // get ends with CRLF, so the appended text begins a line with a blank, which is the folded
    // form.
    QTest::newRow("robustness: folded header line") << get + " continued\r\n\r\n"
                                                    << S::Error << 400 << true << false;
    QTest::newRow("robustness: HTTP/1.1 without Host")
        << QByteArray("GET / HTTP/1.1\r\n\r\n") << S::Error << 400 << true << false;
    QTest::newRow("robustness: Content-Length not a number") << get + "Content-Length: 12a\r\n\r\n"
                                                             << S::Error << 400 << true << false;
    QTest::newRow("robustness: negative Content-Length") << get + "Content-Length: -1\r\n\r\n"
                                                         << S::Error << 400 << true << false;
    QTest::newRow("robustness: two different lengths")
        << get + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n"
        << S::Error << 400 << true << false;
    QTest::newRow("robustness: body over 64 KB is refused before it is read") << get
            + "Content-Length: 65537\r\n\r\n" << S::Error << 413 << true << false;
    // The number does not fit a 64-bit integer, so it is refused as malformed with 400, not as too
    // large with 413.
    QTest::newRow("robustness: an enormous length does not overflow")
        << get + "Content-Length: 99999999999999999999999\r\n\r\n"
        << S::Error << 400 << true << false;
    QTest::newRow("robustness: chunked bodies are not accepted") << get + "Transfer-Encoding: chunked\r\n\r\n"
                                                                 << S::Error << 501 << true << false;
    QTest::newRow("robustness: HTTP/2 request line")
        << QByteArray("GET / HTTP/2.0\r\nHost: x\r\n\r\n") << S::Error << 505 << true << false;
    QTest::newRow("robustness: absolute target")
        << QByteArray("GET http://x/ HTTP/1.1\r\nHost: x\r\n\r\n") << S::Error << 400 << true << false;
    QTest::newRow("robustness: extra blank in the request line")
        << QByteArray("GET  / HTTP/1.1\r\nHost: x\r\n\r\n") << S::Error << 400 << true << false;
    QTest::newRow("robustness: header without a colon") << get + "Nonsense\r\n\r\n"
                                                        << S::Error << 400 << true << false;
    QTest::newRow("robustness: blank in a header name") << get + "Bad Name: x\r\n\r\n"
                                                        << S::Error << 400 << true << false;
    QTest::newRow("robustness: control character in a value") << get + "X: a\x01b\r\n\r\n"
                                                              << S::Error << 400 << true << false;
    // The 28 counts the NUL as one byte; without it QByteArray would stop at "GET /" and the row
    // would test an unfinished line.
    QTest::newRow("robustness: NUL in the head")
        << QByteArray("GET /\0 HTTP/1.1\r\nHost: x\r\n\r\n", 28) << S::Error << 400 << true << false;
    // The limit must strike while the end is still missing, or a sender could make the buffer grow
    // without ever closing the head.
    QTest::newRow("robustness: head of more than 8 KB without its end")
        << get + "X: " + QByteArray(9000, 'a') << S::Error << 431 << true << false;
    QTest::newRow("robustness: complete head of more than 8 KB") << get + "X: " + QByteArray(9000, 'a')
            + "\r\n\r\n" << S::Error << 431 << true << false;
    // The whole head stays well below 8 KB, so the status must come from the target's own limit:
    // 414, not 431.
    QTest::newRow("robustness: target over 2048 bytes")
        << "GET /" + QByteArray(2100, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"
        << S::Error << 414 << true << false;
    QByteArray many = get;
    // With Host this makes 71 headers in about 600 bytes, so only the count can cause the 431.
    for (int i = 0; i < 70; ++i)
        many += "X" + QByteArray::number(i) + ": y\r\n";
    QTest::newRow("robustness: more than 64 headers") << many + "\r\n" << S::Error << 431 << true << false;
    // The head itself is valid: HTTP/1.0 needs no Host, and without a keep-alive token the
    // connection closes.
    QTest::newRow("robustness: upgrade over HTTP/1.0 is no WebSocket")
        << QByteArray("GET / HTTP/1.0\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n") << S::Complete
        << 0 << false << false;
}

void TestHttpRequest::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(HttpHeadParse::State, state);
    QFETCH(int, errorStatus);
    QFETCH(bool, keepAlive);
    QFETCH(bool, webSocket);

    const HttpHeadParse result = parseHttpHead(data);
    QCOMPARE(result.state, state);
    QCOMPARE(result.errorStatus, errorStatus);
    // An error must also carry a text; its wording is left open.
    if (state == HttpHeadParse::State::Error)
        QVERIFY(!result.errorReason.isEmpty());
    if (state == HttpHeadParse::State::Complete) {
        QCOMPARE(result.head.keepAlive, keepAlive);
        QCOMPARE(result.head.wantsWebSocket(), webSocket);
        // headLength includes the blank line. For "GET / HTTP/1.0\r\n\r\n" the search gives 14, so
        // the length is 18, the whole input.
        QCOMPARE(result.headLength, data.indexOf("\r\n\r\n") + 4);
    }
}

void TestHttpRequest::headersAndTarget()
{
    // Header names differ in case from the lookups below, and the Authorization value has blanks
    // on both sides that must be trimmed. The query is split off the path without its question
    // mark.
    const QByteArray data
        = "POST /api/v1/command?x=1 HTTP/1.1\r\nHOST: a\r\nAuthorization:   Bearer abc  \r\n"
          "Content-Length: 5\r\n\r\nhello";
    const HttpHeadParse result = parseHttpHead(data);
    QCOMPARE(result.state, HttpHeadParse::State::Complete);
    QCOMPARE(result.head.method, QByteArray("POST"));
    QCOMPARE(result.head.path, QByteArray("/api/v1/command"));
    QCOMPARE(result.head.query, QByteArray("x=1"));
    QCOMPARE(result.head.header("host"), QByteArray("a"));
    QCOMPARE(result.head.header("authorization"), QByteArray("Bearer abc"));
    QCOMPARE(result.head.contentLength, 5);
    // The body is not part of the head.
    QCOMPARE(data.sliced(result.headLength), QByteArray("hello"));
}

void TestHttpRequest::headLimitCountsOnlyTheHead()
{
    // A small head followed by a large body already in the buffer is fine.
    const QByteArray data
        = "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 60000\r\n\r\n" + QByteArray(60000, 'x');
    // The buffer is over 60000 bytes, far beyond the 8 KB for a head but within the 65536 for a
    // body. Measuring the buffer instead of the head would refuse it.
    QCOMPARE(parseHttpHead(data).state, HttpHeadParse::State::Complete);
}

// Creates a QCoreApplication only, so the test runs without a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHttpRequest)
#include "tst_httprequest.moc"
