/*
 * Shows and hides one output window, picks its screen and keeps the stored settings in step with
 * what happened. Requests to open, a returning screen and a changed screen choice all end in
 * openOn, which shows the window, records it as open and emits changed. m_settings.open says what
 * restore brings back at the next start, so a hide that must not alter it bypasses rememberOpen.
 * m_closingOurselves is raised around each hide made here, so closedByUser counts as the user's
 * act only outside those calls.
 */
#include "output/outputcontroller.h"

#include "display/frameclock.h"
#include "display/framestatsreporter.h"
#include "output/frmoutput.h"
#include "output/outputscreens.h"
#include "output/outputsource.h"
#include "settings/settingsstore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace tellora {

namespace {

// Keeps the order of the list, so an index found among the names is valid for the screens too.
QStringList namesOf(const QList<QScreen *> &screens)
{
    QStringList names;
    for (const QScreen *screen : screens)
        names << screen->name();
    return names;
}

} // namespace

OutputController::OutputController(SettingsStore &store, const OutputSource &source,
                                   std::function<QScreen *()> mainScreen, QObject *parent)
    : QObject(parent), m_store(store), m_source(source), m_mainScreen(std::move(mainScreen)),
      m_settings(readOutputSettings(store)), m_window(std::make_unique<FrmOutput>(source))
{
    // The stored look is handed over here, but the output is not shown until restore or an open
    // call.
    m_window->setLook(m_settings);
    connect(m_window.get(), &FrmOutput::closedByUser, this, &OutputController::windowClosedByUser);
    connect(m_window.get(), &FrmOutput::frameShown, this, [this](double atMs, int topPx) {
        // m_stats stays null until setFrameStats is called, so it is tested on each frame rather
        // than once here.
        if (m_stats)
            m_stats->frame(atMs, topPx, m_source.running());
    });
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &OutputController::screenAdded);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &OutputController::screenRemoved);
}

// Defaulted here and not in the header, because unique_ptr needs the full types of FrmOutput and
// FrameStatsReporter to delete them and the header only declares their names.
OutputController::~OutputController() = default;

QStringList OutputController::screenNames() { return namesOf(QGuiApplication::screens()); }

QScreen *OutputController::chooseScreen(const QString &wanted) const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // A main screen that is not in the list gives index -1, which chooseOutputScreen takes as
    // unknown. The false keeps the output off the main window's screen unless that screen is asked
    // for by name.
    const int index
        = chooseOutputScreen(namesOf(screens), wanted, int(screens.indexOf(m_mainScreen())), false);
    return index >= 0 ? screens.at(index) : nullptr;
}

bool OutputController::isOpen() const { return m_window->isVisible(); }

QScreen *OutputController::screen() const
{
    // A widget has no window handle until its native window exists, hence the test before asking
    // for the screen.
    return isOpen() && m_window->windowHandle() ? m_window->windowHandle()->screen() : nullptr;
}

void OutputController::setKeyHandler(std::function<void(QKeyEvent *)> handler)
{
    m_window->setKeyHandler(std::move(handler));
}

void OutputController::setSettings(const OutputSettings &wanted)
{
    // Clamping comes before the comparison, so a value that clamps to the one already held counts
    // as no change: nothing is written and no signal goes out.
    OutputSettings settings = clampedOutputSettings(wanted);
    settings.open = m_settings.open; // only opening and closing change it
    if (settings == m_settings)
        return;
    const bool newScreen = settings.screenName != m_settings.screenName;
    m_settings = settings;
    writeOutputSettings(m_store, m_settings);
    m_window->setLook(m_settings);
    if (newScreen && isOpen()) {
        // When no screen fits the new choice, the open output stays where it is, though the choice
        // is already stored.
        if (QScreen *screen = chooseScreen(m_settings.screenName))
            openOn(screen);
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
    QScreen *screen = chooseScreen(m_settings.screenName);
    if (screen == nullptr)
        return tr("No screen other than the main window's is connected, so the talent output stays closed. "
                  "Connect a second screen, or choose the main window's own screen for the talent output "
                  "in the Display panel (Ctrl+F12).");
    return openOn(screen);
}

QString OutputController::openOnScreenNamed(const QString &name)
{
    QScreen *screen = chooseScreen(name);
    // chooseScreen falls back to another screen when the name is not found, so the name has to be
    // compared again; without that, a mistyped name would open the output on whichever screen came
    // first.
    if (screen == nullptr || screen->name() != name)
        return unknownScreenMessage(name, screenNames());
    OutputSettings settings = m_settings;
    settings.screenName = name;
    setSettings(settings); // an open output moves there itself
    // If the output was open and the name was new, setSettings has already moved it and nothing is
    // left to do. If it was closed, or the name was already the stored one but the output sat
    // elsewhere, openOn is still needed.
    return screen == this->screen() ? QString() : openOn(screen);
}

void OutputController::restore()
{
    if (m_settings.open)
        open(); // no screen for it: it stays closed, and stays remembered as open
}

QString OutputController::openOn(QScreen *screen)
{
    // Must come before showOn, after which isOpen no longer tells a fresh opening from a move. A
    // move between screens keeps the running statistics.
    if (m_stats && !isOpen())
        m_stats->restart();
    m_window->showOn(screen);
    // A screen that changes its mode keeps the output filling it.
    disconnect(m_screenGeometry);
    m_screenGeometry = connect(screen, &QScreen::geometryChanged, this, [this, screen] {
        // close leaves this connection in place. screen() is null while the output is closed, so
        // the comparison also keeps a mode change from showing a closed output again.
        if (this->screen() == screen)
            m_window->showOn(screen);
    });
    // An output that has been opened anywhere no longer waits for its lost screen. screenRemoved
    // relies on this order and sets the name again after its own call.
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
    m_lostScreen.clear();
    rememberOpen(false);
    emit changed();
}

void OutputController::shutDown()
{
    m_closingOurselves = true;
    // Neither rememberOpen nor changed is called, so the stored open flag keeps its value for
    // restore.
    m_window->hide();
    m_closingOurselves = false;
}

void OutputController::windowClosedByUser()
{
    if (m_closingOurselves)
        return;
    m_lostScreen.clear();
    rememberOpen(false);
    emit changed();
}

void OutputController::rememberOpen(bool open)
{
    // Moving an open output passes through here with the flag already true, and the test saves a
    // write of the settings.
    if (m_settings.open == open)
        return;
    m_settings.open = open;
    writeOutputSettings(m_store, m_settings);
}

void OutputController::operatorShown()
{
    if (!isOpen())
        return;
    if (m_source.framesRunning()) {
        // From here the output draws at its own clock's pace, and these frames reach the
        // statistics through the frameShown connection.
        m_window->frameClock()->setActive(true);
        return;
    }
    m_window->frameClock()->setActive(false);
    // At rest the clock is stopped and one frame is drawn directly, then reported with the clock's
    // current time.
    const int topPx = m_window->frame();
    if (m_stats)
        m_stats->frame(m_window->frameClock()->nowMs(), topPx, m_source.running());
}

void OutputController::setFrameStats()
{
    // A line for each second the output showed, in the operator's form.
    m_stats = std::make_unique<FrameStatsReporter>(
        QStringLiteral("talent"), [this] { return m_source.running(); }, [this] { return isOpen(); });
}

// Called while Qt takes the screen away: it is no longer among the screens, but the
// output's window is still on it.
void OutputController::screenRemoved(QScreen *removed)
{
    const bool ours = isOpen() && m_window->windowHandle() && m_window->windowHandle()->screen() == removed;
    if (ours) {
        // The name is copied first because it is needed after the move, when m_lostScreen is set.
        const QString lost = removed->name();
        disconnect(m_screenGeometry);
        QList<QScreen *> remaining = QGuiApplication::screens();
        // Without this the screen on its way out could be chosen as the target. The main screen's
        // index is then looked up in the shortened list, as screenAfterLoss expects.
        remaining.removeAll(removed);
        const int index = screenAfterLoss(namesOf(remaining), int(remaining.indexOf(m_mainScreen())),
                                          m_settings.screenLoss);
        QScreen *target = index >= 0 ? remaining.at(index) : nullptr;
        if (target) {
            openOn(target);
        } else {
            m_closingOurselves = true;
            m_window->hide(); // remembered as open: the next start or the screen's return reopens it
            m_closingOurselves = false;
        }
        // Set after openOn, which clears it. The chosen screen name in the settings is left alone,
        // so a forced move does not replace the user's choice.
        m_lostScreen = lost;
    }
    emit changed();
}

void OutputController::screenAdded(QScreen *added)
{
    // Applies both to an output that was hidden and to one that moved: if it went from A to B when
    // A was lost, it returns to A when a screen named A is added.
    if (!m_lostScreen.isEmpty() && added->name() == m_lostScreen)
        openOn(added);
    emit changed();
}

} // namespace tellora
