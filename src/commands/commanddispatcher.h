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

    // One slider step up (delta > 0) or down, within the slider's range; also what Left
    // and Right do, marking mode or not.
    void changeSpeedBy(int delta);

private:
    CommandHost &m_host;
};

} // namespace tellora
