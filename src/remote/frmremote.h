#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tellora {

class RemoteControl;

// The "Remote control" window: turns the server on and off, chooses who may reach it,
// shows the address, its QR code and the access code, lists the connected clients and
// switches the clicker preset and OSC. It only shows and asks; RemoteControl acts.
class FrmRemote : public QWidget {
    Q_OBJECT

public:
    FrmRemote(RemoteControl &remote, QWidget *owner);
    ~FrmRemote() override;

    void showWindow();
    // Shows the server's state, address, code and clients afresh.
    void refresh();

private:
    void settingsEdited();

    RemoteControl &m_remote;
    QCheckBox *m_chkRemote;
    QRadioButton *m_optThisComputer;
    QRadioButton *m_optNetwork;
    QSpinBox *m_spnPort;
    QLabel *m_lblAddress;
    QLabel *m_picQrCode;
    QLabel *m_lblCode;
    QPushButton *m_cmdNewCode;
    QListWidget *m_lstClients;
    QCheckBox *m_chkClicker;
    QCheckBox *m_chkOsc;
    QSpinBox *m_spnOscPort;
    QLabel *m_lblMessage;
    bool m_refreshing = false;
};

} // namespace tellora
