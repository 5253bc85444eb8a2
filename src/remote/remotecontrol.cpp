/*
 * Connects the main window with the remote's server and OSC receiver, which share one service and
 * so one access code. Commands come in through execute() and go on to the dispatcher; status goes
 * out the other way, from a change signal through a timer that bundles changes to pushStatus(),
 * which drops an unchanged one. Settings lead to applyServers(), which starts, restarts or stops
 * the servers, while the command line calls start() directly and leaves the settings alone.
 */
#include "remote/remotecontrol.h"

#include "commands/commanddispatcher.h"
#include "commands/commandtable.h"
#include "mainwindow/frmmain.h"
#include "platform/progressbar.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "remote/accesscode.h"
#include "remote/clickerpreset.h"
#include "remote/frmremote.h"
#include "remote/oscreceiver.h"
#include "remote/remotecommand.h"
#include "remote/remotecommandrunner.h"
#include "remote/remoteoptions.h"
#include "remote/remoteserver.h"
#include "settings/inisettingsstore.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

// The page's files live in this library; a static library's resources need a call.
static void initRemoteResources() { Q_INIT_RESOURCE(remote); }

namespace tellora {

namespace {

// Pushes are at most this often while the script runs, and a change is never older than
// this when it leaves: well inside the 100 ms a remote may lag behind.
constexpr int kPushIntervalMs = 40;
constexpr int kButtonPixels = 22;

// Maps "/" to index.html and "/app.js" to the resource app.js; std::nullopt for anything that is
// not such a file. The path must hold at least its leading slash, as sliced(1) takes that off.
std::optional<QByteArray> pageFile(const QByteArray &path)
{
    const QString name = path == "/" ? QStringLiteral("index.html") : QString::fromLatin1(path.sliced(1));
    // Only names of the page's own files: no folders, no dots that could climb out.
    for (QChar c : name) {
        // An underscore is not among these characters, so a page file with one in its name would
        // never be found.
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            return std::nullopt;
    }
    // The dot is allowed above, so ".." gets this far and is turned away here.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    QFile file(QStringLiteral(":/remote/page/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Finds a control by type and object name. Renaming one in the main window still compiles but ends
// the program when a RemoteControl is constructed, so the members set from this are never null.
template<typename T> T *requiredChild(const QObject &parent, const char *name)
{
    T *child = parent.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("RemoteControl: the main window has no %s", name);
    return child;
}

// IPv4 in both cases; reachableAddresses() compares with exactly AnyIPv4, so a change here needs
// one there.
QHostAddress listenAddress(const RemoteSettings &settings)
{
    return settings.network ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::LocalHost);
}

} // namespace

RemoteControl::RemoteControl(FrmMain &main, QObject *parent)
    : QObject(parent), m_main(main), m_sldSpeed(requiredChild<Slider>(main, "sldSpeed")),
      m_prgDoc(requiredChild<ProgressBar>(main, "prgDoc")), m_lblToGo(requiredChild<QLabel>(main, "lblToGo")),
      m_picPanel(requiredChild<QWidget>(main, "picPanel")), m_store(std::make_unique<IniSettingsStore>()),
      m_service(*this, pageFile)
{
    initRemoteResources();
    m_server = new RemoteServer(m_service, this);
    m_osc = new OscReceiver(m_service, this);
    m_pushTimer = new QTimer(this);
    m_pushTimer->setSingleShot(true);
    m_pushTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pushTimer, &QTimer::timeout, this, &RemoteControl::pushStatus);
    connect(&m_main, &FrmMain::prompterStateChanged, this, &RemoteControl::statusMayHaveChanged);
    // A new live client is sent the status at once; the server keeps the last one for it.
    connect(m_server, &RemoteServer::clientsChanged, this, &RemoteControl::statusMayHaveChanged);
    m_sinceLastPush.start();

    // The visible way in, in the free corner right of the progress bar.
    m_cmdRemote = new QToolButton(m_picPanel);
    m_cmdRemote->setObjectName(QStringLiteral("cmdRemote"));
    m_cmdRemote->setIcon(QIcon(QStringLiteral(":/remote/remote.svg")));
    m_cmdRemote->setAutoRaise(true);
    m_cmdRemote->setFocusPolicy(Qt::NoFocus); // the keys stay with the prompter
    m_cmdRemote->setToolTip(tr("Remote control  (Ctrl+R)"));
    m_cmdRemote->setAccessibleName(tr("Remote control"));
    m_cmdRemote->setFixedSize(kButtonPixels, kButtonPixels);
    connect(m_cmdRemote, &QToolButton::clicked, this,
            [this] { m_main.dispatcher().RunCommand(QLatin1String(commandkeys::kRemote)); });
    m_picPanel->installEventFilter(this);
    placeButton();

    m_settings = readRemoteSettings(*m_store);
    applyServers();
}

RemoteControl::~RemoteControl()
{
    // Closing the clients must not come back here while this is half gone.
    disconnect(m_server, nullptr, this, nullptr);
    // The server is a child object, deleted only after the members, m_service among them, are
    // gone; closing it here ends its clients while the service still exists.
    m_server->close();
    // The main window is its parent and may have deleted it already; the QPointer is then null and
    // this does nothing.
    delete m_window;
}

QString RemoteControl::accessCodePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tellora/remote-access-code");
}

// A code already in the service is used as it is, also one given as a command-line token, so the
// file is consulted only when there is none yet.
bool RemoteControl::ensureAccessCode(QString *error)
{
    if (!m_service.accessCode().isEmpty())
        return true;
    QString reason;
    const QByteArray code = loadOrCreateAccessCode(accessCodePath(), *QRandomGenerator::system(), &reason);
    if (code.isEmpty()) {
        *error = tr("The access code could not be kept, so the remote stays off: %1").arg(reason);
        return false;
    }
    m_service.setAccessCode(code);
    return true;
}

void RemoteControl::renewAccessCode()
{
    QString error;
    const QByteArray code = replaceAccessCode(accessCodePath(), *QRandomGenerator::system(), &error);
    if (code.isEmpty()) {
        m_codeMessage = tr("No new access code could be kept, so the old one stays: %1").arg(error);
        return;
    }
    m_service.setAccessCode(code);
    m_codeMessage.clear();
}

QString RemoteControl::lastMessage() const
{
    QStringList messages;
    for (const QString *message : {&m_settingsMessage, &m_serverMessage, &m_codeMessage}) {
        if (!message->isEmpty())
            messages << *message;
    }
    return messages.join(QLatin1Char('\n'));
}

bool RemoteControl::start(const QHostAddress &address, quint16 port, const QByteArray &code, QString *error)
{
    m_service.setAccessCode(code);
    const bool ok = m_server->listen(address, port, error);
    // Forgotten so that the next status reaches the server even when it equals the last one.
    m_lastPushed.clear();
    // Sent after a failure too, because listen() closes the former server first and the remote may
    // have just gone from running to stopped.
    emit runningChanged();
    return ok;
}

void RemoteControl::stop()
{
    m_server->close();
    m_osc->close();
    emit runningChanged();
}

bool RemoteControl::startFromCommandLine(const QString &endpoint, const QByteArray &token, QString *error)
{
    const std::optional<RemoteEndpoint> where = parseRemoteEndpoint(endpoint, error);
    if (!where)
        return false;
    QByteArray code;
    if (!token.isEmpty()) {
        if (!accesscode::isAcceptable(token)) {
            *error = tr("the token must be %1 to %2 letters, digits, '_', '.' or '~' (blanks and '-' are "
                        "ignored)")
                         .arg(accesscode::kMinimumLength)
                         .arg(accesscode::kMaximumLength);
            return false;
        }
        // Used for this run only; nothing here writes it to the access code file.
        code = accesscode::normalise(token);
    } else {
        if (!ensureAccessCode(error))
            return false;
        code = m_service.accessCode();
    }
    return start(QHostAddress(where->host), where->port, code, error);
}

void RemoteControl::applySettings(const RemoteSettings &settings)
{
    const RemoteSettings before = m_settings;
    m_settings = settings;
    // Cleared first so that lastError() tells of this write alone. The new settings hold for this
    // run even when the write fails.
    m_store->clearError();
    writeRemoteSettings(*m_store, m_settings);
    m_settingsMessage = m_store->lastError();
    // The clicker choice is not compared because clickerKey() reads m_settings at each key. A
    // stopped server is tried again even when nothing changed, so applying the same settings
    // repeats a failed start.
    if (before.enabled != settings.enabled || before.network != settings.network
        || before.port != settings.port || before.osc != settings.osc || before.oscPort != settings.oscPort
        || !isRunning())
        applyServers();
}

void RemoteControl::applyServers()
{
    // Worked out afresh: a failure of the servers as they were no longer holds.
    QString message;
    if (!m_settings.enabled) {
        if (isRunning() || m_osc->isListening())
            stop();
    } else if (!ensureAccessCode(&message)) {
        stop();
    } else {
        const QHostAddress address = listenAddress(m_settings);
        QString error;
        // A server that already has this address and port is left alone, so its clients stay
        // connected when only OSC changes.
        if (!isRunning() || m_server->address() != address || m_server->port() != m_settings.port) {
            if (!start(address, m_settings.port, m_service.accessCode(), &error))
                message = tr("The remote could not use port %1: %2").arg(m_settings.port).arg(error);
        }
        // OSC runs only beside a running server. After a failed start this is skipped, so the
        // server's message is not overwritten.
        if (m_settings.osc && isRunning()) {
            if (!m_osc->listen(address, m_settings.oscPort, &error))
                message = tr("OSC could not use port %1: %2").arg(m_settings.oscPort).arg(error);
        } else {
            m_osc->close();
        }
    }
    m_serverMessage = message;
    if (!message.isEmpty())
        fprintf(stderr, "Tellora: %s\n", qPrintable(message));
    emit runningChanged();
}

bool RemoteControl::isRunning() const { return m_server->isListening(); }

QString RemoteControl::pageAddress() const
{
    if (!m_server->isListening())
        return {};
    const QHostAddress address = m_server->address();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(address.toString())
        : address.toString();
    return QStringLiteral("http://%1:%2/").arg(host).arg(m_server->port());
}

QStringList RemoteControl::reachableAddresses() const
{
    if (!isRunning())
        return {};
    if (m_server->address() != QHostAddress(QHostAddress::AnyIPv4))
        return {pageAddress()};
    QStringList addresses;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            addresses << QStringLiteral("http://%1:%2/").arg(address.toString()).arg(m_server->port());
    }
    addresses << QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port());
    return addresses;
}

void RemoteControl::showWindow()
{
    if (!m_window)
        m_window = new FrmRemote(*this, &m_main);
    m_window->showWindow();
}

void RemoteControl::placeButton()
{
    // In a panel 800 pixels wide the 22-pixel button goes to x = 776, which leaves 2 pixels at the
    // right and the top.
    m_cmdRemote->move(m_picPanel->width() - kButtonPixels - 2, 2);
    m_cmdRemote->raise();
}

bool RemoteControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picPanel) {
        if (event->type() == QEvent::Resize)
            placeButton();
        return false;
    }
    return false;
}

bool RemoteControl::clickerKey(int qtKey)
{
    if (!m_settings.clicker)
        return false;
    const QString command
        = clickerCommand(qtKey, m_main.running(), m_main.marking(), m_sldSpeed->Value(), m_sldSpeed->Min());
    if (command.isEmpty())
        return false;
    m_main.dispatcher().RunCommand(command);
    return true;
}

RemoteStatus RemoteControl::status() const
{
    RemoteStatus s;
    s.running = m_main.running();
    s.marking = m_main.marking();
    s.fullScreen = m_main.fullScreen();
    s.directionUp = m_main.directionUp();
    s.speed = m_sldSpeed->Value();
    s.speedMin = m_sldSpeed->Min();
    s.speedMax = m_sldSpeed->Max();
    s.progress = m_prgDoc->Value();
    s.timeLeft = m_lblToGo->text();
    const CMarkers &markers = m_main.markers();
    // At least 1, so an empty script does not divide by zero. A marker at 250 of 1000 characters
    // gives 25.0, and one beyond the end gives 100.0. The loop's i is 1-based like the
    // JumpToMarker index.
    const qint32 length = std::max<qint32>(1, m_main.documentBox()->TextLength());
    for (qint32 i = 1; i <= markers.Count(); ++i)
        s.markers.append({i, 100.0 * std::clamp(markers.Item(i)->lStartFrom, 0, length) / length});
    return s;
}

CommandOutcome RemoteControl::execute(const RemoteCommand &command)
{
    const CommandOutcome outcome = runRemoteCommand(m_main.dispatcher(), command);
    statusMayHaveChanged();
    return outcome;
}

void RemoteControl::statusMayHaveChanged()
{
    // A running timer covers this change too, since the status is read only when it fires.
    if (m_server->liveClientCount() == 0 || m_pushTimer->isActive())
        return;
    // 15 ms after the last push this waits 25 ms; after 40 ms or more it waits 0, which still lets
    // the current event finish first.
    m_pushTimer->start(int(std::max<qint64>(0, kPushIntervalMs - m_sinceLastPush.elapsed())));
}

void RemoteControl::pushStatus()
{
    const QByteArray json = statusJson(status());
    m_sinceLastPush.restart();
    // Unchanged for those already told; a newcomer gets the last one from the server.
    if (json == m_lastPushed)
        return;
    m_lastPushed = json;
    m_server->pushStatus(json);
}

} // namespace tellora
