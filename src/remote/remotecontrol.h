#pragma once

#include "remote/remoteprompter.h"
#include "remote/remoteservice.h"
#include "remote/remotesettings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QTimer;

namespace tellora {

class FrmMain;
class OscReceiver;
class ProgressBar;
class RemoteServer;
class Slider;

// The remote control of one main window: its server, its status, the clicker preset and
// the window that turns it all on. Every command it receives goes through the main
// window's command dispatcher.
class RemoteControl : public QObject, public RemotePrompter {
    Q_OBJECT

public:
    explicit RemoteControl(FrmMain &main, QObject *parent = nullptr);
    ~RemoteControl() override;

    // Starts (or restarts) the server on address:port with this access code (normalised
    // and acceptable). False with the reason in *error.
    bool start(const QHostAddress &address, quint16 port, const QByteArray &code, QString *error);
    void stop();
    // --remote HOST:PORT with a token (empty: the kept access code).
    bool startFromCommandLine(const QString &endpoint, const QByteArray &token, QString *error);
    // Where the access code is kept, beside the settings file.
    static QString accessCodePath();
    // The kept code, made on first use; empty with *error on failure.
    static QByteArray keptAccessCode(QString *error);
    bool isRunning() const;
    RemoteServer &server() { return *m_server; }
    RemoteService &service() { return m_service; }

    // The address a browser opens, e.g. "http://127.0.0.1:8765/"; empty while stopped.
    QString pageAddress() const;

    // RemotePrompter
    RemoteStatus status() const override;
    CommandOutcome execute(const RemoteCommand &command) override;

signals:
    void runningChanged();

private:
    void statusMayHaveChanged();
    void pushStatus();

    FrmMain &m_main;
    Slider *m_sldSpeed = nullptr;
    ProgressBar *m_prgDoc = nullptr;
    QLabel *m_lblToGo = nullptr;
    RemoteService m_service;
    RemoteServer *m_server = nullptr;
    QTimer *m_pushTimer = nullptr;
    QElapsedTimer m_sinceLastPush;
    QByteArray m_lastPushed;
};

} // namespace tellora
