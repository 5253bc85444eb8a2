#include "output/outputcontroller.h"

#include "output/frmoutput.h"
#include "output/outputscreens.h"
#include "settings/settingsstore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace tellora {

namespace {

constexpr double kFallbackRefreshHz = 60;

QScreen *screenNamed(const QString &name)
{
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

} // namespace

OutputController::OutputController(SettingsStore &store, const OutputSource &source,
                                   std::function<QScreen *()> mainScreen, QObject *parent)
    : QObject(parent), m_store(store), m_source(source), m_mainScreen(std::move(mainScreen)),
      m_settings(readOutputSettings(store)), m_window(std::make_unique<FrmOutput>(source)),
      m_frameTimer(new QTimer(this))
{
    m_window->setLook(m_settings);
    m_frameTimer->setObjectName(QStringLiteral("timOutputFrame"));
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    connect(m_frameTimer, &QTimer::timeout, this, &OutputController::frame);
    connect(m_window.get(), &FrmOutput::closedByUser, this, &OutputController::windowClosedByUser);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &OutputController::screenAdded);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &OutputController::screenRemoved);
}

OutputController::~OutputController() = default;

QStringList OutputController::screenNames()
{
    QStringList names;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        names << screen->name();
    return names;
}

bool OutputController::isOpen() const { return m_window->isVisible(); }

QScreen *OutputController::screen() const
{
    return isOpen() && m_window->windowHandle() ? m_window->windowHandle()->screen() : nullptr;
}

void OutputController::setKeyHandler(std::function<void(QKeyEvent *)> handler)
{
    m_window->setKeyHandler(std::move(handler));
}

void OutputController::setSettings(const OutputSettings &wanted)
{
    OutputSettings settings = clampedOutputSettings(wanted);
    settings.open = m_settings.open; // only opening and closing change it
    if (settings == m_settings)
        return;
    const bool newScreen = settings.screenName != m_settings.screenName;
    m_settings = settings;
    writeOutputSettings(m_store, m_settings);
    m_window->setLook(m_settings);
    if (newScreen && isOpen()) {
        const QString main = m_mainScreen() ? m_mainScreen()->name() : QString();
        const QStringList names = screenNames();
        const int index = chooseOutputScreen(names, m_settings.screenName, main, false);
        if (index >= 0)
            openOn(QGuiApplication::screens().at(index));
    }
    emit changed();
}

QString OutputController::toggle()
{
    if (isOpen()) {
        close();
        return {};
    }
    return open();
}

QString OutputController::open()
{
    if (isOpen())
        return {};
    const QString main = m_mainScreen() ? m_mainScreen()->name() : QString();
    const int index = chooseOutputScreen(screenNames(), m_settings.screenName, main, false);
    if (index < 0)
        return tr("No screen other than the main window's is connected, so the talent output stays closed. "
                  "Connect a second screen, or choose the main window's own screen for the talent output "
                  "in the Display panel (Ctrl+F12).");
    return openOn(QGuiApplication::screens().at(index));
}

QString OutputController::openOnScreenNamed(const QString &name)
{
    QScreen *screen = screenNamed(name);
    if (screen == nullptr)
        return unknownScreenMessage(name, screenNames());
    OutputSettings settings = m_settings;
    settings.screenName = name;
    setSettings(settings);
    return openOn(screen);
}

void OutputController::restore()
{
    if (m_settings.open)
        open(); // no screen for it: it stays closed, and stays remembered as open
}

QString OutputController::openOn(QScreen *screen)
{
    m_window->showOn(screen);
    // A screen that changes its mode keeps the output filling it.
    disconnect(m_screenGeometry);
    m_screenGeometry = connect(screen, &QScreen::geometryChanged, this, [this, screen] {
        if (this->screen() == screen)
            m_window->showOn(screen);
    });
    const double hz = screen->refreshRate() > 1 ? screen->refreshRate() : kFallbackRefreshHz;
    m_frameTimer->start(std::max(1, int(std::lround(1000 / hz))));
    m_lostScreen.clear();
    rememberOpen(true);
    emit changed();
    return {};
}

void OutputController::close()
{
    if (!isOpen())
        return;
    m_closingOurselves = true;
    m_window->hide();
    m_closingOurselves = false;
    m_frameTimer->stop();
    m_lostScreen.clear();
    rememberOpen(false);
    emit changed();
}

void OutputController::shutDown()
{
    m_frameTimer->stop();
    m_closingOurselves = true;
    m_window->hide();
    m_closingOurselves = false;
}

void OutputController::windowClosedByUser()
{
    if (m_closingOurselves)
        return;
    m_frameTimer->stop();
    m_lostScreen.clear();
    rememberOpen(false);
    emit changed();
}

void OutputController::rememberOpen(bool open)
{
    if (m_settings.open == open)
        return;
    m_settings.open = open;
    writeOutputSettings(m_store, m_settings);
}

void OutputController::frame() { m_window->frame(); }

// Called while Qt takes the screen away: it is no longer among the screens, but the
// output's window is still on it.
void OutputController::screenRemoved(QScreen *removed)
{
    const bool ours = isOpen() && m_window->windowHandle() && m_window->windowHandle()->screen() == removed;
    if (ours) {
        const QString lost = removed->name();
        disconnect(m_screenGeometry);
        QStringList remaining = screenNames();
        remaining.removeAll(lost);
        const QString main = m_mainScreen() && m_mainScreen() != removed ? m_mainScreen()->name() : QString();
        const int index = screenAfterLoss(remaining, main, m_settings.screenLoss);
        QScreen *target = index >= 0 ? screenNamed(remaining.at(index)) : nullptr;
        if (target) {
            openOn(target);
        } else {
            m_closingOurselves = true;
            m_window->hide(); // remembered as open: the next start or the screen's return reopens it
            m_closingOurselves = false;
            m_frameTimer->stop();
        }
        m_lostScreen = lost;
    }
    emit changed();
}

void OutputController::screenAdded(QScreen *added)
{
    if (!m_lostScreen.isEmpty() && added->name() == m_lostScreen)
        openOn(added);
    emit changed();
}

} // namespace tellora
