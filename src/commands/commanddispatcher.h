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

    // The operations a remote control adds, ignored while marking like every command but
    // "Exit". A speed outside the slider's range or a marker that does not exist does
    // nothing; the caller checks them first to say why.
    void SetSpeed(int value);
    void JumpToMarkerAt(qint32 position); // stops the prompter, then Jump To with it chosen
    void SetDirection(bool up);
    void Nudge(qint16 iDir); // as Up (-1) and Down (+1)

    // The distance of one Up or Down key press, as a speed value (3 x value + 5 twips).
    static constexpr qint32 kLineDistance = 200;

    const CommandHost &host() const { return m_host; }

private:
    CommandHost &m_host;
};

} // namespace tellora
