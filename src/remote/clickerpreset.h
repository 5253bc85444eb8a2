#pragma once

#include <QString>
#include <QtGlobal>

#include <span>

namespace tellora {

// The keys presentation clickers send, as Qt key codes (Qt::Key values), so the table can
// live with the logic.
struct ClickerKey {
    int qtKey;
    const char *keyName; // as the help page names it
    const char *meaning; // what it does while the preset is on
};

// The "Clicker" key preset: a clicker's Page Down, Page Up, F5, Shift+F5, Esc, "." and B
// drive the prompter instead of scrolling, marking or quitting.
std::span<const ClickerKey> clickerKeys();

// The dispatcher's command key a clicker key stands for, given the prompter's state, or
// an empty text for a key the preset leaves alone (it then acts as usual). While marking
// the preset stands aside altogether: Esc cancels the marking as always, and marking
// mode ignores the rest anyway.
QString clickerCommand(int qtKey, bool running, bool marking, int speed, int speedMin);

} // namespace tellora
