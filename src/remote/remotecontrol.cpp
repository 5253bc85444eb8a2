#include "remote/remotecontrol.h"

#include "mainwindow/frmmain.h"
#include "platform/progressbar.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "remote/accesscode.h"
#include "remote/remotecommand.h"
#include "remote/remotecommandrunner.h"
#include "remote/remoteoptions.h"
#include "remote/remoteserver.h"

#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

// The page's files live in this library; a static library's resources need a call.
static void initRemoteResources() { Q_INIT_RESOURCE(remote); }

namespace tellora {

namespace {

// Pushes are at most this often while the script runs, and a change is never older than
// this when it leaves: well inside the 100 ms a remote may lag behind.
constexpr int kPushIntervalMs = 40;

std::optional<QByteArray> pageFile(const QByteArray &path)
{
    const QString name = path == "/" ? QStringLiteral("index.html") : QString::fromLatin1(path.sliced(1));
    // Only names of the page's own files: no folders, no dots that could climb out.
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            return std::nullopt;
    }
    if (name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    QFile file(QStringLiteral(":/remote/page/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

template<typename T> T *requiredChild(const QObject &parent, const char *name)
{
    T *child = parent.findChild<T *>(QLatin1String(name));
    Q_ASSERT_X(child, "RemoteControl", name);
    return child;
}

} // namespace

RemoteControl::RemoteControl(FrmMain &main, QObject *parent)
    : QObject(parent), m_main(main), m_sldSpeed(requiredChild<Slider>(main, "sldSpeed")),
      m_prgDoc(requiredChild<ProgressBar>(main, "prgDoc")), m_lblToGo(requiredChild<QLabel>(main, "lblToGo")),
      m_service(*this, pageFile)
{
    initRemoteResources();
    m_server = new RemoteServer(m_service, this);
    m_pushTimer = new QTimer(this);
    m_pushTimer->setSingleShot(true);
    m_pushTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pushTimer, &QTimer::timeout, this, &RemoteControl::pushStatus);
    connect(&m_main, &FrmMain::prompterStateChanged, this, &RemoteControl::statusMayHaveChanged);
    // A new live client is sent the status at once; the server keeps the last one for it.
    connect(m_server, &RemoteServer::clientsChanged, this, &RemoteControl::statusMayHaveChanged);
    m_sinceLastPush.start();
}

RemoteControl::~RemoteControl() = default;

bool RemoteControl::start(const QHostAddress &address, quint16 port, const QByteArray &code, QString *error)
{
    m_service.setAccessCode(code);
    const bool ok = m_server->listen(address, port, error);
    m_lastPushed.clear();
    emit runningChanged();
    return ok;
}

void RemoteControl::stop()
{
    m_server->close();
    emit runningChanged();
}

QString RemoteControl::accessCodePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tellora/remote-access-code");
}

QByteArray RemoteControl::keptAccessCode(QString *error)
{
    return loadOrCreateAccessCode(accessCodePath(), *QRandomGenerator::system(), error);
}

bool RemoteControl::startFromCommandLine(const QString &endpoint, const QByteArray &token, QString *error)
{
    const std::optional<RemoteEndpoint> where = parseRemoteEndpoint(endpoint, error);
    if (!where)
        return false;
    QByteArray code;
    if (!token.isEmpty()) {
        if (!accesscode::isAcceptable(token)) {
            *error = QStringLiteral("the token must be %1 to %2 letters, digits, '_', '.' or '~' "
                                    "(blanks and '-' are ignored)")
                         .arg(accesscode::kMinimumLength)
                         .arg(accesscode::kMaximumLength);
            return false;
        }
        code = accesscode::normalise(token);
    } else {
        code = keptAccessCode(error);
        if (code.isEmpty())
            return false;
    }
    return start(QHostAddress(where->host), where->port, code, error);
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
    if (m_server->liveClientCount() == 0 || m_pushTimer->isActive())
        return;
    m_pushTimer->start(int(std::max<qint64>(0, kPushIntervalMs - m_sinceLastPush.elapsed())));
}

void RemoteControl::pushStatus()
{
    const QByteArray json = statusJson(status());
    m_sinceLastPush.restart();
    if (json == m_lastPushed && m_server->liveClientCount() > 0) {
        // Unchanged for those already told; a newcomer gets it from the server on arrival.
        return;
    }
    m_lastPushed = json;
    m_server->pushStatus(json);
}

} // namespace tellora
