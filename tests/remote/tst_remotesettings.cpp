/*
 * Checks the remote control without a display: its stored settings, the parsing of a listening
 * address, and the choice of a prompter command for a clicker key. The settings tests each build
 * their own MemoryStore, so they share no state and can run in any order. The other two are table
 * driven: Qt Test runs a slot once per row of the slot with the same name plus "_data".
 */
#include "memorystore.h"
#include "remote/clickerpreset.h"
#include "remote/remoteoptions.h"
#include "remote/remotesettings.h"

#include <QTest>

using namespace tellora;

// Q_OBJECT in a source file needs the moc output included at the end, or the slots are not found
// and linking fails.
class TestRemoteSettings : public QObject {
    Q_OBJECT

private slots:
    void defaultsAndRoundTrip();
    void damagedValuesReadAsDefaults();
    void endpoint_data();
    void endpoint();
    void clicker_data();
    void clicker();
};

void TestRemoteSettings::defaultsAndRoundTrip()
{
    MemoryStore store;
    const RemoteSettings defaults = readRemoteSettings(store);
    QVERIFY(!defaults.enabled);
    QVERIFY(!defaults.network); // this computer only
    QVERIFY(!defaults.clicker);

    // The three flags checked above are turned on, so one lost in writing or reading would come
    // back false. The two ports differ from each other, so a swap would show too.
    RemoteSettings changed;
    changed.enabled = true;
    changed.network = true;
    changed.port = 9000;
    changed.osc = true;
    changed.oscPort = 9001;
    changed.clicker = true;
    writeRemoteSettings(store, changed);
    QCOMPARE(readRemoteSettings(store), changed);
    // Only the remote's own section is written.
    for (auto it = store.values.cbegin(); it != store.values.cend(); ++it)
        QCOMPARE(it.key().first, QStringLiteral("Remote"));
}

// Each bad value falls back on its own, without an error. Port 70000 is above 65535 and would
// become 4464 if merely cut to 16 bits.
void TestRemoteSettings::damagedValuesReadAsDefaults()
{
    MemoryStore store;
    store.values[{QStringLiteral("Remote"), QStringLiteral("Enabled")}] = QStringLiteral("maybe");
    store.values[{QStringLiteral("Remote"), QStringLiteral("Port")}] = QStringLiteral("70000");
    store.values[{QStringLiteral("Remote"), QStringLiteral("OscPort")}] = QStringLiteral("0");
    const RemoteSettings settings = readRemoteSettings(store);
    QVERIFY(!settings.enabled);
    QCOMPARE(settings.port, RemoteSettings::kDefaultPort);
    QCOMPARE(settings.oscPort, RemoteSettings::kDefaultOscPort);
}

void TestRemoteSettings::endpoint_data()
{
    QTest::addColumn<QString>("text");
    // In the refused rows the port is only a filler and is not compared.
    QTest::addColumn<QString>("host"); // empty: refused
    QTest::addColumn<int>("port");

    QTest::newRow("nominal: loopback") << "127.0.0.1:8765"
                                       << "127.0.0.1" << 8765;
    // Port 0 passes here, unlike in the stored settings, because binding to it lets the system
    // pick a free port.
    QTest::newRow("nominal: any free port") << "127.0.0.1:0"
                                            << "127.0.0.1" << 0;
    QTest::newRow("nominal: localhost is loopback") << "localhost:1"
                                                    << "127.0.0.1" << 1;
    // The brackets keep the address's own colons apart from the one before the port, and are
    // dropped from the result.
    QTest::newRow("nominal: IPv6 in brackets") << "[::1]:8765"
                                               << "::1" << 8765;
    QTest::newRow("robustness: a host name is never looked up") << "example.org:80"
                                                                << "" << 0;
    QTest::newRow("robustness: no port") << "127.0.0.1"
                                         << "" << 0;
    // One past the largest port; narrowed to 16 bits it would wrap to 0, which is accepted above.
    QTest::newRow("robustness: port too large") << "127.0.0.1:65536"
                                                << "" << 0;
    QTest::newRow("robustness: octet too large") << "127.0.0.256:1"
                                                 << "" << 0;
    QTest::newRow("robustness: empty host") << ":80"
                                            << "" << 0;
}

void TestRemoteSettings::endpoint()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString error;
    const std::optional<RemoteEndpoint> endpoint = parseRemoteEndpoint(text, &error);
    if (host.isEmpty()) {
        QVERIFY(!endpoint);
        QVERIFY(!error.isEmpty());
        return;
    }
    // A failed check returns from the test, so the optional is read below only when it holds a
    // value.
    QVERIFY2(endpoint, qPrintable(error));
    QCOMPARE(endpoint->host, host);
    QCOMPARE(int(endpoint->port), port);
}

void TestRemoteSettings::clicker_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("marking");
    QTest::addColumn<int>("speed");
    // An empty command means the key is not taken and keeps its usual effect.
    QTest::addColumn<QString>("command");

    QTest::newRow("nominal: Page Down starts") << int(Qt::Key_PageDown) << false << false << 5 << "Start";
    QTest::newRow("nominal: Page Down speeds up while running")
        << int(Qt::Key_PageDown) << true << false << 5 << "SpeedUp";
    QTest::newRow("nominal: Page Up slows") << int(Qt::Key_PageUp) << true << false << 5 << "SpeedDown";
    // Speed 1 equals the slowest speed passed by clicker(), so there is nothing left to slow down;
    // at 5 the same key gives SpeedDown.
    QTest::newRow("nominal: Page Up at the slowest stops")
        << int(Qt::Key_PageUp) << true << false << 1 << "Stop";
    QTest::newRow("nominal: Page Up while stopped scrolls nothing")
        << int(Qt::Key_PageUp) << false << false << 5 << "Stop";
    QTest::newRow("nominal: F5 starts, never marks") << int(Qt::Key_F5) << false << false << 5 << "Start";
    QTest::newRow("nominal: Esc stops, never quits") << int(Qt::Key_Escape) << true << false << 5 << "Stop";
    QTest::newRow("nominal: period stops") << int(Qt::Key_Period) << true << false << 5 << "Stop";
    QTest::newRow("nominal: B stops") << int(Qt::Key_B) << true << false << 5 << "Stop";
    QTest::newRow("nominal: other keys are left alone") << int(Qt::Key_Space) << true << false << 5 << "";
    // Marking is decided before the key: Esc gives Stop while running, but nothing here.
    QTest::newRow("robustness: marking keeps the usual keys (Esc cancels)")
        << int(Qt::Key_Escape) << false << true << 5 << "";
    QTest::newRow("robustness: marking keeps Page Down as a scroll")
        << int(Qt::Key_PageDown) << false << true << 5 << "";
}

void TestRemoteSettings::clicker()
{
    QFETCH(int, key);
    QFETCH(bool, running);
    QFETCH(bool, marking);
    QFETCH(int, speed);
    QFETCH(QString, command);
    // The last argument is the slowest speed, the limit at which Page Up turns from SpeedDown into
    // Stop.
    QCOMPARE(clickerCommand(key, running, marking, speed, 1), command);
}

QTEST_GUILESS_MAIN(TestRemoteSettings)
#include "tst_remotesettings.moc"
