#pragma once

#include "remote/remoteprompter.h"
#include "remote/remoteservice.h"
#include "remote/remotesettings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class QTimer;
class QToolButton;

namespace tellora {

class FrmMain;
class FrmRemote;
class IniSettingsStore;
class OscReceiver;
class ProgressBar;
class RemoteServer;
class Slider;

// The remote control of one main window: its server, OSC, its status, the clicker preset
// and the "Remote control" window. Every command it receives goes through the main
// window's command dispatcher.
class RemoteControl : public QObject, public RemotePrompter {
    Q_OBJECT

public:
    // Reads the [Remote] settings and, when the remote was left on, turns it on again.
    explicit RemoteControl(FrmMain &main, QObject *parent = nullptr);
    ~RemoteControl() override;

    // Starts (or restarts) the server on address:port with this access code (normalised
    // and acceptable). False with the reason in *error.
    bool start(const QHostAddress &address, quint16 port, const QByteArray &code, QString *error);
    void stop();
    bool isRunning() const;
    // --remote HOST:PORT with a token (empty: the kept access code). The settings stay.
    bool startFromCommandLine(const QString &endpoint, const QByteArray &token, QString *error);

    const RemoteSettings &settings() const { return m_settings; }
    // Keeps the choices and acts on them: the server, OSC and the clicker preset.
    void applySettings(const RemoteSettings &settings);

    // The code in use, empty before the remote was first turned on.
    QByteArray accessCode() const { return m_service.accessCode(); }
    // A fresh code, kept; clients already connected stay, new ones need the new code.
    void renewAccessCode();
    // Where the access code is kept, beside the settings file.
    static QString accessCodePath();

    RemoteServer &server() { return *m_server; }
    OscReceiver &osc() { return *m_osc; }
    RemoteService &service() { return m_service; }
    // The address a browser opens, e.g. "http://127.0.0.1:8765/"; empty while stopped.
    QString pageAddress() const;
    // Every address the page can be opened at: the network's own ones when reachable
    // from other devices (looked up on this computer only, nothing is sent).
    QStringList reachableAddresses() const;
    // What fails now, a sentence a line, for the window; empty when all is well.
    QString lastMessage() const;

    void showWindow();

    // With the clicker preset on, carries out what a clicker key stands for and says so;
    // the key's usual meaning (scroll, mark, quit) must then not follow.
    bool clickerKey(int qtKey);

    // RemotePrompter
    RemoteStatus status() const override;
    CommandOutcome execute(const RemoteCommand &command) override;

signals:
    void runningChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void statusMayHaveChanged();
    void pushStatus();
    bool ensureAccessCode(QString *error);
    void applyServers();
    void placeButton();

    FrmMain &m_main;
    Slider *m_sldSpeed = nullptr;
    ProgressBar *m_prgDoc = nullptr;
    QLabel *m_lblToGo = nullptr;
    QWidget *m_picPanel = nullptr;
    QToolButton *m_cmdRemote = nullptr;
    std::unique_ptr<IniSettingsStore> m_store;
    RemoteSettings m_settings;
    RemoteService m_service;
    RemoteServer *m_server = nullptr;
    OscReceiver *m_osc = nullptr;
    QPointer<FrmRemote> m_window;
    QTimer *m_pushTimer = nullptr;
    QElapsedTimer m_sinceLastPush;
    QByteArray m_lastPushed;
    // Each failure holds until what it is about is done again: the last settings write,
    // the servers as last started, the last new access code asked for.
    QString m_settingsMessage;
    QString m_serverMessage;
    QString m_codeMessage;
};

} // namespace tellora
