/*
 * Translates a presentation clicker's keys into dispatcher commands and supplies the table that
 * describes those keys. The choice depends only on the arguments, so the caller has to pass the
 * prompter's current state with each key.
 */
#include "remote/clickerpreset.h"

#include "commands/commandtable.h"

#include <QtCore/qnamespace.h>

#include <array>

namespace tellora {

namespace {

constexpr int kKeyEscape = Qt::Key_Escape;
constexpr int kKeyPageUp = Qt::Key_PageUp;
constexpr int kKeyPageDown = Qt::Key_PageDown;
constexpr int kKeyF5 = Qt::Key_F5;
constexpr int kKeyPeriod = Qt::Key_Period;
constexpr int kKeyB = Qt::Key_B;

// These rows only describe the keys; the switch in clickerCommand() decides, so a change to one
// needs the same change in the other. B has no row of its own and shares the one for the period.
constexpr std::array<ClickerKey, 5> kKeys {{
    {kKeyPageDown, "Page Down", "starts the prompter; while it runs, one step faster"},
    {kKeyPageUp, "Page Up", "one step slower; at the slowest speed it stops"},
    {kKeyF5, "F5 and Shift+F5", "starts the prompter (it never begins marking)"},
    {kKeyEscape, "Esc", "stops the prompter (it never quits; while marking it cancels the marking)"},
    {kKeyPeriod, "\".\" and B", "stop the prompter (the clicker's blank-screen button)"},
}};

} // namespace

std::span<const ClickerKey> clickerKeys() { return kKeys; }

QString clickerCommand(int qtKey, bool running, bool marking, int speed, int speedMin)
{
    using namespace commandkeys;
    if (marking)
        return {};
    switch (qtKey) {
    case kKeyPageDown:
        return QLatin1String(running ? kSpeedUp : kStart);
    case kKeyPageUp:
        if (!running)
            return QLatin1String(kStop); // already stopped: changes nothing, but scrolls nothing either
        // With speedMin 1, Page Up at speed 2 slows down and at speed 1 stops.
        return QLatin1String(speed > speedMin ? kSpeedDown : kStop);
    case kKeyF5:
        return QLatin1String(kStart);
    case kKeyEscape:
    case kKeyPeriod:
    case kKeyB:
        return QLatin1String(kStop);
    default:
        return {};
    }
}

} // namespace tellora
