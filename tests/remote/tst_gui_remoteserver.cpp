// The remote server with real clients on the loopback address, driving a real main window.
#include "../mainwindow/windowtesting.h"
#include "mainwindow/frmmain.h"
#include "markers/cmarker.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "remote/remotecontrol.h"
#include "remote/remoteserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

using namespace tellora;

namespace {

// 23 characters, upper case and without separators, so it is already in normalised form and can be
// put unchanged into a header or a subprotocol name.
const QByteArray kCode = "QRSTVWXYZ0123456789ABCD";

// An answer as a test sees it. json stays empty when the body is not a JSON object, so the raw
// body is kept for failure messages and for searching the text.
struct Reply {
    int status = 0;
    QJsonObject json;
    QByteArray body;
};

} // namespace

// Each test gets a new main window with a RemoteControl of its own, started directly on a port the
// system picks; clients then talk to it over HTTP, raw TCP or WebSocket. The server lives on the
// test's thread and answers only while the event loop runs, which decides how each test may wait.
class TestRemoteServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsReachTheWindow();
    void badCommandsSayWhy_data();
    void badCommandsSayWhy();
    void markingModeRulesHold();
    void jumpToMarker();
    void wrongCodeThenSlowed();
    void rawRequests_data();
    void rawRequests();
    void unfinishedRequestStallsNobody();
    void liveConnection();
    void liveConnectionCodeAsSubprotocol();
    void liveConnectionRefusesWrongCode();
    void clientsLeaveNothingBehind();
    void slowClientsAreCutOff();

private:
    Reply send(const QByteArray &method, const QString &path, const QByteArray &body = {},
               const QByteArray &code = kCode);
    // The path must start with a slash, which is dropped because pageAddress() ends in one.
    QUrl url(const QString &path) const { return QUrl(m_remote->pageAddress() + path.mid(1)); }
    QByteArray rawExchange(const QByteArray &request);
    static QJsonObject nextMessage(QWebSocket &socket, QSignalSpy &spy, const QString &type);

    // One folder for the whole run, unlike the window and the server, which are made again for
    // each test.
    QTemporaryDir m_config;
    test::ManualClock m_clock;
    std::unique_ptr<FrmMain> m_main;
    // Holds a reference to the main window. Declared after m_main so that it is destroyed first,
    // as cleanup() does explicitly.
    std::unique_ptr<RemoteControl> m_remote;
    QNetworkAccessManager m_nam;
};

void TestRemoteServer::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestRemoteServer::init()
{
    m_main = std::make_unique<FrmMain>(&m_clock);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_remote = std::make_unique<RemoteControl>(*m_main);
    QString error;
    // Port 0 lets the system choose, so tests find the server through pageAddress() or
    // server().port() and not through a fixed number.
    QVERIFY2(m_remote->start(QHostAddress::LocalHost, 0, kCode, &error), qPrintable(error));
    QVERIFY(m_remote->pageAddress().startsWith(QLatin1String("http://127.0.0.1:")));
}

void TestRemoteServer::cleanup()
{
    // The order matters: the remote works on *m_main and must be gone before the window is.
    m_remote.reset();
    m_main.reset();
}

// Sends one request and waits for its answer. A null code leaves the Authorization header out,
// which is how a test asks without a code; an omitted argument means the right one. No answer
// within 5 seconds ends the whole run through qFatal, since there would be no Reply to judge.
Reply TestRemoteServer::send(const QByteArray &method, const QString &path, const QByteArray &body,
                             const QByteArray &code)
{
    QNetworkRequest request(url(path));
    if (!code.isNull())
        request.setRawHeader("Authorization", "Bearer " + code);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(5000))
        qFatal("no answer to %s %s", method.constData(), qPrintable(path));
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.json = QJsonDocument::fromJson(result.body).object();
    reply->deleteLater();
    return result;
}

void TestRemoteServer::commandsReachTheWindow()
{
    auto *speed = test::requireControl<Slider>(*m_main, "sldSpeed");
    Reply reply = send("POST", "/api/v1/command", R"({"command":"Start"})");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json.value("result").toString(), QStringLiteral("done"));
    QVERIFY(m_main->running());
    // The answer carries the state after the command, so a client needs no second request to learn
    // its effect.
    QCOMPARE(reply.json.value("status").toObject().value("running").toBool(), true);

    reply = send("POST", "/api/v1/command", R"({"command":"SpeedSet","value":9})");
    QCOMPARE(reply.status, 200);
    QCOMPARE(speed->Value(), 9);

    reply = send("POST", "/api/v1/command", R"({"command":"DirectionUp"})");
    QCOMPARE(reply.status, 200);
    QVERIFY(m_main->directionUp());

    reply = send("GET", "/api/v1/status");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json.value("speed").toInt(), 9);
    // The slider's own limits are reported, so a client can stay within them instead of knowing
    // them beforehand.
    QCOMPARE(reply.json.value("speedMin").toInt(), speed->Min());
    QCOMPARE(reply.json.value("speedMax").toInt(), speed->Max());
    QCOMPARE(reply.json.value("direction").toString(), QStringLiteral("up"));

    reply = send("POST", "/api/v1/command", R"({"command":"Stop"})");
    QVERIFY(!m_main->running());
}

void TestRemoteServer::badCommandsSayWhy_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::newRow("robustness: speed beyond the slider")
        << QByteArray(R"({"command":"SpeedSet","value":1000})") << "between";
    // A command that is valid at the keyboard but opens a window. Given remotely it would hold up
    // the operator, so it is refused by name.
    QTest::newRow("robustness: a window of the operator's screen")
        << QByteArray(R"({"command":"EditText"})") << "cannot be given remotely";
    QTest::newRow("robustness: not JSON") << QByteArray("Start") << "not valid JSON";
}

void TestRemoteServer::badCommandsSayWhy()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    // Taken beforehand to show that a refused value changes nothing: 1000 must be turned down, not
    // cut to the slider's maximum.
    const int speed = test::requireControl<Slider>(*m_main, "sldSpeed")->Value();
    const Reply reply = send("POST", "/api/v1/command", body);
    QCOMPARE(reply.status, 400);
    QVERIFY2(reply.json.value("error").toString().contains(reason), reply.body.constData());
    QCOMPARE(test::requireControl<Slider>(*m_main, "sldSpeed")->Value(), speed);
    // No window opened on the operator's screen.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestRemoteServer::markingModeRulesHold()
{
    m_main->RunCommand(QStringLiteral("Mark"));
    QVERIFY(m_main->marking());
    // A command that is valid but does not apply in the present mode is answered 200 with
    // "ignored". Status 400 is kept for commands that are wrong in themselves.
    Reply reply = send("POST", "/api/v1/command", R"({"command":"Start"})");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json.value("result").toString(), QStringLiteral("ignored"));
    QVERIFY(!m_main->running());
    QCOMPARE(reply.json.value("status").toObject().value("marking").toBool(), true);
    m_main->RunCommand(QStringLiteral("Exit")); // cancels the marking
    QVERIFY(!m_main->marking());
    reply = send("POST", "/api/v1/command", R"({"command":"Start"})");
    QCOMPARE(reply.json.value("result").toString(), QStringLiteral("done"));
    QVERIFY(m_main->running());
}

void TestRemoteServer::jumpToMarker()
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("Line %1 of the script\n").arg(i);
    m_main->documentBox()->SetText(text);
    m_main->ArrangeControls();
    const qint32 start = qint32(text.indexOf(QLatin1String("Line 300")));
    m_main->markers().Add(std::make_shared<CMarker>(CMarker {start, 8, QStringLiteral("Line 300")}));
    // Started on purpose, so that the check after the jump can show it was stopped.
    m_main->RunCommand(QStringLiteral("Start"));

    Reply reply = send("GET", "/api/v1/status");
    const QJsonObject marker = reply.json.value("markers").toArray().at(0).toObject();
    // Marker numbers count from 1 for clients, while the JSON array itself counts from 0.
    QCOMPARE(marker.value("index").toInt(), 1);
    QVERIFY(marker.value("percent").toDouble() > 70 && marker.value("percent").toDouble() < 80);
    QVERIFY(!reply.body.contains("Line 300")); // its words stay on the computer

    reply = send("POST", "/api/v1/command", R"({"command":"JumpToMarker","index":1})");
    QCOMPARE(reply.status, 200);
    QVERIFY(!m_main->running()); // as Jump To, it stops the prompter
    QVERIFY(m_main->documentTop() < 0); // far below the view: brought to the top
    // There is one marker, so 2 lies just past the end of the list.
    reply = send("POST", "/api/v1/command", R"({"command":"JumpToMarker","index":2})");
    QCOMPARE(reply.status, 400);
}

void TestRemoteServer::wrongCodeThenSlowed()
{
    // Five wrong codes are each answered in the ordinary way; from the sixth request on the server
    // answers 429 before it looks at the code.
    for (int i = 0; i < 5; ++i) {
        const Reply reply = send("GET", "/api/v1/status", {}, "WRONGWRONGWRONGWRONG");
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.json, (QJsonObject {{"error", "unauthorized"}}));
    }
    // A null code: this request carries no Authorization header and is slowed just the same.
    QCOMPARE(send("GET", "/api/v1/status", {}, QByteArray()).status, 429);
    // Slowed even with the right code, and nothing was carried out.
    QCOMPARE(send("POST", "/api/v1/command", R"({"command":"Start"})").status, 429);
    QVERIFY(!m_main->running());
}

// Sends the bytes exactly as given, which QNetworkAccessManager would not do for malformed
// requests, and collects what comes back until the server closes. Without a close in 5 seconds the
// answer gets a "no close: " prefix, so that it cannot match a status line and the failure message
// says why.
QByteArray TestRemoteServer::rawExchange(const QByteArray &request)
{
    // The server runs on this thread: wait through the event loop, never on the socket.
    QTcpSocket socket;
    QByteArray answer;
    // Appends, since one answer may arrive in several pieces.
    connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
    connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QHostAddress::LocalHost, m_remote->server().port());
    // The server closes the connection after each of these answers.
    if (!closed.wait(5000))
        return "no close: " + answer;
    return answer;
}

void TestRemoteServer::rawRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("statusLine");

    // The refused bodies below come with the right code, so the status tells of the body and not
    // of a missing login.
    const QByteArray auth = "Authorization: Bearer " + kCode + "\r\n";
    // 70000 is above 64 KB, which is 65536. No body byte follows, so the server has to decide from
    // Content-Length alone.
    QTest::newRow("robustness: body over 64 KB refused before it is sent")
        << "POST /api/v1/command HTTP/1.1\r\nHost: x\r\n" + auth
            + "Content-Type: application/json\r\n"
              "Content-Length: 70000\r\n\r\n"
        << QByteArray("HTTP/1.1 413 ");
    QTest::newRow("robustness: chunked body")
        << "POST /api/v1/command HTTP/1.1\r\nHost: x\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n"
        << QByteArray("HTTP/1.1 501 ");
    // The head has no closing blank line. A server that waited for its end before checking the
    // size would keep collecting and not answer.
    QTest::newRow("robustness: head too large")
        << "GET / HTTP/1.1\r\nX: " + QByteArray(10000, 'a') << QByteArray("HTTP/1.1 431 ");
    // The length is given because the bytes contain a zero; taken as a C string they would end
    // after four. There is no line break either, so the server cannot wait for a full line.
    QTest::newRow("robustness: a TLS greeting, answered at once")
        << QByteArray("\x16\x03\x01\x02\x00\x01", 6) << QByteArray("HTTP/1.1 400 ");
    // Neither a Host header nor a code: HTTP/1.0 does not require the first, and the page itself
    // is served without the second.
    QTest::newRow("nominal: HTTP/1.0 page load")
        << QByteArray("GET / HTTP/1.0\r\n\r\n") << QByteArray("HTTP/1.1 200 ");
}

void TestRemoteServer::rawRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, statusLine);
    const QByteArray answer = rawExchange(request);
    QVERIFY2(answer.startsWith(statusLine), answer.left(200).constData());
    QVERIFY(!m_main->running());
}

void TestRemoteServer::unfinishedRequestStallsNobody()
{
    // One client stops in the middle of its head, another in the middle of its body.
    QTcpSocket stuckHead;
    stuckHead.connectToHost(QHostAddress::LocalHost, m_remote->server().port());
    // Blocking is fine at this point: the system completes the TCP connection for a listening
    // socket before the server on this thread gets to accept it.
    QVERIFY(stuckHead.waitForConnected(5000));
    stuckHead.write("GET /api/v1/status HT");
    QTcpSocket stuckBody;
    stuckBody.connectToHost(QHostAddress::LocalHost, m_remote->server().port());
    QVERIFY(stuckBody.waitForConnected(5000));
    // Announces 100 bytes and sends 6, so the server is left waiting for 94 more.
    stuckBody.write("POST /api/v1/command HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + kCode
                    + "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"comm");
    // Hands the bytes to the system now; the server reads them when send() below runs the event
    // loop.
    QVERIFY(stuckHead.waitForBytesWritten(5000) && stuckBody.waitForBytesWritten(5000));

    QCOMPARE(send("POST", "/api/v1/command", R"({"command":"Start"})").status, 200);
    QVERIFY(m_main->running());
    // The two stuck clients and the connection that send() used, which HTTP keep-alive leaves
    // open.
    QTRY_COMPARE(m_remote->server().clients().size(), 3);
}

// Takes messages from the spy until one of the wanted type turns up, and returns an empty object
// after 200 rounds of up to 50 ms, about 10 seconds. Messages of other types on the way are
// consumed and lost, so callers must ask in the order in which the server sends.
QJsonObject TestRemoteServer::nextMessage(QWebSocket &socket, QSignalSpy &spy, const QString &type)
{
    Q_UNUSED(socket);
    for (int round = 0; round < 200; ++round) {
        while (!spy.isEmpty()) {
            const QJsonObject message
                = QJsonDocument::fromJson(spy.takeFirst().at(0).toString().toUtf8()).object();
            if (message.value("type").toString() == type)
                return message;
        }
        spy.wait(50);
    }
    return {};
}

void TestRemoteServer::liveConnection()
{
    QWebSocket socket;
    // Attached before the connection opens, so the status sent on arrival cannot slip by.
    QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
    QNetworkRequest request(QUrl(m_remote->pageAddress().replace(QLatin1String("http:"), QLatin1String("ws:"))
                                 + QStringLiteral("api/v1/live")));
    request.setRawHeader("Authorization", "Bearer " + kCode);
    socket.open(request);
    QSignalSpy connected(&socket, &QWebSocket::connected);
    QVERIFY(connected.wait(5000));

    // The status comes on arrival, unasked.
    QJsonObject status = nextMessage(socket, messages, QStringLiteral("status"));
    QCOMPARE(status.value("running").toBool(), false);

    // The id is the client's own label; it comes back in the result, so answers can be matched to
    // commands.
    socket.sendTextMessage(QStringLiteral(R"({"id":"s1","command":"Start"})"));
    const QJsonObject result = nextMessage(socket, messages, QStringLiteral("result"));
    QCOMPARE(result.value("id").toString(), QStringLiteral("s1"));
    QCOMPARE(result.value("result").toString(), QStringLiteral("done"));
    // Must arrive after the result: a status sent earlier would have been discarded while waiting
    // for it.
    status = nextMessage(socket, messages, QStringLiteral("status"));
    QCOMPARE(status.value("running").toBool(), true);

    // A change made at the keyboard is pushed as well.
    const int speed = test::requireControl<Slider>(*m_main, "sldSpeed")->Value();
    m_main->HandleKey(39, 0); // Right: one step faster
    QElapsedTimer pushed;
    pushed.start();
    for (;;) {
        // Status messages still showing the old speed may come first and are skipped. The loop
        // cannot run forever, because a timeout gives an empty object and fails the check.
        status = nextMessage(socket, messages, QStringLiteral("status"));
        QVERIFY(!status.isEmpty());
        if (status.value("speed").toInt() == speed + 1)
            break;
    }
    QVERIFY(m_remote->server().liveClientCount() == 1);

    // A message over 64 KB ends the connection instead of being held.
    QSignalSpy closed(&socket, &QWebSocket::disconnected);
    // 70 * 1024 is 71680 bytes, over the limit of 65536.
    socket.sendTextMessage(QString(70 * 1024, QLatin1Char('x')));
    QVERIFY(closed.wait(5000));
    QCOMPARE(socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    QVERIFY(m_main->running()); // and carried nothing out
    QTRY_COMPARE(m_remote->server().liveClientCount(), 0);
}

void TestRemoteServer::liveConnectionCodeAsSubprotocol()
{
    // What a browser does: it cannot set headers on a WebSocket.
    QWebSocket socket;
    QWebSocketHandshakeOptions options;
    // The code is offered as a second subprotocol next to the real one.
    options.setSubprotocols(
        {QStringLiteral("tellora.v1"), QStringLiteral("tellora.code.") + QString::fromLatin1(kCode)});
    QSignalSpy connected(&socket, &QWebSocket::connected);
    socket.open(QUrl(m_remote->pageAddress().replace(QLatin1String("http:"), QLatin1String("ws:"))
                     + QStringLiteral("api/v1/live")),
                options);
    QVERIFY(connected.wait(5000));
    // The server must choose the plain name. Choosing the other would send the code back in its
    // answer.
    QCOMPARE(socket.subprotocol(), QStringLiteral("tellora.v1"));
}

void TestRemoteServer::liveConnectionRefusesWrongCode()
{
    QWebSocket socket;
    QWebSocketHandshakeOptions options;
    options.setSubprotocols(
        {QStringLiteral("tellora.v1"), QStringLiteral("tellora.code.WRONGWRONGWRONGWRONG")});
    QSignalSpy connected(&socket, &QWebSocket::connected);
    QSignalSpy disconnected(&socket, &QWebSocket::disconnected);
    socket.open(QUrl(m_remote->pageAddress().replace(QLatin1String("http:"), QLatin1String("ws:"))
                     + QStringLiteral("api/v1/live")),
                options);
    // A refused handshake ends in disconnected without connected having been emitted, so this
    // signal is the one to wait for.
    QVERIFY(disconnected.wait(5000));
    QCOMPARE(connected.count(), 0);
    QCOMPARE(m_remote->server().liveClientCount(), 0);
}

void TestRemoteServer::clientsLeaveNothingBehind()
{
    // Whatever a client made on the server (its socket, its WebSocket, its request
    // connection) goes when it goes.
    const auto objects = [this] { return m_remote->server().findChildren<QObject *>().size(); };
    // Taken before the first client connects; the count must come back to exactly this number.
    const qsizetype before = objects();
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    int connected = 0;
    for (int i = 0; i < 20; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        connect(socket.get(), &QWebSocket::connected, this, [&connected] { ++connected; });
        QNetworkRequest request(
            QUrl(m_remote->pageAddress().replace(QLatin1String("http:"), QLatin1String("ws:"))
                 + QStringLiteral("api/v1/live")));
        request.setRawHeader("Authorization", "Bearer " + kCode);
        socket->open(request);
        // Moving the pointer leaves the socket itself where it is, so the connection made above
        // still holds.
        sockets.push_back(std::move(socket));
    }
    QTRY_COMPARE(connected, 20);
    // Makes the server handle a command on each connection, so that whatever this creates is
    // counted too.
    for (auto &socket : sockets)
        socket->sendTextMessage(QStringLiteral(R"({"command":"SpeedUp"})"));
    // Adds an ordinary HTTP connection, so that both kinds of client are covered.
    QCOMPARE(send("GET", "/api/v1/status").status, 200);
    QTRY_COMPARE(m_remote->server().liveClientCount(), 20);
    for (auto &socket : sockets)
        socket->close();
    // Closes the HTTP connection that the access manager would otherwise keep for reuse, and which
    // would still be listed as a client.
    m_nam.clearConnectionCache();
    QTRY_COMPARE(m_remote->server().clients().size(), 0);
    // Retried, since objects may be deleted later than the client leaves the list.
    QTRY_COMPARE(objects(), before);
}

void TestRemoteServer::slowClientsAreCutOff()
{
    // Set before the clients connect, and short enough for both to be cut off well within the
    // 5-second waits.
    m_remote->server().setTimeouts(300, 600);
    // One trickles its head in and never finishes it; one finishes a request and then
    // keeps the connection without a word.
    QTcpSocket slow;
    QByteArray slowAnswer;
    connect(&slow, &QTcpSocket::readyRead, &slow, [&] { slowAnswer += slow.readAll(); });
    QSignalSpy slowClosed(&slow, &QTcpSocket::disconnected);
    slow.connectToHost(QHostAddress::LocalHost, m_remote->server().port());
    QVERIFY(slow.waitForConnected(5000));
    // The blank line that ends a head is missing, so the request stays unfinished.
    slow.write("GET /api/v1/status HTTP/1.1\r\nHost: x\r\n");

    QTcpSocket idle;
    QByteArray idleAnswer;
    connect(&idle, &QTcpSocket::readyRead, &idle, [&] { idleAnswer += idle.readAll(); });
    QSignalSpy idleClosed(&idle, &QTcpSocket::disconnected);
    idle.connectToHost(QHostAddress::LocalHost, m_remote->server().port());
    QVERIFY(idle.waitForConnected(5000));
    // A complete HTTP/1.1 request, which leaves the connection open by default once it is
    // answered.
    idle.write("GET /api/v1/status HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + kCode + "\r\n\r\n");

    QVERIFY(slowClosed.wait(5000));
    QVERIFY2(slowAnswer.startsWith("HTTP/1.1 408 "), slowAnswer.constData());
    // The idle client may already have been closed while the slow one was awaited. wait() notices
    // only a new signal, so the count is looked at first.
    QVERIFY(idleClosed.count() > 0 || idleClosed.wait(5000));
    // It got its full answer and is then closed without an error, unlike the unfinished request,
    // which is told 408.
    QVERIFY2(idleAnswer.startsWith("HTTP/1.1 200 "), idleAnswer.constData());
    QTRY_COMPARE(m_remote->server().clients().size(), 0);
}

QTEST_MAIN(TestRemoteServer)
#include "tst_gui_remoteserver.moc"
