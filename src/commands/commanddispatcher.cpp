/*
 * Turns command keys and remote control requests into ordered calls on the CommandHost. It keeps
 * no state beyond the host reference: marking, the speed range and the marker count are asked for
 * afresh on each call. The entry points look at marking() before acting, except changeSpeedBy,
 * which relies on RunCommand's check when it is reached by key.
 */
#include "commands/commanddispatcher.h"

#include "commands/commandhost.h"
#include "commands/commandtable.h"

namespace tellora {

CommandDispatcher::CommandDispatcher(CommandHost &host) : m_host(host) { }

void CommandDispatcher::RunCommand(const QString &key)
{
    using namespace commandkeys;
    // This return comes before the whole chain, so Exit cannot reach closeWindow() while marking.
    if (m_host.marking()) {
        if (key == QLatin1String(kExit))
            m_host.cancelMarking();
        return;
    }

    // The order matters: the window returns once closed, so the layout and the jump to the top
    // work on the edited text.
    if (key == QLatin1String(kEditText)) {
        m_host.StopPrompter();
        m_host.showEditText();
        m_host.resizeHandling();
        m_host.documentToTop();
    } else if (key == QLatin1String(kStart)) {
        m_host.StartPrompter();
    } else if (key == QLatin1String(kStop)) {
        m_host.StopPrompter();
    } else if (key == QLatin1String(kReset)) {
        m_host.StopPrompter();
        m_host.documentToTop();
        m_host.updateProgress(false);
    } else if (key == QLatin1String(kMark)) {
        m_host.StopPrompter();
        m_host.BeginMarking();
    } else if (key == QLatin1String(kJumpTo)) {
        m_host.StopPrompter();
        m_host.JumpToMarker();
    } else if (key == QLatin1String(kUnmark)) {
        m_host.StopPrompter();
        m_host.UnmarkMarker();
    } else if (key == QLatin1String(kClearAll)) {
        m_host.ClearAllMarkers();
    } else if (key == QLatin1String(kFullScreen)) {
        m_host.ToggleFullScreen(true);
    } else if (key == QLatin1String(kOptions)) {
        m_host.StopPrompter();
        m_host.showOptions();
        m_host.resizeHandling();
        m_host.documentToTop();
        // Saved whether the dialog was confirmed or cancelled.
        m_host.SaveAppearance();
    } else if (key == QLatin1String(kHelp)) {
        m_host.StopPrompter();
        m_host.ShowHelp();
    } else if (key == QLatin1String(kSpeedUp)) {
        changeSpeedBy(1);
    } else if (key == QLatin1String(kSpeedDown)) {
        changeSpeedBy(-1);
    } else if (key == QLatin1String(kTalentOutput)) {
        m_host.toggleTalentOutput();
    } else if (key == QLatin1String(kExit)) {
        m_host.closeWindow();
    } else if (key == QLatin1String(kMirror)) {
        m_host.cycleMirror();
    } else if (key == QLatin1String(kDisplay)) {
        m_host.showDisplayPanel();
    } else if (key == QLatin1String(kRemote)) {
        m_host.showRemoteWindow();
    }
}

void CommandDispatcher::changeSpeedBy(int delta)
{
    const int value = m_host.speedValue();
    // Only the sign of delta counts, so 5 still moves one step. With a range of 1 to 10, a value
    // of 10 stays put on the way up.
    if (delta > 0 && value < m_host.speedMax())
        m_host.setSpeedValue(value + 1);
    else if (delta < 0 && value > m_host.speedMin())
        m_host.setSpeedValue(value - 1);
}

void CommandDispatcher::SetSpeed(int value)
{
    if (!m_host.marking() && value >= m_host.speedMin() && value <= m_host.speedMax())
        m_host.setSpeedValue(value);
}

void CommandDispatcher::JumpToMarkerAt(qint32 position)
{
    // Positions are 1-based: with three markers, 0 and 4 are refused, and with none every position
    // is.
    if (m_host.marking() || position < 1 || position > m_host.markerCount())
        return;
    m_host.StopPrompter();
    m_host.jumpToMarkerAt(position);
}

void CommandDispatcher::SetDirection(bool up)
{
    if (!m_host.marking())
        m_host.setDirectionUp(up);
}

void CommandDispatcher::Nudge(qint16 iDir)
{
    // Zero counts as forward. The step is 3 x 200 + 5 = 605 twips.
    if (!m_host.marking())
        m_host.Scroll(iDir < 0 ? -1 : 1, kLineDistance, false);
}

} // namespace tellora
