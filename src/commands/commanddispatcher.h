#pragma once

#include <QString>

namespace tellora {

class CommandHost;

// RunCommand: every toolbar and keyboard command of the main window, by key.
class CommandDispatcher {
public:
    explicit CommandDispatcher(CommandHost &host);

    // Keys are compared exactly (case-sensitive); an unknown key does nothing. While
    // marking, only "Exit" acts, and it cancels the marking instead of closing.
    void RunCommand(const QString &key);

private:
    void changeSpeedBy(int delta);

    CommandHost &m_host;
};

} // namespace tellora
