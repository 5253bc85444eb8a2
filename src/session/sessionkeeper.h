#pragma once

#include "session/saveschedule.h"
#include "session/sessiondata.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QMessageBox;
class QTimer;

namespace tellora {

class FrmEditText;
class FrmMain;
class MillisecondClock;
class SessionFile;

// The hot exit: keeps the prompter's script (text, marked colours, markers, place, speed
// and direction, and an open Edit Text window's text) in the session file, written a
// moment after each change, when the window closes and when the desktop session ends,
// and puts it back at the next start.
class SessionKeeper : public QObject {
    Q_OBJECT

public:
    SessionKeeper(FrmMain &window, SessionFile &file, const MillisecondClock &clock,
                  QObject *parent = nullptr);
    ~SessionKeeper() override;

    // Before the window is first shown. withScript: a script was named on the command
    // line, which replaces the kept one once it is open (the speed and direction are
    // still taken); if it cannot be opened, the kept one is shown after all.
    void restore(bool withScript);

    SessionData capture() const;
    // Writes at once unless the file is not to be touched; empty or the failure.
    QString saveNow();
    // The scheduled write: runs when the schedule says it is due.
    void saveIfDue();

    // Nothing is written after this (the window is gone).
    void finish();
    // The program is being ended by a signal: it closes the window, which saves, and
    // ends at once. A failed save is not asked about in a window (nobody may be there to
    // answer), only written to the terminal; a box the close already waits in goes.
    void endUnattended();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();
    void apply(const SessionData &session, bool withScript);
    void showScript(const SessionData &session);
    void namedScriptEnded(bool opened);
    void placeAfterShow();
    void place();
    void watchEditor(FrmEditText *editor);
    // When a save happened: while the prompter is in use, as the window closes (the
    // last chance to tell), or with nobody to answer a window.
    enum class Moment { Running, Closing, Unattended };
    void judge(const QString &error, Moment moment);
    void tell(const QString &message, bool warning = true);
    // Told like tell, and kept in the box until it is answered: later messages join it.
    void notice(const QString &message);
    QString withNotice(const QString &message) const;

    FrmMain &m_window;
    SessionFile &m_file;
    const MillisecondClock &m_clock;
    SaveSchedule m_schedule;
    QTimer *m_timer = nullptr;
    QPointer<FrmEditText> m_editor;
    std::optional<QString> m_editorText; // to open Edit Text with, after the start
    std::optional<SessionData> m_pendingPlace;
    // The kept script while the one named at the start is still being opened: what is
    // saved until the user has the new one.
    std::optional<SessionData> m_keptUntilOpened;
    bool m_writable = true;
    bool m_finished = false;
    bool m_saveFailing = false; // the last save failed, and that was told
    bool m_unattended = false;
    QPointer<QMessageBox> m_box; // the message shown, until it is answered
    QString m_notice; // what m_box says that no later message replaces
    QPointer<QMessageBox> m_closeBox; // the close's failure, while it waits for an answer
};

} // namespace tellora
