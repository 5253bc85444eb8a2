// The Remote control window, the clicker preset, OSC and the page's files, on a real
// main window; every client talks to 127.0.0.1 only.
#include "../files/filetesting.h"
#include "../mainwindow/windowtesting.h"
#include "mainwindow/frmmain.h"
#include "platform/slider.h"
#include "remote/accesscode.h"
#include "remote/frmremote.h"
#include "remote/oscmessage.h"
#include "remote/oscreceiver.h"
#include "remote/remotecontrol.h"
#include "remote/remoteserver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>
#include <QWebSocket>

#include <sys/stat.h>

using namespace tellora;

namespace {

// Listening on port 0 makes the system choose an unused port. The probe closes on return, which
// frees the number for the caller but also reserves nothing, so it should be used promptly.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Each test starts from an empty settings folder and a new main window, and reaches the remote
// through m_main->remote(). Server and clients run on the same thread, so waits must go through
// the event loop, as QTRY_ macros and QSignalSpy::wait() do; a blocking wait would keep the server
// from answering.
class TestFrmRemote : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reachedByKeyAndButton();
    void turnedOnFromTheWindow();
    void newCodeLocksOutTheOld();
    void clickerPreset_data();
    void clickerPreset();
    void clickerOffLeavesKeysAlone();
    void oscCommands();
    void pageFiles_data();
    void pageFiles();
    void leftOnStartsWithTheProgram();
    void commandLine_data();
    void commandLine();
    void quitWithAnEditOpen();
    void messageSaysWhatFailsNow_data();
    void messageSaysWhatFailsNow();

private:
    FrmRemote *openWindow();
    int get(const QString &path, const QByteArray &code, QByteArray *body = nullptr,
            QByteArray *contentType = nullptr);
    void turnOn(bool clicker = false, bool osc = false);

    // Replaced in init() and left alone by cleanup(), so the folder is still there when the main
    // window is destroyed and may write its settings.
    std::unique_ptr<QTemporaryDir> m_config;
    // FrmMain is given its address, so it stays declared before m_main and outlives it.
    test::ManualClock m_clock;
    std::unique_ptr<FrmMain> m_main;
    QNetworkAccessManager m_nam;
};

void TestFrmRemote::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    // Must come before FrmMain is built, so that the settings and the access code land in this
    // test's folder, where the checks look for them.
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    m_main = std::make_unique<FrmMain>(&m_clock);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestFrmRemote::cleanup() { m_main.reset(); }

// Opens the window by the same command name the program uses, then finds it by object name among
// the main window's children. Null if there is no such child.
FrmRemote *TestFrmRemote::openWindow()
{
    m_main->RunCommand(QStringLiteral("Remote"));
    return m_main->findChild<FrmRemote *>(QStringLiteral("frmRemote"));
}

// Starts the remote without its window: takes the current settings, changes what the test needs
// and applies them. Both ports are picked afresh, so a program already using the usual ones does
// not disturb the test. The choices are saved as well, which quitWithAnEditOpen() relies on.
void TestFrmRemote::turnOn(bool clicker, bool osc)
{
    RemoteSettings settings = m_main->remote()->settings();
    settings.enabled = true;
    settings.port = freePort();
    settings.clicker = clicker;
    settings.osc = osc;
    settings.oscPort = freePort();
    m_main->remote()->applySettings(settings);
    QVERIFY2(m_main->remote()->isRunning(), qPrintable(m_main->remote()->lastMessage()));
}

int TestFrmRemote::get(const QString &path, const QByteArray &code, QByteArray *body, QByteArray *contentType)
{
    QNetworkRequest request(QUrl(m_main->remote()->pageAddress() + path.mid(1)));
    if (!code.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + code);
    QNetworkReply *reply = m_nam.get(request);
    // Attached after get() without risk of missing the signal: the reply can finish only once the
    // event loop runs, which is inside wait().
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(5000))
        return -1;
    if (body)
        *body = reply->readAll();
    if (contentType)
        *contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

void TestFrmRemote::reachedByKeyAndButton()
{
    m_main->HandleKey(82, 2); // Ctrl+R
    auto *window = m_main->findChild<FrmRemote *>(QStringLiteral("frmRemote"));
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Remote control"));
    // The same pointer is used again after the button's click, so closing must hide the window,
    // not delete it. It also makes the later visibility check prove that the button opened it.
    window->close();

    auto *button = test::requireControl<QToolButton>(*m_main, "cmdRemote");
    QVERIFY(button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("Remote control"));
    // In the panel's free right-hand corner, clear of the progress readouts.
    QWidget *panel = test::requireControl<QWidget>(*m_main, "picPanel");
    // geometry() is in the parent's coordinates, so this check and the next count on the button
    // and the readouts being laid out directly in the panel.
    QVERIFY(panel->rect().contains(button->geometry()));
    for (const char *name : {"prgDoc", "lblToGo", "lblWords"})
        QVERIFY2(!test::requireControl<QWidget>(*m_main, name)->geometry().intersects(button->geometry()),
                 name);
    button->click();
    QTRY_VERIFY(window->isVisible());
    // Off by default, this computer only.
    QVERIFY(!test::requireControl<QCheckBox>(*window, "chkRemote")->isChecked());
    QVERIFY(test::requireControl<QRadioButton>(*window, "optThisComputer")->isChecked());
    QVERIFY(!m_main->remote()->isRunning());
}

void TestFrmRemote::turnedOnFromTheWindow()
{
    FrmRemote *window = openWindow();
    QVERIFY(window);
    const quint16 port = freePort();
    auto *spnPort = test::requireControl<QSpinBox>(*window, "spnPort");
    spnPort->setValue(port);
    // setValue() does not emit editingFinished, which a user causes by pressing Enter or leaving
    // the field. It is emitted here so that the port counts as confirmed before the box is ticked
    // and the server starts on it.
    emit spnPort->editingFinished();
    test::requireControl<QCheckBox>(*window, "chkRemote")->setChecked(true);
    QVERIFY2(m_main->remote()->isRunning(), qPrintable(m_main->remote()->lastMessage()));
    QCOMPARE(m_main->remote()->pageAddress(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    QCOMPARE(test::requireControl<QLabel>(*window, "lblAddress")->text(), m_main->remote()->pageAddress());
    QVERIFY(!test::requireControl<QLabel>(*window, "picQrCode")->pixmap().isNull());

    // The code was made on first use, kept for its owner only, and shown grouped.
    const QString path = m_config->filePath(QStringLiteral("Tellora/remote-access-code"));
    struct stat st { };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Group and others must have no bits at all; the mask drops the file type that stat puts in
    // the same number.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    const QByteArray code = m_main->remote()->accessCode();
    QCOMPARE(code.size(), accesscode::kGeneratedLength);
    QCOMPARE(test::requireControl<QLabel>(*window, "lblCode")->text(), accesscode::grouped(code));
    QCOMPARE(get(QStringLiteral("/api/v1/status"), code), 200);

    // The choices are kept in their own section; [General] gets nothing from here.
    QSettings conf(m_config->filePath(QStringLiteral("Tellora/Tellora.conf")), QSettings::IniFormat);
    QCOMPARE(conf.value(QStringLiteral("Remote/Enabled")).toString(), QStringLiteral("true"));
    QCOMPARE(conf.value(QStringLiteral("Remote/Port")).toInt(), int(port));
    // With no group opened, childKeys() lists the top-level keys, which the INI format stores
    // under [General]. "Remote/Enabled" belongs to the Remote group and so does not count here.
    QVERIFY(!conf.childKeys().contains(QStringLiteral("Enabled")));

    // A live client is listed.
    QWebSocket socket;
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/live").arg(port)));
    request.setRawHeader("Authorization", "Bearer " + code);
    // Made before open(), so the signal is counted whenever it comes.
    QSignalSpy connected(&socket, &QWebSocket::connected);
    socket.open(request);
    QVERIFY(connected.wait(5000));
    auto *clients = test::requireControl<QListWidget>(*window, "lstClients");
    // The page request's kept-alive connection is listed too.
    QTRY_VERIFY(!clients->findItems(QStringLiteral("127.0.0.1, live"), Qt::MatchStartsWith).isEmpty());

    // Turning the remote off must also drop clients that are already connected. The server stops
    // at once, but the client hears of it through the event loop, hence the QTRY below.
    test::requireControl<QCheckBox>(*window, "chkRemote")->setChecked(false);
    QVERIFY(!m_main->remote()->isRunning());
    QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(test::requireControl<QLabel>(*window, "lblAddress")->text(), QStringLiteral("(off)"));
}

void TestFrmRemote::newCodeLocksOutTheOld()
{
    turnOn();
    FrmRemote *window = openWindow();
    const QByteArray old = m_main->remote()->accessCode();
    // The server keeps running through the change: the two requests below go to the same address,
    // and the old code has to be refused at once.
    test::requireControl<QPushButton>(*window, "cmdNewCode")->click();
    const QByteArray fresh = m_main->remote()->accessCode();
    QVERIFY(fresh != old);
    QCOMPARE(test::requireControl<QLabel>(*window, "lblCode")->text(), accesscode::grouped(fresh));
    QCOMPARE(get(QStringLiteral("/api/v1/status"), old), 401);
    QCOMPARE(get(QStringLiteral("/api/v1/status"), fresh), 200);
    // The file must follow too, or the old code would be back at the next start.
    QFile file(RemoteControl::accessCodePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed(), fresh);
}

void TestFrmRemote::clickerPreset_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("runningAfter");
    // Steps by which the speed slider must move from the 5 the test sets: 1 expects 6, -1 expects
    // 4.
    QTest::addColumn<int>("speedChange");

    QTest::newRow("Page Down starts") << int(Qt::Key_PageDown) << 0 << false << true << 0;
    // Same key as the row above; what it does depends on whether the prompter is already running.
    QTest::newRow("Page Down speeds up") << int(Qt::Key_PageDown) << 0 << true << true << 1;
    QTest::newRow("Page Up slows") << int(Qt::Key_PageUp) << 0 << true << true << -1;
    // With the preset off, F5 turns on marking, as clickerOffLeavesKeysAlone() shows, so the
    // preset has to take the key first.
    QTest::newRow("F5 starts without marking") << int(Qt::Key_F5) << 0 << false << true << 0;
    QTest::newRow("Shift+F5 starts") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << false << true << 0;
    // The test checks that the main window is still visible, since stopping must not go on to
    // close it.
    QTest::newRow("Esc stops without quitting") << int(Qt::Key_Escape) << 0 << true << false << 0;
    QTest::newRow("period stops") << int(Qt::Key_Period) << 0 << true << false << 0;
    QTest::newRow("B stops") << int(Qt::Key_B) << 0 << true << false << 0;
}

void TestFrmRemote::clickerPreset()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, running);
    QFETCH(bool, runningAfter);
    QFETCH(int, speedChange);
    turnOn(true);
    auto *speed = test::requireControl<Slider>(*m_main, "sldSpeed");
    // Away from both ends of the slider, so that a step in either direction shows.
    speed->SetValue(5);
    if (running)
        m_main->RunCommand(QStringLiteral("Start"));
    // Read after Start and compared exactly at the end, so neither the key nor the running
    // prompter may move the text in between. The test leaves m_clock untouched for that reason.
    const float top = m_main->documentTop();
    QWidget *focus = test::requireControl<QLineEdit>(*m_main, "txtFocus");
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_main->running(), runningAfter);
    QCOMPARE(speed->Value(), 5 + speedChange);
    QVERIFY(!m_main->marking());
    QVERIFY(m_main->isVisible()); // Esc did not close the program
    QCOMPARE(m_main->documentTop(), top); // nor did a paging key scroll
}

void TestFrmRemote::clickerOffLeavesKeysAlone()
{
    // The preset is turned on first, so the test shows that switching it off gives the keys back
    // while the remote stays on, not just that it starts out off.
    turnOn(true);
    RemoteSettings settings = m_main->remote()->settings();
    settings.clicker = false;
    m_main->remote()->applySettings(settings);
    QWidget *focus = test::requireControl<QLineEdit>(*m_main, "txtFocus");
    QTest::keyClick(focus, Qt::Key_PageDown);
    QVERIFY(!m_main->running()); // Page Down only scrolls, as the key table says
    QTest::keyClick(focus, Qt::Key_F5);
    QVERIFY(m_main->marking());
}

void TestFrmRemote::oscCommands()
{
    turnOn(false, true);
    OscReceiver &osc = m_main->remote()->osc();
    QVERIFY(osc.isListening());
    // Both spies are in place before the first datagram. OSC over UDP sends no answer to these
    // clients, so the receiver's signals are the way to learn what became of a message.
    QSignalSpy carried(&osc, &OscReceiver::carriedOut);
    QSignalSpy refused(&osc, &OscReceiver::refused);
    QUdpSocket sender;
    const QByteArray code = m_main->remote()->accessCode();
    const auto datagram = [](const QByteArray &address, const QList<QVariant> &arguments) {
        return encodeOscMessage(OscMessage {address, arguments});
    };
    // The access code travels as the first argument of each message and the command's own value
    // follows it.
    sender.writeDatagram(datagram("/tellora/speed", {QVariant(code), QVariant(int(7))}),
                         QHostAddress::LocalHost, osc.port());
    sender.writeDatagram(datagram("/tellora/start", {QVariant(code)}), QHostAddress::LocalHost, osc.port());
    // Waits for both messages before looking at the window; 7 is then read from the slider itself,
    // not from the receiver's report.
    QTRY_COMPARE(carried.count(), 2);
    QVERIFY(m_main->running());
    QCOMPARE(test::requireControl<Slider>(*m_main, "sldSpeed")->Value(), 7);

    // At 20 characters this has an acceptable length, so it is refused for being the wrong code
    // and not for its form.
    sender.writeDatagram(datagram("/tellora/stop", {QVariant(QByteArray("WRONGWRONGWRONGWRONG"))}),
                         QHostAddress::LocalHost, osc.port());
    QTRY_COMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("unauthorized"));
    // The stop was refused, so the prompter must still be running.
    QVERIFY(m_main->running());
}

void TestFrmRemote::pageFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("nominal: the page") << "/" << 200 << QByteArray("text/html; charset=utf-8");
    QTest::newRow("nominal: its script") << "/app.js" << 200 << QByteArray("text/javascript; charset=utf-8");
    QTest::newRow("nominal: its style") << "/style.css" << 200 << QByteArray("text/css; charset=utf-8");
    // %2E%2E is ".." in percent-encoded form. Decoded, the path asks for a file one level above
    // the page's folder and must find nothing.
    QTest::newRow("robustness: no climbing out") << "/%2E%2E/remote.svg" << 404 << QByteArray();
    QTest::newRow("robustness: the button icon is no page file") << "/remote.svg" << 404 << QByteArray();
    QTest::newRow("robustness: no folder listing") << "/page/" << 404 << QByteArray();
}

void TestFrmRemote::pageFiles()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    turnOn();
    QByteArray body;
    QByteArray contentType;
    // Fetched with no code at all: a browser has to load the page before anyone can enter the code
    // there. Commands and status still need it.
    QCOMPARE(get(path, {}, &body, &contentType), status);
    if (status == 200) {
        QCOMPARE(contentType, type);
        // Guards against a 200 with an empty or token body, as when a resource was not built in.
        QVERIFY(body.size() > 100);
    }
}

void TestFrmRemote::leftOnStartsWithTheProgram()
{
    const quint16 port = freePort();
    {
        // Written through a QSettings of its own in a block, so the values are flushed when it
        // ends, before the new FrmMain reads them.
        QSettings conf(m_config->filePath(QStringLiteral("Tellora/Tellora.conf")), QSettings::IniFormat);
        conf.setValue(QStringLiteral("Remote/Enabled"), QStringLiteral("true"));
        conf.setValue(QStringLiteral("Remote/Port"), port);
    }
    // Stands for the next start of the program. The new window is fully built before the
    // assignment destroys the one from init(), so for a moment both exist; the remote of the first
    // was off and holds no port.
    m_main = std::make_unique<FrmMain>(&m_clock);
    QVERIFY2(m_main->remote()->isRunning(), qPrintable(m_main->remote()->lastMessage()));
    QCOMPARE(m_main->remote()->pageAddress(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

void TestFrmRemote::commandLine_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QByteArray>("token");
    // Part of the message expected on failure. An empty one doubles as the sign that the start
    // must succeed.
    QTest::addColumn<QString>("error"); // empty: it starts

    QTest::newRow("nominal: a token of its own")
        << "127.0.0.1:0" << QByteArray("automation-token-1234") << "";
    // Without a token the code kept on disk is used. "localhost" is accepted although it is a
    // name; other host names are refused, as the last row shows.
    QTest::newRow("nominal: the kept code") << "localhost:0" << QByteArray() << "";
    QTest::newRow("robustness: token too short") << "127.0.0.1:0" << QByteArray("short") << "16 to 256";
    // 18 characters, so the length is within 16 to 256 and the slash is what gets it refused.
    QTest::newRow("robustness: token with a slash")
        << "127.0.0.1:0" << QByteArray("abcdefghijklmnop/q") << "16 to 256";
    QTest::newRow("robustness: a host name") << "printer.local:8765" << QByteArray() << "IP address";
}

void TestFrmRemote::commandLine()
{
    QFETCH(QString, endpoint);
    QFETCH(QByteArray, token);
    QFETCH(QString, error);
    QString message;
    const bool started = m_main->remote()->startFromCommandLine(endpoint, token, &message);
    QCOMPARE(started, error.isEmpty());
    if (!started) {
        QVERIFY2(message.contains(error), qPrintable(message));
        QVERIFY(!m_main->remote()->isRunning());
        return;
    }
    // The client presents the normalised token: "automation-token-1234" becomes
    // "AUTOMATIONTOKEN1234", 19 characters. The server was given the original spelling, so this
    // also shows that it normalises what it is given.
    const QByteArray code = token.isEmpty() ? m_main->remote()->accessCode() : accesscode::normalise(token);
    QCOMPARE(get(QStringLiteral("/api/v1/status"), code), 200);
    QCOMPARE(get(QStringLiteral("/api/v1/status"), "WRONGWRONGWRONGWRONG"), 401);
    // The settings stay as they were: the command line is for this run only.
    QVERIFY(!m_main->remote()->settings().enabled);
}

// Quitting with the window open and a port half typed: the field loses focus as the window
// goes, which must not reach a window (and a remote) already being taken down, nor keep
// a port that was never confirmed.
void TestFrmRemote::quitWithAnEditOpen()
{
    turnOn();
    FrmRemote *window = openWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    window->activateWindow();
    auto *spnPort = test::requireControl<QSpinBox>(*window, "spnPort");
    spnPort->setFocus();
    // Without real focus there would be no loss of focus on closing, and the test would pass
    // without trying anything.
    QTRY_VERIFY(spnPort->hasFocus());
    const int kept = m_main->remote()->settings().port;
    // Any value other than the kept one will do. At the top of the range it steps down, because
    // setValue() would clamp a larger number back to the kept port and leave no edit pending.
    spnPort->setValue(kept == spnPort->maximum() ? kept - 1 : kept + 1);

    // Destroys the remote window along with its parent while the edit is still unconfirmed.
    m_main.reset();
    QSettings conf(m_config->filePath(QStringLiteral("Tellora/Tellora.conf")), QSettings::IniFormat);
    // turnOn() saved this port, so finding it unchanged shows that the half-typed one was dropped.
    QCOMPARE(conf.value(QStringLiteral("Remote/Port")).toInt(), kept);
}

void TestFrmRemote::messageSaysWhatFailsNow_data()
{
    QTest::addColumn<QString>("scene");
    QTest::newRow("robustness: settings not kept and the port taken") << "both";
    QTest::newRow("robustness: OSC port taken, then another choice") << "osc";
    QTest::newRow("nominal: failures gone once they no longer hold") << "mended";
}

// The window's message says every failure that holds now, and none that no longer does.
void TestFrmRemote::messageSaysWhatFailsNow()
{
    QFETCH(QString, scene);

    turnOn(); // the access code is made and held
    FrmRemote *window = openWindow();
    QVERIFY(window);
    auto *label = test::requireControl<QLabel>(*window, "lblMessage");
    const QString folder = m_config->filePath(QStringLiteral("Tellora"));
    QTcpServer taken;
    // Both sockets stay open until the test returns, so their ports are really occupied while the
    // remote tries to use them.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    QUdpSocket oscTaken;
    QVERIFY(oscTaken.bind(QHostAddress::LocalHost, 0));
    RemoteSettings settings = m_main->remote()->settings();
    // Applies whatever settings holds at the time of the call, since it is captured by reference,
    // and returns the message as a user would see it. A hidden label counts as no message, even if
    // old text is still in it.
    const auto apply = [&] {
        m_main->remote()->applySettings(settings);
        window->refresh();
        return label->isVisible() ? label->text() : QString();
    };

    if (scene == u"osc") {
        // The first failure comes from starting OSC. The second apply() leaves the servers alone,
        // so the message has to be kept from the earlier attempt or it would vanish while OSC
        // still does not work.
        settings.osc = true;
        settings.oscPort = oscTaken.localPort();
        QVERIFY(apply().contains(QStringLiteral("OSC could not use port")));
        settings.clicker = true; // nothing about the servers changes
        const QString shown = apply();
        QVERIFY2(shown.contains(QStringLiteral("OSC could not use port")), qPrintable(shown));
        return;
    }
    // Makes saving fail together with the port, to show that one failure does not overwrite the
    // other in the message.
    QVERIFY(test::blockFolder(folder, true));
    settings.port = taken.serverPort();
    QString shown = apply();
    QVERIFY2(shown.contains(QStringLiteral("could not be saved")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("could not use port %1").arg(taken.serverPort())),
             qPrintable(shown));
    if (scene == u"mended") {
        // The two failures are mended one at a time: first the port, so that its sentence goes
        // while the one about saving stays, then the folder.
        settings.port = freePort();
        shown = apply();
        QVERIFY2(!shown.contains(QStringLiteral("could not use port")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("could not be saved")), qPrintable(shown));
        QVERIFY(test::blockFolder(folder, false));
        // Gives applySettings() a changed choice to save now that the folder can be written again.
        settings.clicker = !settings.clicker;
        QCOMPARE(apply(), QString());
        QVERIFY(m_main->remote()->isRunning());
    }
    // Lets the temporary folder be removed normally. After "mended" the block is already gone, so
    // lifting it a second time must succeed as well.
    QVERIFY(test::blockFolder(folder, false));
}

QTEST_MAIN(TestFrmRemote)
#include "tst_gui_frmremote.moc"
