#pragma once

#include <QObject>

namespace tellora {

class FrmMain;
class SettingsStore;

// The main window's size and place: the first time a size that fits the toolbar in one
// row and a full prompter area (maximised on a smaller screen), afterwards the size,
// place and maximised state it had when it last closed (section "Window" of the settings
// file), and a minimum size at which the toolbar never covers the script.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    WindowPlacement(FrmMain &window, SettingsStore &store);

    // Before the window is shown.
    void placeBeforeShow();
    // When it closes (connected to its closing signal).
    void remember();

private:
    FrmMain &m_window;
    SettingsStore &m_store;
};

} // namespace tellora
