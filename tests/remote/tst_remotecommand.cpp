/*
 * Checks the two ways a remote command can be written, as a JSON body and as an OSC datagram, and
 * that both lead to the same kind of command: an action, a key and an argument. OSC takes two
 * steps: parseOscMessage() turns bytes into an address and arguments, then oscToCommand() turns
 * those into a command and the code sent with it. The steps have separate tables, so a failing row
 * shows which one is at fault. Nothing is executed here, and limits that depend on the running
 * prompter are not tested.
 */
#include "remote/oscmessage.h"
#include "remote/remotecommand.h"

#include <QTest>

using namespace tellora;

Q_DECLARE_METATYPE(RemoteAction)

class TestRemoteCommand : public QObject {
    Q_OBJECT

private slots:
    void json_data();
    void json();
    void oscRoundTrip();
    void oscParse_data();
    void oscParse();
    void oscCommand_data();
    void oscCommand();
    void everyTableCommandHasItsJsonForm();
};

// errorPart is a fragment of the expected error text, so the rest of the wording may change. In
// rows with valid set to false, action, key and argument only fill their columns and are not
// compared.
void TestRemoteCommand::json_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<RemoteAction>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("errorPart");

    using A = RemoteAction;
    // A plain command becomes Dispatch with its name as the key. Commands with an action of their
    // own, as in the next rows, leave the key empty.
    QTest::newRow("nominal: Start") << QByteArray(R"({"command":"Start"})") << true << A::Dispatch << "Start"
                                    << 0 << "";
    QTest::newRow("nominal: SpeedSet with a value")
        << QByteArray(R"({"command":"SpeedSet","value":9})") << true << A::SpeedSet << "" << 9 << "";
    QTest::newRow("nominal: JumpToMarker with an index and an id")
        << QByteArray(R"({"id":"a1","command":"JumpToMarker","index":2})") << true << A::JumpToMarker << ""
        << 2 << "";
    QTest::newRow("nominal: NudgeUp")
        << QByteArray(R"({"command":"NudgeUp"})") << true << A::NudgeUp << "" << 0 << "";
    // JSON has a single number type, so what counts is whether the value is whole, not how it is
    // written.
    QTest::newRow("nominal: a whole number written as 9.0")
        << QByteArray(R"({"command":"SpeedSet","value":9.0})") << true << A::SpeedSet << "" << 9 << "";

    QTest::newRow("robustness: not JSON")
        << QByteArray("Start") << false << A::Dispatch << "" << 0 << "not valid JSON";
    QTest::newRow("robustness: an array")
        << QByteArray(R"(["Start"])") << false << A::Dispatch << "" << 0 << "JSON object";
    QTest::newRow("robustness: no command")
        << QByteArray(R"({"value":3})") << false << A::Dispatch << "" << 0 << "\"command\" must be given";
    QTest::newRow("robustness: command not a string")
        << QByteArray(R"({"command":3})") << false << A::Dispatch << "" << 0 << "\"command\" must be given";
    // JSON names must match exactly, while oscCommand_data() has OSC addresses accepted in any
    // case.
    QTest::newRow("robustness: keys are case-sensitive")
        << QByteArray(R"({"command":"start"})") << false << A::Dispatch << "" << 0 << "unknown command";
    // A command that is known but barred gets a different message from an unknown one.
    QTest::newRow("robustness: a window command of the operator's screen")
        << QByteArray(R"({"command":"Options"})") << false << A::Dispatch << "" << 0
        << "cannot be given remotely";
    QTest::newRow("robustness: Exit is not remote") << QByteArray(R"({"command":"Exit"})") << false
                                                    << A::Dispatch << "" << 0 << "cannot be given remotely";
    QTest::newRow("robustness: SpeedSet without value")
        << QByteArray(R"({"command":"SpeedSet"})") << false << A::Dispatch << "" << 0 << "needs \"value\"";
    QTest::newRow("robustness: SpeedSet with a fraction")
        << QByteArray(R"({"command":"SpeedSet","value":2.5})") << false << A::Dispatch << "" << 0
        << "whole number";
    QTest::newRow("robustness: SpeedSet with text") << QByteArray(R"({"command":"SpeedSet","value":"9"})")
                                                    << false << A::Dispatch << "" << 0 << "whole number";
    // 1e12 is a whole number but exceeds 2147483647, the largest 32-bit int. It must be refused
    // before conversion, not wrapped or cut to another speed.
    QTest::newRow("robustness: SpeedSet beyond 32 bits")
        << QByteArray(R"({"command":"SpeedSet","value":1e12})") << false << A::Dispatch << "" << 0
        << "whole number";
    // The error names the wrong field instead of only reporting that "value" is missing.
    QTest::newRow("robustness: the other command's field")
        << QByteArray(R"({"command":"SpeedSet","index":3})") << false << A::Dispatch << "" << 0
        << "not \"index\"";
    QTest::newRow("robustness: argument for a plain command")
        << QByteArray(R"({"command":"Start","value":1})") << false << A::Dispatch << "" << 0
        << "takes no argument";
    QTest::newRow("robustness: unknown field") << QByteArray(R"({"command":"Start","speed":1})") << false
                                               << A::Dispatch << "" << 0 << "unexpected field";
    // A correct "value" does not excuse the extra "index": the request is refused, not half
    // obeyed.
    QTest::newRow("robustness: both fields") << QByteArray(R"({"command":"SpeedSet","value":1,"index":1})")
                                             << false << A::Dispatch << "" << 0 << "unexpected field";
    // The raw string ends with the opening quote of the id, and the last piece closes both the
    // string and the object.
    QTest::newRow("robustness: id too long")
        << QByteArray(R"({"command":"Start","id":")" + QByteArray(65, 'x') + "\"}") << false << A::Dispatch
        << "" << 0 << "longer than";
    QTest::newRow("robustness: id an object") << QByteArray(R"({"command":"Start","id":{}})") << false
                                              << A::Dispatch << "" << 0 << "\"id\" must be";
}

void TestRemoteCommand::json()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    QFETCH(RemoteAction, action);
    QFETCH(QString, key);
    QFETCH(int, argument);
    QFETCH(QString, errorPart);

    const RemoteCommandParse parse = parseCommandJson(body);
    QCOMPARE(parse.command.has_value(), valid);
    // The error text is looked at only after the command is known to be absent; dereferencing the
    // empty optional further down would be undefined behaviour.
    if (!valid) {
        QVERIFY2(parse.error.contains(errorPart), qPrintable(parse.error));
        return;
    }
    QVERIFY(parse.error.isEmpty());
    QCOMPARE(parse.command->action, action);
    QCOMPARE(parse.command->key, key);
    QCOMPARE(parse.command->argument, argument);
}

// Encodes one message with strings, integers, floating-point numbers and a bool, then parses it
// back. Integers return as qint64 and floats as double, whatever width they were sent in, so the
// expected list differs from the sent one in those types. 2.5 and 0.125 are exact in binary, so
// they can be compared without a tolerance, and 1 << 40 shows that the upper half of a 64-bit
// integer survives.
void TestRemoteCommand::oscRoundTrip()
{
    OscMessage message;
    message.address = "/tellora/speed";
    message.arguments = {QVariant(QByteArray("CODE")),
                         QVariant(int(9)),
                         QVariant(2.5f),
                         QVariant(true),
                         QVariant(qint64(1) << 40),
                         QVariant(0.125),
                         QVariant(QByteArray("four"))};
    const QByteArray bytes = encodeOscMessage(message);
    // OSC aligns its parts to four bytes. "CODE" fills four already, yet needs a terminating zero,
    // so it takes eight.
    QCOMPARE(bytes.size() % 4, 0);
    const OscParse parse = parseOscMessage(bytes);
    QVERIFY2(parse.message, qPrintable(parse.error));
    QCOMPARE(parse.message->address, message.address);
    const QList<QVariant> expected {QVariant(QByteArray("CODE")),
                                    QVariant(qint64(9)),
                                    QVariant(2.5),
                                    QVariant(true),
                                    QVariant(qint64(1) << 40),
                                    QVariant(0.125),
                                    QVariant(QByteArray("four"))};
    QCOMPARE(parse.message->arguments, expected);
}

// Datagrams with zeros inside need an explicit length, since QByteArray otherwise stops at the
// first zero. "/tellora/start" has 14 characters, so two zeros bring it to 16.
void TestRemoteCommand::oscParse_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("errorPart"); // empty: accepted

    // A datagram that ends after its address is accepted as a message without arguments.
    QTest::newRow("nominal: no type tags at all") << QByteArray("/tellora/start\0\0", 16) << "";
    QTest::newRow("nominal: empty type tags") << QByteArray("/tellora/start\0\0,\0\0\0", 20) << "";
    QTest::newRow("robustness: not a multiple of four") << QByteArray("/a\0") << "multiple of four";
    QTest::newRow("robustness: a bundle") << QByteArray("#bundle\0\0\0\0\0\0\0\0\1", 16) << "bundles";
    QTest::newRow("robustness: no leading slash") << QByteArray("abc\0", 4) << "OSC address";
    // Four bytes pass the size check, but no zero ends the address within the datagram.
    QTest::newRow("robustness: unterminated address") << QByteArray("/abc") << "OSC address";
    // The type tag string ends at its first zero, and the x sits in the padding after it, which
    // must be zero as well.
    QTest::newRow("robustness: padding not zero") << QByteArray("/ab\0,\0\0x", 8) << "type tag";
    // The tag announces an int, but the datagram ends before its four bytes.
    QTest::newRow("robustness: int missing") << QByteArray("/a\0\0,i\0\0", 8) << "cut short";
    // The blob is complete, with a length of zero, so the refusal is due to its type and not to
    // missing data.
    QTest::newRow("robustness: blob") << QByteArray("/a\0\0,b\0\0\0\0\0\0", 12) << "not accepted";
    // The tag list is empty, so the last four bytes belong to no argument.
    QTest::newRow("robustness: bytes after the arguments")
        << QByteArray("/a\0\0,\0\0\0\0\0\0\0", 12) << "follow";
    QTest::newRow("robustness: string without end") << QByteArray("/a\0\0,s\0\0abcd", 12) << "not terminated";
}

void TestRemoteCommand::oscParse()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, errorPart);
    const OscParse parse = parseOscMessage(datagram);
    if (errorPart.isEmpty()) {
        QVERIFY2(parse.message, qPrintable(parse.error));
    } else {
        QVERIFY(!parse.message);
        QVERIFY2(parse.error.contains(errorPart), qPrintable(parse.error));
    }
}

void TestRemoteCommand::oscCommand_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QList<QVariant>>("arguments");
    // Packing the three parts into one string lets a row state either a command or an error in a
    // single column.
    QTest::addColumn<QString>("expected"); // "Action/key/argument" or "error:part"

    const QVariant code(QByteArray("CODE"));
    // The lower-case address yields the key "Start", the spelling the JSON form uses.
    QTest::newRow("nominal: start") << QByteArray("/tellora/start") << QList<QVariant> {code}
                                    << "Dispatch/Start/0";
    QTest::newRow("nominal: any case")
        << QByteArray("/tellora/SpeedUp") << QList<QVariant> {code} << "Dispatch/SpeedUp/0";
    // Both "speed" and "speedset" lead to SpeedSet, and "jump" to JumpToMarker.
    QTest::newRow("nominal: speed short form with an int")
        << QByteArray("/tellora/speed") << QList<QVariant> {code, QVariant(qint64(9))} << "SpeedSet//9";
    // Some OSC senders transmit every number as a float, so a whole 9.0 must count as 9; the 9.5
    // below is refused.
    QTest::newRow("nominal: speed as a whole float")
        << QByteArray("/tellora/speedset") << QList<QVariant> {code, QVariant(9.0)} << "SpeedSet//9";
    QTest::newRow("nominal: jump") << QByteArray("/tellora/jump")
                                   << QList<QVariant> {code, QVariant(qint64(2))} << "JumpToMarker//2";
    QTest::newRow("robustness: no code")
        << QByteArray("/tellora/start") << QList<QVariant> {} << "error:access code";
    QTest::newRow("robustness: code not a string")
        << QByteArray("/tellora/start") << QList<QVariant> {QVariant(qint64(1))} << "error:access code";
    QTest::newRow("robustness: another prefix")
        << QByteArray("/other/start") << QList<QVariant> {code} << "error:/tellora/";
    QTest::newRow("robustness: unknown")
        << QByteArray("/tellora/explode") << QList<QVariant> {code} << "error:unknown";
    QTest::newRow("robustness: speed without number")
        << QByteArray("/tellora/speed") << QList<QVariant> {code} << "error:needs";
    QTest::newRow("robustness: speed as text")
        << QByteArray("/tellora/speed") << QList<QVariant> {code, QVariant(QByteArray("9"))}
        << "error:a number";
    QTest::newRow("robustness: fractional speed")
        << QByteArray("/tellora/speed") << QList<QVariant> {code, QVariant(9.5)} << "error:whole number";
    QTest::newRow("robustness: too many arguments")
        << QByteArray("/tellora/speed") << QList<QVariant> {code, QVariant(qint64(1)), QVariant(qint64(2))}
        << "error:too many";
    // OSC reports a barred command as unknown, where JSON says that it cannot be given remotely.
    QTest::newRow("robustness: Options is not remote")
        << QByteArray("/tellora/options") << QList<QVariant> {code} << "error:unknown";
}

void TestRemoteCommand::oscCommand()
{
    QFETCH(QByteArray, address);
    QFETCH(QList<QVariant>, arguments);
    QFETCH(QString, expected);

    // The message is built directly, without encoding, so the rows must use the types the parser
    // delivers: qint64, double and QByteArray.
    const OscCommand osc = oscToCommand(OscMessage {address, arguments});
    if (expected.startsWith(QLatin1String("error:"))) {
        QVERIFY(!osc.parse.command);
        // Six is the length of "error:"; what follows is the fragment to look for.
        QVERIFY2(osc.parse.error.contains(expected.sliced(6)), qPrintable(osc.parse.error));
        return;
    }
    QVERIFY2(osc.parse.command, qPrintable(osc.parse.error));
    QCOMPARE(osc.code, QByteArray("CODE"));
    // Indexed by the numeric value of RemoteAction, so the order must match the enum. Seven names
    // cover the values 0 to 6; a further action needs an entry here, or the lookup reads past the
    // array.
    static const char *names[]
        = {"Dispatch", "SpeedSet", "JumpToMarker", "DirectionUp", "DirectionDown", "NudgeUp", "NudgeDown"};
    // An empty key leaves two slashes together, as in "SpeedSet//9".
    const QString got = QStringLiteral("%1/%2/%3")
                            .arg(QLatin1String(names[int(osc.parse.command->action)]), osc.parse.command->key)
                            .arg(osc.parse.command->argument);
    QCOMPARE(got, expected);
}

void TestRemoteCommand::everyTableCommandHasItsJsonForm()
{
    // The page and the README use these forms; each must parse to its own entry.
    for (const RemoteCommandInfo &info : remoteCommandTable()) {
        QByteArray body = QByteArray(R"({"command":")") + info.name + '"';
        // argumentName is null for commands without an argument. For SpeedSet the body becomes
        // {"command":"SpeedSet","value":1}; parsing does not need to know the prompter's limits,
        // so 1 serves for any argument.
        if (info.argumentName)
            body += QByteArray(",\"") + info.argumentName + "\":1";
        body += '}';
        const RemoteCommandParse parse = parseCommandJson(body);
        QVERIFY2(parse.command, qPrintable(parse.error));
        QCOMPARE(parse.command->action, info.action);
    }
}

QTEST_GUILESS_MAIN(TestRemoteCommand)
#include "tst_remotecommand.moc"
