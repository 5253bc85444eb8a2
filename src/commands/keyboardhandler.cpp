/*
 * Maps a key code and modifier mask to an action by one of two routes. Scrolling and direction go
 * straight to the host, and Left and Right straight to changeSpeedBy, so the marking check in
 * RunCommand does not stop them. The command keys go through RunCommand, which drops them while
 * marking, except for Esc. The handler holds no state of its own and asks the host whether it is
 * running or full screen.
 */
#include "commands/keyboardhandler.h"

#include "commands/commanddispatcher.h"
#include "commands/commandhost.h"
#include "commands/commandtable.h"
#include "commands/virtualkeys.h"
#include "core/scrollengine.h"

namespace tellora {

namespace {
// Scroll distances as speed values: 3 x value + 5 twips.
constexpr qint32 kLineDistance = CommandDispatcher::kLineDistance;
// 3 x 1000 + 5 = 3005 twips, about five line steps of 605.
constexpr qint32 kPageDistance = 1000;
constexpr qint32 kWholeScript = ScrollEngine::kWholeScript; // the engine goes to the very end
} // namespace

KeyboardHandler::KeyboardHandler(CommandHost &host, CommandDispatcher &dispatcher)
    : m_host(host), m_dispatcher(dispatcher)
{
}

void KeyboardHandler::HandleKey(qint16 KeyCode, qint16 Shift)
{
    using namespace commandkeys;
    // An exact comparison, not a bit test: Ctrl+Shift gives 3, so Ctrl+Shift+Up scrolls instead of
    // setting the direction.
    const bool ctrlAlone = Shift == shiftmask::kCtrl;
    switch (KeyCode) {
    case vk::kUp:
        if (ctrlAlone)
            m_host.setDirectionUp(true);
        else
            m_host.Scroll(-1, kLineDistance, false);
        break;
    case vk::kDown:
        if (ctrlAlone)
            m_host.setDirectionUp(false);
        else
            m_host.Scroll(1, kLineDistance, false);
        break;
    case vk::kPrior:
        m_host.Scroll(-1, kPageDistance, false);
        break;
    case vk::kNext:
        m_host.Scroll(1, kPageDistance, false);
        break;
    case vk::kHome:
        m_host.Scroll(-1, kWholeScript, false);
        break;
    case vk::kEnd:
        m_host.Scroll(1, kWholeScript, false);
        break;
    case vk::kLeft:
        m_dispatcher.changeSpeedBy(-1);
        break;
    case vk::kRight:
        m_dispatcher.changeSpeedBy(1);
        break;
    // Unlike Right, this goes through RunCommand, so "+" does nothing while marking.
    case vk::kAdd:
        m_dispatcher.RunCommand(QLatin1String(kSpeedUp));
        break;
    case vk::kSubtract:
        m_dispatcher.RunCommand(QLatin1String(kSpeedDown));
        break;
    case vk::kSpace:
    // The function key codes are consecutive, so F3 is 112 + 2 = 114.
    case vk::kF1 + 2: // F3
        startOrStop();
        break;
    case vk::kBack:
    case vk::kF1 + 3: // F4
        m_dispatcher.RunCommand(QLatin1String(kReset));
        break;
    case vk::kF1:
        m_dispatcher.RunCommand(QLatin1String(kHelp));
        break;
    case vk::kF1 + 1:
        m_dispatcher.RunCommand(QLatin1String(kEditText));
        break;
    case vk::kF1 + 4:
        m_dispatcher.RunCommand(QLatin1String(kMark));
        break;
    case vk::kF1 + 5:
        m_dispatcher.RunCommand(QLatin1String(kJumpTo));
        break;
    case vk::kF1 + 6:
        m_dispatcher.RunCommand(QLatin1String(kUnmark));
        break;
    case vk::kF1 + 7:
        m_dispatcher.RunCommand(QLatin1String(kClearAll));
        break;
    case vk::kF1 + 8: // F9 toggles; the FullScreen command itself only enters
        // Leaving calls the host directly and so works while marking; entering goes through
        // RunCommand and does not.
        if (m_host.fullScreen())
            m_host.ToggleFullScreen(false);
        else
            m_dispatcher.RunCommand(QLatin1String(kFullScreen));
        break;
    case vk::kF10:
        m_dispatcher.RunCommand(QLatin1String(kOptions));
        break;
    case vk::kF11: // beyond the original map too: the talent output on or off
        m_dispatcher.RunCommand(QLatin1String(kTalentOutput));
        break;
    case vk::kR: // beyond the original map: Ctrl+R shows the Remote control window
        if (ctrlAlone)
            m_dispatcher.RunCommand(QLatin1String(kRemote));
        break;
    case vk::kF12: // beyond the original map: F12 flips the mirror, Ctrl+F12 shows its panel
        m_dispatcher.RunCommand(QLatin1String(ctrlAlone ? kDisplay : kMirror));
        break;
    case vk::kEscape:
        m_dispatcher.RunCommand(QLatin1String(kExit));
        break;
    case vk::kReturn:
        // Enter never leaves full screen, as the command always passes true.
        m_dispatcher.RunCommand(QLatin1String(kFullScreen));
        break;
    default:
        break;
    }
}

bool KeyboardHandler::hasAction(qint16 KeyCode, qint16 Shift)
{
    if (KeyCode == vk::kR)
        return Shift == shiftmask::kCtrl;
    // Zero is what virtualKeyFromQt returns for a key it does not know. Other codes are not
    // compared with the map here, so the code should come from that function.
    return KeyCode != 0;
}

void KeyboardHandler::startOrStop()
{
    // The state is read at each press, which lets Space and F3 serve as both Start and Stop.
    m_dispatcher.RunCommand(QLatin1String(m_host.running() ? commandkeys::kStop : commandkeys::kStart));
}

} // namespace tellora
