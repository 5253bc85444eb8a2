/*
 * Drives RemoteService without a network: parsed request heads, live messages and OSC datagrams go
 * in, and the replies are compared along with the operations that reach a recording host. Between
 * the two stand the real command parser, runRemoteCommand() and the real dispatcher, so a row
 * follows a command from its text to its effect. The sender's address and the time are plain
 * arguments, which lets the delay rules be tested without waiting. Each test function and each
 * data row gets a new prompter and service from init(), so neither the log nor the failure counts
 * carry over.
 */
#include "commands/commanddispatcher.h"
#include "recordinghost.h"
#include "remote/httprequest.h"
#include "remote/oscmessage.h"
#include "remote/remotecommand.h"
#include "remote/remotecommandrunner.h"
#include "remote/remoteprompter.h"
#include "remote/remoteservice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tellora;

namespace {

const QByteArray kCode = "ABCDEFGHJKMNPQRSTV";

// The dispatcher on a recording host: what the server makes of a request, down to the
// operations a command performs.
class FakePrompter : public RemotePrompter {
public:
    // host must stay before dispatcher: members are initialised in the order of declaration, and
    // the dispatcher is constructed on the host.
    RecordingHost host;
    CommandDispatcher dispatcher {host};

    // Running, marking and the speeds follow the host, so the reply to a command shows its effect.
    // The time left and the single marker are fixed; the number of markers that limits
    // JumpToMarker comes from host.markers instead.
    RemoteStatus status() const override
    {
        RemoteStatus s;
        s.running = host.isRunning;
        s.marking = host.isMarking;
        s.speed = host.speed;
        s.speedMin = host.minSpeed;
        s.speedMax = host.maxSpeed;
        s.timeLeft = QStringLiteral("1:05");
        s.markers = {{1, 12.5}};
        return s;
    }
    CommandOutcome execute(const RemoteCommand &command) override
    {
        return runRemoteCommand(dispatcher, command);
    }
};

// Builds a head by way of the real parser, so the service sees what a connection would give it. A
// null code leaves the Authorization header out, while an empty but non-null one sends "Bearer "
// with nothing after it; accessCode() relies on the difference. An empty content type also drops
// its header. The body is not part of the text, since handle() takes it separately.
HttpRequestHead request(const QByteArray &method, const QByteArray &path, const QByteArray &code = kCode,
                        const QByteArray &contentType = "application/json")
{
    QByteArray text = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!code.isNull())
        text += "Authorization: Bearer " + code + "\r\n";
    if (!contentType.isEmpty())
        text += "Content-Type: " + contentType + "\r\n";
    const HttpHeadParse parse = parseHttpHead(text + "\r\n");
    Q_ASSERT(parse.state == HttpHeadParse::State::Complete);
    return parse.head;
}

// A body that is not a JSON object gives an empty object, so the comparison in the test fails with
// a readable message.
QJsonObject bodyOf(const HttpResponse &response) { return QJsonDocument::fromJson(response.body).object(); }

} // namespace

class TestRemoteService : public QObject {
    Q_OBJECT

private slots:
    void init();
    void commands_data();
    void commands();
    void statusHasNoText();
    void accessCode_data();
    void accessCode();
    void repeatedFailuresAreSlowed();
    void routes_data();
    void routes();
    void pagesNeedNoCode();
    void liveMessages_data();
    void liveMessages();
    void osc();

private:
    // Declared before the service, which is built on it, so that the service is destroyed first.
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<RemoteService> m_service;
    // The clock passed to the service, in milliseconds. init() does not reset it: a test that
    // moves it on leaves the later value to the tests after it.
    qint64 m_now = 1000;
};

// QTest calls this before each test function and each data row. The page lookup knows only "/";
// for other paths it returns nothing, from which the service must make a 404.
void TestRemoteService::init()
{
    m_prompter = std::make_unique<FakePrompter>();
    m_service = std::make_unique<RemoteService>(*m_prompter,
                                                [](const QByteArray &path) -> std::optional<QByteArray> {
                                                    if (path == "/")
                                                        return QByteArray("<html>");
                                                    return std::nullopt;
                                                });
    m_service->setAccessCode(kCode);
}

// For status 200, result is the exact result word; otherwise it is a fragment of the error text.
// log lists the host operations in order, and an empty list means that the host was not touched.
void TestRemoteService::commands_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("marking");
    QTest::addColumn<int>("markers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("nominal: Start") << QByteArray(R"({"command":"Start"})") << false << 0 << 200 << "done"
                                    << QStringList {"StartPrompter"};
    // One command may cause several operations, and their order counts: stop, go to the top, then
    // update the progress.
    QTest::newRow("nominal: Reset goes the dispatcher's way")
        << QByteArray(R"({"command":"Reset"})") << false << 0 << 200 << "done"
        << QStringList {"StopPrompter", "top=0", "UpdateProgress(False)"};
    QTest::newRow("nominal: SpeedSet") << QByteArray(R"({"command":"SpeedSet","value":9})") << false << 0
                                       << 200 << "done" << QStringList {"speed=9"};
    QTest::newRow("nominal: JumpToMarker stops first")
        << QByteArray(R"({"command":"JumpToMarker","index":2})") << false << 2 << 200 << "done"
        << QStringList {"StopPrompter", "jumpToMarkerAt(2)"};
    QTest::newRow("nominal: DirectionUp")
        << QByteArray(R"({"command":"DirectionUp"})") << false << 0 << 200 << "done" << QStringList {"optUp"};
    QTest::newRow("nominal: NudgeDown is a Down key")
        << QByteArray(R"({"command":"NudgeDown"})") << false << 0 << 200 << "done"
        << QStringList {"Scroll(1,200,False)"};
    // While marking, a valid command is answered with 200 and "ignored" and has no effect. It is
    // not an error, since the request itself was correct.
    QTest::newRow("nominal: marking ignores Start")
        << QByteArray(R"({"command":"Start"})") << true << 0 << 200 << "ignored" << QStringList {};
    QTest::newRow("nominal: marking ignores SpeedSet") << QByteArray(R"({"command":"SpeedSet","value":3})")
                                                       << true << 0 << 200 << "ignored" << QStringList {};
    QTest::newRow("nominal: marking ignores NudgeUp")
        << QByteArray(R"({"command":"NudgeUp"})") << true << 0 << 200 << "ignored" << QStringList {};
    // The message contains the limits of the host, so the range check takes place at execution and
    // not in the JSON parser. 17 and 0 are the first values outside 1 to 16.
    QTest::newRow("robustness: speed above the slider")
        << QByteArray(R"({"command":"SpeedSet","value":17})") << false << 0 << 400 << "between 1 and 16"
        << QStringList {};
    QTest::newRow("robustness: speed zero") << QByteArray(R"({"command":"SpeedSet","value":0})") << false << 0
                                            << 400 << "between 1 and 16" << QStringList {};
    QTest::newRow("robustness: marker that does not exist")
        << QByteArray(R"({"command":"JumpToMarker","index":3})") << false << 2 << 400 << "between 1 and 2"
        << QStringList {};
    // With no markers there is no range to name, so the text differs from the one in the row
    // above.
    QTest::newRow("robustness: no markers at all") << QByteArray(R"({"command":"JumpToMarker","index":1})")
                                                   << false << 0 << 400 << "no markers" << QStringList {};
    QTest::newRow("robustness: bad JSON")
        << QByteArray("{") << false << 0 << 400 << "not valid JSON" << QStringList {};
    QTest::newRow("robustness: Help would open a window on the operator's screen")
        << QByteArray(R"({"command":"Help"})") << false << 0 << 400 << "cannot be given remotely"
        << QStringList {};
}

void TestRemoteService::commands()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, marking);
    QFETCH(int, markers);
    QFETCH(int, status);
    QFETCH(QString, result);
    QFETCH(QStringList, log);
    m_prompter->host.isMarking = marking;
    m_prompter->host.markers = markers;
    // A starting speed that no row sets, so setting 9 is a real change.
    m_prompter->host.speed = 5;

    const auto answer = m_service->handle(request("POST", "/api/v1/command"), body, "10.0.0.1", m_now);
    QVERIFY(!answer.upgrade);
    QCOMPARE(answer.response.status, status);
    const QJsonObject reply = bodyOf(answer.response);
    if (status == 200) {
        QCOMPARE(reply.value("result").toString(), result);
        QCOMPARE(reply.value("status").toObject().value("speedMax").toInt(), 16);
        // The status after the command, whole, as the status address gives it.
        const auto now = m_service->handle(request("GET", "/api/v1/status"), {}, "10.0.0.1", m_now);
        QCOMPARE(reply.value("status").toObject(), bodyOf(now.response));
    } else {
        QVERIFY2(reply.value("error").toString().contains(result),
                 qPrintable(reply.value("error").toString()));
    }
    // Compared after refusals too: a command answered with 400 must not have reached the host. The
    // status request above must leave no entry either.
    QCOMPARE(m_prompter->host.log, log);
}

void TestRemoteService::statusHasNoText()
{
    const auto answer = m_service->handle(request("GET", "/api/v1/status"), {}, "10.0.0.1", m_now);
    QCOMPARE(answer.response.status, 200);
    const QJsonObject status = bodyOf(answer.response);
    // QJsonObject returns its keys sorted, so this list must be alphabetical. Comparing it whole
    // makes the test fail when a field is added, which forces a decision on whether the field may
    // be sent.
    const QStringList expected {"direction", "fullScreen", "markers",  "marking",  "progress",
                                "running",   "speed",      "speedMax", "speedMin", "timeLeft"};
    QCOMPARE(status.keys(), expected);
    QCOMPARE(status.value("timeLeft").toString(), QStringLiteral("1:05"));
    // A marker is a number and a place, never its words.
    QCOMPARE(status.value("markers").toArray().at(0).toObject().keys(), (QStringList {"index", "percent"}));
}

// The second row has the same code in lower case with dashes, so case and grouping must not
// matter. The wrong code differs in its last character only.
void TestRemoteService::accessCode_data()
{
    QTest::addColumn<QByteArray>("authorization"); // null: no header
    QTest::addColumn<int>("status");

    QTest::newRow("nominal: the code") << kCode << 200;
    QTest::newRow("nominal: the code as typed, grouped") << QByteArray("abcd-efgh-jkmn-pqrs-tv") << 200;
    QTest::newRow("robustness: no header") << QByteArray() << 401;
    QTest::newRow("robustness: wrong code") << QByteArray("ABCDEFGHJKMNPQRSTW") << 401;
    QTest::newRow("robustness: empty code") << QByteArray("") << 401;
}

void TestRemoteService::accessCode()
{
    QFETCH(QByteArray, authorization);
    QFETCH(int, status);
    // One address that answers GET, one that wants POST and one that does not exist. With the
    // right code their answers differ, so the test only demands something other than 401; without
    // it all three must look the same. The three failures share one sender and must still get 401,
    // so the limiter has to allow at least three before it slows.
    for (const QByteArray &path :
         {QByteArray("/api/v1/status"), QByteArray("/api/v1/command"), QByteArray("/api/v1/nothing")}) {
        const auto answer = m_service->handle(request("GET", path, authorization), {}, "10.0.0.2", m_now);
        if (status == 401) {
            QCOMPARE(answer.response.status, 401);
            // Nothing else: not even whether the address exists.
            QCOMPARE(bodyOf(answer.response), (QJsonObject {{"error", "unauthorized"}}));
        } else {
            QVERIFY(answer.response.status != 401);
        }
        // Neither a refused request nor one of these GET requests may reach the host.
        QVERIFY(m_prompter->host.log.isEmpty());
    }
}

// Follows one sender through the limiter: free failures, a first wait, a doubled wait, then a
// success that clears the count. The order matters, as each step builds on the failures recorded
// before it.
void TestRemoteService::repeatedFailuresAreSlowed()
{
    const QByteArray wrong = "WRONGWRONGWRONGWRONG";
    for (int i = 0; i < FailureLimiter::kFreeFailures; ++i)
        QCOMPARE(
            m_service->handle(request("GET", "/api/v1/status", wrong), {}, "10.0.0.3", m_now).response.status,
            401);
    // Now even the right code waits; another address does not.
    const auto slowed = m_service->handle(request("GET", "/api/v1/status"), {}, "10.0.0.3", m_now + 10);
    // The wait is checked before the code, so the right code gets 429 here and does not clear the
    // failures.
    QCOMPARE(slowed.response.status, 429);
    // Retry-After counts whole seconds. The doubled wait of 2000 below means a first wait of 1000,
    // so at 10 ms there are 990 left, rounded up to 1.
    QVERIFY(slowed.response.headers.contains(qMakePair(QByteArray("Retry-After"), QByteArray("1"))));
    QCOMPARE(m_service->handle(request("GET", "/api/v1/status"), {}, "10.0.0.4", m_now).response.status, 200);

    // Each further failure doubles the wait.
    m_now += FailureLimiter::kFirstDelayMs;
    // A 401 and not a 429: the first wait has just run out, and the attempt made during it did not
    // extend it.
    QCOMPARE(
        m_service->handle(request("GET", "/api/v1/status", wrong), {}, "10.0.0.3", m_now).response.status,
        401);
    // The wait is now 2000 ms, so 1999 is still refused and 2000 is let through. The refusal at
    // 1999 must not start the wait again.
    QCOMPARE(
        m_service->handle(request("GET", "/api/v1/status"), {}, "10.0.0.3", m_now + 1999).response.status,
        429);
    QCOMPARE(
        m_service->handle(request("GET", "/api/v1/status"), {}, "10.0.0.3", m_now + 2000).response.status,
        200);
    // The success cleared it: one failure later it is not slowed.
    QCOMPARE(m_service->handle(request("GET", "/api/v1/status", wrong), {}, "10.0.0.3", m_now + 2001)
                 .response.status,
             401);
    // A single failure after the success is within the free ones again. Had the count survived,
    // this request would get 429.
    QCOMPARE(
        m_service->handle(request("GET", "/api/v1/status"), {}, "10.0.0.3", m_now + 2002).response.status,
        200);

    // A long wait caps at a minute, and ten quiet minutes forget everything.
    FailureLimiter limiter;
    // Forty failures at the same moment would double the wait far beyond the cap, so the result
    // must be exactly the cap.
    for (int i = 0; i < 40; ++i)
        limiter.recordFailure("a", 0);
    QCOMPARE(limiter.waitFor("a", 0), FailureLimiter::kLongestDelayMs);
    QCOMPARE(limiter.waitFor("a", FailureLimiter::kForgetAfterMs), 0);
    // Ten more senders than the table may hold, each at its own time. The table must stay at its
    // limit, or requests from ever new addresses would make it grow without end.
    for (int i = 0; i < FailureLimiter::kMaxAddresses + 10; ++i)
        limiter.recordFailure(QByteArray::number(i), i);
    QCOMPARE(limiter.trackedAddresses(), FailureLimiter::kMaxAddresses);
}

// These requests carry the right code, so the statuses come from the routing and not from the
// access check.
void TestRemoteService::routes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");

    QTest::newRow("robustness: status is read with GET")
        << QByteArray("POST") << QByteArray("/api/v1/status") << QByteArray("application/json") << 405;
    // Sent without a content type as well: the method is judged first, so the answer is 405 and
    // not 415.
    QTest::newRow("robustness: command is sent with POST")
        << QByteArray("GET") << QByteArray("/api/v1/command") << QByteArray() << 405;
    QTest::newRow("robustness: command must be JSON")
        << QByteArray("POST") << QByteArray("/api/v1/command") << QByteArray("text/plain") << 415;
    // The code is valid, but an ordinary GET asks for no upgrade, so the answer is 400 instead of
    // a granted connection.
    QTest::newRow("robustness: live needs a WebSocket")
        << QByteArray("GET") << QByteArray("/api/v1/live") << QByteArray() << 400;
    QTest::newRow("robustness: unknown API address")
        << QByteArray("GET") << QByteArray("/api/v2/status") << QByteArray() << 404;
    // Outside the API the path goes to the page lookup given in init(), which has no such page.
    QTest::newRow("robustness: unknown page")
        << QByteArray("GET") << QByteArray("/etc/passwd") << QByteArray() << 404;
    QTest::newRow("robustness: the page is not posted to")
        << QByteArray("POST") << QByteArray("/") << QByteArray() << 405;
}

void TestRemoteService::routes()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    // The body is a valid Start command in every row, so a request that got through by mistake
    // would show up in the log.
    const auto answer = m_service->handle(request(method, path, kCode, contentType),
                                          "{\"command\":\"Start\"}", "10.0.0.5", m_now);
    QCOMPARE(answer.response.status, status);
    QVERIFY(m_prompter->host.log.isEmpty());
}

void TestRemoteService::pagesNeedNoCode()
{
    // The null code leaves out the Authorization header, as in a browser's first visit, before a
    // code has been entered.
    const auto answer = m_service->handle(request("GET", "/", QByteArray()), {}, "10.0.0.6", m_now);
    QCOMPARE(answer.response.status, 200);
    QCOMPARE(answer.response.body, QByteArray("<html>"));
    const QByteArray text = answer.response.serialise();
    QVERIFY(text.contains("Content-Security-Policy: default-src 'none'"));
    // "<html>" is six bytes long.
    QVERIFY(text.contains("Content-Length: 6\r\n"));

    // The WebSocket is granted only with the code, here offered as a subprotocol.
    QByteArray head = "GET /api/v1/live HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                      "Sec-WebSocket-Protocol: tellora.v1, tellora.code."
        + kCode + "\r\n\r\n";
    // A browser script cannot set an Authorization header on a WebSocket, so the code travels as a
    // subprotocol after "tellora.code.".
    QVERIFY(m_service->handle(parseHttpHead(head).head, {}, "10.0.0.6", m_now).upgrade);
    // Only the code changes, so the refusal can have no other cause than the code.
    head.replace(kCode, "NOTTHECODENOTTHECODE");
    const auto refused = m_service->handle(parseHttpHead(head).head, {}, "10.0.0.6", m_now);
    QVERIFY(!refused.upgrade);
    QCOMPARE(refused.response.status, 401);
}

// Replies are compared as whole objects, so a field too many fails the row just like a missing
// one.
void TestRemoteService::liveMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QJsonObject>("reply");

    // The id is sent as the number 7 and comes back as the string "7".
    QTest::newRow("nominal: a command with its id")
        << QByteArray(R"({"id":7,"command":"Start"})")
        << QJsonObject {{"type", "result"}, {"id", "7"}, {"result", "done"}};
    // The id lets the sender match a failure to its command, so it must survive even when the
    // command is not recognised.
    QTest::newRow("robustness: an error keeps the id")
        << QByteArray(R"({"id":"x","command":"Fly"})")
        << QJsonObject {
               {"type", "result"}, {"id", "x"}, {"result", "error"}, {"reason", "unknown command \"Fly\""}};
}

void TestRemoteService::liveMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(QJsonObject, reply);
    // No code or sender is passed here, since access is decided when the WebSocket is granted.
    QCOMPARE(QJsonDocument::fromJson(m_service->handleLiveMessage(message)).object(), reply);
    // Compared as bytes: "type" is put in front of the existing text. Writing it through a
    // QJsonObject would sort the keys and place "a" first.
    QCOMPARE(RemoteService::statusMessage(R"({"a":1})"), QByteArray(R"({"type":"status","a":1})"));
}

void TestRemoteService::osc()
{
    QString reason;
    // Puts the code in front of the other arguments, where the service expects it, and encodes the
    // message as a sender would.
    const auto datagram = [](const QByteArray &code, const QList<QVariant> &more, const QByteArray &address) {
        QList<QVariant> arguments {QVariant(code)};
        arguments += more;
        return encodeOscMessage(OscMessage {address, arguments});
    };
    QVERIFY2(m_service->handleOsc(datagram(kCode, {QVariant(int(9))}, "/tellora/speed"), "10.0.0.7", m_now,
                                  &reason),
             qPrintable(reason));
    QCOMPARE(m_prompter->host.speed, 9);
    // The same sender as before, now with a wrong code: the call fails and the reason gives no
    // more away than the HTTP reply does.
    QVERIFY(!m_service->handleOsc(datagram("WRONGWRONGWRONGWRONG", {}, "/tellora/start"), "10.0.0.7", m_now,
                                  &reason));
    QCOMPARE(reason, QStringLiteral("unauthorized"));
    // Four bytes, so the size is in order, but there is no leading slash. Malformed data must be
    // refused like any other datagram, without reaching the host.
    QVERIFY(!m_service->handleOsc(QByteArray("junk"), "10.0.0.7", m_now, &reason));
    // Only the first datagram left a trace; the Start with the wrong code did not.
    QCOMPARE(m_prompter->host.log, (QStringList {"speed=9"}));
}

QTEST_GUILESS_MAIN(TestRemoteService)
#include "tst_remoteservice.moc"
