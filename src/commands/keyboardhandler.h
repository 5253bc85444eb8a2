#pragma once

#include <QtGlobal>

namespace tellora {

class CommandDispatcher;
class CommandHost;

// HandleKey: the main window's keyboard map. Keys act whether the prompter runs or not;
// command keys go through RunCommand (which ignores all but Esc while marking).
class KeyboardHandler {
public:
    KeyboardHandler(CommandHost &host, CommandDispatcher &dispatcher);

    // KeyCode and Shift as in virtualkeys.h; a code outside the map does nothing.
    void HandleKey(qint16 KeyCode, qint16 Shift);
    // Whether the map acts on this key in this modifier state: R is a command only with
    // Ctrl alone, and is otherwise an ordinary typed character.
    static bool hasAction(qint16 KeyCode, qint16 Shift);

private:
    void startOrStop();

    CommandHost &m_host;
    CommandDispatcher &m_dispatcher;
};

} // namespace tellora
