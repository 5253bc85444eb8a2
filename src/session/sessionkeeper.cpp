#include "session/sessionkeeper.h"

#include "core/millisecondclock.h"
#include "editor/countwords.h"
#include "editor/frmedittext.h"
#include "files/scriptfilekind.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/scriptopener.h"
#include "markers/cmarkers.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "platform/systemcolours.h"
#include "session/scriptcontent.h"
#include "session/sessionfile.h"
#include "settings/conversions.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSessionManager>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tellora {

namespace {

// Saving means serialising the whole script; while the prompter runs that must not cost
// a visible hitch, so a long script keeps its place only once the prompter stops.
constexpr qint32 kSaveWhileRunning = 100000; // characters

template<typename T> T *control(const FrmMain &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

} // namespace

SessionKeeper::SessionKeeper(FrmMain &window, SessionFile &file, const MillisecondClock &clock,
                             QObject *parent)
    : QObject(parent), m_window(window), m_file(file), m_clock(clock), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SessionKeeper::saveIfDue);

    connect(m_window.documentBox(), &QTextEdit::textChanged, this, &SessionKeeper::changed);
    // Steps of the running prompter count too: a crash mid-show then loses seconds, not
    // the whole run (long scripts wait for the stop, see saveIfDue).
    connect(&m_window, &FrmMain::placeChanged, this, &SessionKeeper::changed);
    if (auto *speed = control<Slider>(m_window, "sldSpeed"))
        connect(speed, &Slider::Change, this, &SessionKeeper::changed);
    if (auto *up = control<QAbstractButton>(m_window, "optUp"))
        connect(up, &QAbstractButton::toggled, this, &SessionKeeper::changed);
    // Written while everything is still there: closing empties the marker collection.
    // The window is about to go, so a failure is told before it does. That save is the
    // last: the box about it waits for an answer while the prompter may still move or be
    // remote-controlled behind it, and none of that is written any more.
    connect(&m_window, &FrmMain::closing, this, [this] {
        const QString error = saveNow();
        finish();
        judge(error, m_unattended ? Moment::Unattended : Moment::Closing);
    });
    // Logout: the desktop asks before it ends the program, and says whether it may wait
    // for an answer.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        // Like the close, the last chance to tell: also when a failure was told already.
        const QString error = saveNow();
        if (!error.isEmpty() && manager.allowsInteraction()) {
            judge(error, Moment::Closing);
            manager.release();
        } else {
            judge(error, Moment::Unattended);
        }
    });
    // The event loop has ended: no window can be shown any more.
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] {
        judge(saveNow(), Moment::Unattended);
        finish();
    });
    connect(&m_window.scriptOpener(), &ScriptOpener::ended, this, &SessionKeeper::namedScriptEnded);
    // The Edit Text window is a child of the main window; its text joins the session.
    m_window.installEventFilter(this);
}

SessionKeeper::~SessionKeeper() = default;

bool SessionKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window) {
        if (event->type() == QEvent::ChildPolished) {
            if (auto *editor = qobject_cast<FrmEditText *>(static_cast<QChildEvent *>(event)->child()))
                watchEditor(editor);
        } else if (event->type() == QEvent::Show && m_pendingPlace) {
            QTimer::singleShot(0, this, &SessionKeeper::placeAfterShow);
        }
    }
    return QObject::eventFilter(watched, event);
}

void SessionKeeper::watchEditor(FrmEditText *editor)
{
    if (m_editor == editor)
        return;
    m_editor = editor;
    if (m_editorText) {
        editor->setStartText(*m_editorText);
        m_editorText.reset();
    }
    connect(editor, &FrmEditText::bodyEdited, this, &SessionKeeper::changed);
    // Closing it (Done, Cancel, close box) ends the unfinished edit.
    connect(editor, &QDialog::finished, this, [this] {
        m_editor = nullptr;
        changed();
    });
    changed();
}

void SessionKeeper::changed()
{
    if (m_finished)
        return;
    m_schedule.changed(m_clock.now());
    // Changes come in bursts (typing, the wheel, every step while running): an armed timer
    // is left alone (when it fires it works out the due time again) so a change costs no
    // timer restart.
    if (!m_timer->isActive())
        m_timer->start(int(m_schedule.dueIn(m_clock.now()).value_or(0)));
}

void SessionKeeper::saveIfDue()
{
    const quint32 now = m_clock.now();
    const std::optional<quint32> due = m_schedule.dueIn(now);
    if (!due)
        return;
    if (*due > 0) {
        m_timer->start(int(*due));
        return;
    }
    if (m_window.running() && m_window.documentBox()->TextLength() > kSaveWhileRunning)
        return; // the stop is a change of its own and saves then
    judge(saveNow(), Moment::Running);
}

QString SessionKeeper::saveNow()
{
    if (m_finished)
        return {};
    const QString error = m_writable
        ? m_file.write(capture())
        : tr("%1 could not be read at the start, nor renamed; it is left as it is and will not be "
             "overwritten.")
              .arg(QDir::toNativeSeparators(m_file.path()));
    // Saved or not, this round is over: a failing disk is retried on the next change
    // rather than every second.
    m_schedule.saved();
    if (!error.isEmpty())
        fprintf(stderr, "tellora: %s\n", qPrintable(error));
    return error;
}

void SessionKeeper::finish()
{
    m_finished = true;
    m_timer->stop();
}

SessionData SessionKeeper::capture() const
{
    if (m_keptUntilOpened) {
        SessionData session = *m_keptUntilOpened;
        session.speed = m_window.speed();
        session.directionUp = m_window.directionUp();
        if (m_editor && m_editor->isVisible())
            session.editorText = m_editor->bodyText();
        return session;
    }
    SessionData session;
    captureScript(*m_window.documentBox(), session);
    const CMarkers &markers = m_window.markers();
    for (qint32 i = 1; i <= markers.Count(); ++i) {
        const CMarkers::Record marker = markers.Item(i);
        session.markers.append({marker->lStartFrom, marker->lLength, marker->sText});
    }
    const ReadingPlace place = m_window.readingPlace();
    session.readingCharacter = place.character;
    session.intoLine = place.intoLine;
    session.speed = m_window.speed();
    session.directionUp = m_window.directionUp();
    if (m_editor && m_editor->isVisible())
        session.editorText = m_editor->bodyText();
    else
        session.editorText = m_editorText; // not opened again yet
    return session;
}

void SessionKeeper::restore(bool withScript)
{
    SessionData session;
    QString message;
    switch (m_file.read(session, message)) {
    case SessionFile::ReadResult::None:
        return;
    case SessionFile::ReadResult::SetAside:
        // A file that could not even be renamed is left alone: not overwritten. Every save
        // then fails; the message says so now, and the close again.
        m_writable = !m_file.setAsidePath().isEmpty();
        m_saveFailing = !m_writable;
        notice(message);
        return;
    case SessionFile::ReadResult::Read:
        apply(session, withScript);
        break;
    }
    // Restoring is not a change worth a write.
    m_timer->stop();
    m_schedule.saved();
}

void SessionKeeper::apply(const SessionData &session, bool withScript)
{
    if (auto *speed = control<Slider>(m_window, "sldSpeed"))
        speed->SetValue(std::clamp(session.speed, speed->Min(), speed->Max()));
    if (auto *button = control<QAbstractButton>(m_window, session.directionUp ? "optUp" : "optDown"))
        button->setChecked(true);
    if (withScript) {
        m_keptUntilOpened = session;
        return;
    }
    showScript(session);
    m_pendingPlace = session;
    m_editorText = session.editorText;
}

void SessionKeeper::showScript(const SessionData &session)
{
    restoreScript(session, *m_window.documentBox());
    if (auto *words = control<QLabel>(m_window, "lblWords"); words && !session.text.isEmpty())
        words->setText(wordCountCaption(CountWords(session.text)));

    CMarkers &markers = m_window.markers();
    markers.Clear();
    for (const SessionData::Marker &marker : session.markers)
        markers.Add(std::make_shared<const CMarker>(CMarker {marker.start, marker.length, marker.text}));
}

// The script named at the start opened, or it did not: then the user did not get it, and
// the kept one comes back (the window shows already). Its unfinished Edit Text is not
// opened over the failure's box; it starts the next Edit Text.
void SessionKeeper::namedScriptEnded(bool opened)
{
    if (!m_keptUntilOpened)
        return;
    const SessionData kept = *std::exchange(m_keptUntilOpened, std::nullopt);
    if (opened)
        return;
    const bool due = m_schedule.dueIn(m_clock.now()).has_value();
    showScript(kept);
    m_pendingPlace = kept;
    place();
    m_editorText = kept.editorText;
    // What the file holds already is not a change worth a write.
    if (!due) {
        m_timer->stop();
        m_schedule.saved();
    }
}

// The place needs the text laid out at the window's real width, known once it shows.
void SessionKeeper::placeAfterShow()
{
    place();
    if (m_editorText)
        m_window.RunCommand(QStringLiteral("EditText"));
}

void SessionKeeper::place()
{
    if (!m_pendingPlace)
        return;
    const SessionData session = *std::exchange(m_pendingPlace, std::nullopt);
    m_window.ArrangeControls();
    if (m_window.documentBox()->TextLength() > 0)
        m_window.showReadingPlace({session.readingCharacter, session.intoLine});
}

void SessionKeeper::endUnattended()
{
    m_unattended = true;
    // A close already under way has saved and waits in its box for an answer nobody may
    // give: the box goes and the close ends. Otherwise the close saves (told on the
    // terminal only) and ends the program.
    if (m_closeBox)
        m_closeBox->done(QMessageBox::Ok);
    m_window.close();
}

// A presenter must learn that the script is no longer kept, but not on every retry:
// a failure is told when the save before it worked (or none was tried yet), and always at
// the close; a save that works again after a told failure says so.
void SessionKeeper::judge(const QString &error, Moment moment)
{
    if (error.isEmpty()) {
        if (std::exchange(m_saveFailing, false) && moment == Moment::Running)
            tell(tr("The script is kept again for the next start."), false);
        return;
    }
    // Nobody to tell: on the terminal only (saveNow), and the next failure in use is told.
    if (moment == Moment::Unattended)
        return;
    // The close is the last chance: the script is lost then, told before or not.
    if (std::exchange(m_saveFailing, true) && moment != Moment::Closing)
        return;
    const QString text = tr("Tellora could not keep the script for the next start:\n%1").arg(error);
    switch (moment) {
    case Moment::Running:
        tell(text + tr("\n\nThe prompter works; saving is tried again at the next change."));
        break;
    case Moment::Closing: {
        // Modal: shown while the window still stands, before the program ends. It takes
        // the place of an unanswered box, and of what that box still has to say.
        const QString shown = withNotice(text + tr("\n\nThe script will not come back at the next start."));
        if (m_box)
            m_box->close();
        QMessageBox box(QMessageBox::Warning, tr("Kept Script"), shown, QMessageBox::Ok, &m_window);
        box.setObjectName(QStringLiteral("sessionMessage"));
        m_closeBox = &box;
        box.exec();
        break;
    }
    case Moment::Unattended:
        break;
    }
}

void SessionKeeper::notice(const QString &message)
{
    tell(message);
    m_notice = message;
}

void SessionKeeper::tell(const QString &message, bool warning)
{
    const QString shown = withNotice(message);
    // A notice that stands is a warning, whatever joins it.
    const bool warns = warning || shown != message;
    const QMessageBox::Icon icon = warns ? QMessageBox::Warning : QMessageBox::Information;
    // One box at a time: a newer word on saving replaces the older one in an unanswered
    // box; a notice in it stays (see withNotice).
    if (!m_box) {
        // Not modal: the prompter is usable at once, and a start by a script is not held up.
        m_box = new QMessageBox(icon, tr("Kept Script"), shown, QMessageBox::Ok, &m_window);
        m_box->setObjectName(QStringLiteral("sessionMessage"));
        m_box->setAttribute(Qt::WA_DeleteOnClose);
        // Answered: what it said has been read, even before the box is deleted.
        connect(m_box, &QDialog::finished, this, [this] {
            m_box = nullptr;
            m_notice.clear();
        });
        QTimer::singleShot(0, m_box, &QWidget::show);
        return;
    }
    m_box->setIcon(icon);
    m_box->setText(shown);
}

QString SessionKeeper::withNotice(const QString &message) const
{
    if (!m_box || m_notice.isEmpty())
        return message;
    return m_notice + QStringLiteral("\n\n") + message;
}

} // namespace tellora
