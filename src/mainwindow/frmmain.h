#pragma once

#include "commands/commanddispatcher.h"
#include "commands/commandhost.h"
#include "commands/keyboardhandler.h"
#include "core/prompterview.h"
#include "core/scrollengine.h"
#include "editor/recentscript.h"
#include "mainwindow/busypointer.h"
#include "mainwindow/maincontrols.h"
#include "mainwindow/mainlayout.h"
#include "mainwindow/readingplace.h"
#include "markers/cmarkers.h"
#include "markers/markinghost.h"
#include "markers/markingworkflow.h"
#include "platform/imagelist.h"
#include "platform/platform.h"
#include "settings/appearance.h"
#include "settings/inisettingsstore.h"
#include "settings/modsettings.h"

#include <QWidget>

#include <memory>
#include <optional>

class QKeyEvent;
class QTimer;

namespace tellora {

class FrmDisplay;
class OutputController;
class PrompterAreaSource;
class RemoteControl;
class MillisecondClock;
class ReadingLineHandles;
class ScriptOpener;
class ScriptSurface;
class StepTimer;
class WheelScroller;

// The main window: the prompter area with the script, the control panel, the marking
// panel and the toolbar, laid out by hand. It owns the scroll engine, the settings, the
// markers and the marking workflow, and is the composition root of the other windows.
class FrmMain : public QWidget, public PrompterView, public MarkingHost, private CommandHost {
    Q_OBJECT

public:
    // clock: the millisecond counter for the engine (tests pass their own); the window's
    // steady clock when null.
    explicit FrmMain(const MillisecondClock *clock = nullptr, QWidget *parent = nullptr);
    ~FrmMain() override;

    void RunCommand(const QString &key);
    void HandleKey(qint16 KeyCode, qint16 Shift);
    void Scroll(qint16 iDir, qint32 lVal, bool bSmooth) override;
    void ToggleFullScreen(bool bOn) override;
    void ArrangeControls();

    bool running() const override { return m_engine.running(); }
    bool fullScreen() const override { return m_fullScreen; }
    // The window state full screen returns to (0 normal, 2 maximised).
    qint32 savedWindowState() const { return m_savedWindowState; }
    bool marking() const override { return m_markingWorkflow.marking(); }
    const Appearance &appearance() const { return m_appearance; }
    // Every command source other than the toolbar and keys (the remote) goes through it.
    CommandDispatcher &dispatcher() { return m_dispatcher; }
    RemoteControl *remote() const { return m_remote; }

    // Loads a .txt or .doc script as the editor's Open File and Done would, lays the
    // window out and shows the script from its start. Empty on success, else the
    // message (which has been shown to the user). Before the window is first shown the
    // script is only noted, and loaded once the window is on screen: laid out at a width
    // the window never has, a long script can take hours.
    QString openScript(const QString &path);
    // True while a script named before the window showed has not been loaded yet.
    bool scriptPending() const { return !m_pendingScript.isEmpty(); }
    // The opener of scripts, which reads Word documents beside the event loop.
    ScriptOpener &scriptOpener() { return *m_opener; }
    // The slider at `speed`, then the Start command, as the keys would give them.
    void startAt(int speed);

    // The prompter area as painted each display frame (script, band, mirror).
    ScriptSurface *surface() const { return m_surface; }
    // The talent output's screen for this run, by name (the command line's --output);
    // taken when the window first shows. Empty: the output opens as it was left.
    void setOutputScreenAtStart(const QString &name) { m_outputAtStart = name; }
    OutputController &talentOutput() { return *m_output; }

    // The character at the reading line (and how far into its line), and bringing such
    // a place back to the reading line within the scroll range, readouts refreshed.
    ReadingPlace readingPlace() const;
    std::optional<ReadingPlace> placeToKeep() const;
    void showReadingPlace(const ReadingPlace &place);

signals:
    // The script's top moved or the prompter stopped: the place worth keeping changed.
    void placeChanged();
    // The window is closing; the script, markers and place are still all there.
    void closing();

public:
    // Timer handler, public so tests can step it with their own clock.
    void timTick_Timer();

    // PrompterView
    float viewportHeight() const override;
    float documentHeight() const override;
    float documentTop() const override;
    void setDocumentTop(float top) override;
    qint32 speed() const override;
    bool directionUp() const override;
    void setTickEnabled(bool enabled) override;
    void setProgress(float percent) override;
    QString timeLeftTag() const override;
    void setTimeLeftTag(const QString &tag) override;
    void setTimeLeftCaption(const QString &caption) override;

    // MarkingHost
    RichTextBox *documentBox() override { return m_ui.rtDoc; }
    RichTextBox *mirrorBox() override { return m_ui.rtMirror; }
    QWidget *controlPanel() override { return m_ui.picPanel; }
    QWidget *markingPanel() override { return m_ui.picMark; }
    QWidget *viewport() override { return m_ui.picBack; }
    CMarkers &markers() override { return m_markers; }
    float lineHeight() const override;
    qint32 foreColor() const override { return m_appearance.foreColor; }
    void updateProgress(bool bSmooth) override;
    QWidget *dialogOwner() override { return this; }

signals:
    // Something a remote shows may have changed: running, speed, direction, progress,
    // time left, marking, full screen or the markers.
    void prompterStateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void Form_Load();
    void InitMain();
    void Form_Unload();
    void SizeDocument();
    void aimLayoutAt(const ReadingPlace *keep);
    void layoutForMove(qint16 iDir, qint32 lVal, bool bSmooth);
    void layoutCompleting();
    void layoutCompleted();
    void layoutForSize();
    void checkOuterWidth();
    void applyLayout(bool complete, const MainLayout &layout, const ReadingPlace *keep);
    void scrollMarkingCopy(int iDir);
    void keyDown(QKeyEvent *event, bool fromPicBack);
    void picBack_Click();
    void sldSpeed_Change();
    void tellStoreFailure();
    void tellWriteFailure();
    void addMarkerColourSection();
    void openPendingScript(int attempt);
    void scriptOpened();

    // CommandHost
    void StartPrompter() override;
    void StopPrompter() override;
    int speedValue() const override;
    int speedMin() const override;
    int speedMax() const override;
    void setSpeedValue(int value) override;
    void setDirectionUp(bool up) override;
    void showEditText() override;
    void showOptions() override;
    void resizeHandling() override;
    void documentToTop() override;
    void SaveAppearance() override;
    void ShowHelp() override;
    void closeWindow() override;
    void cycleMirror() override;
    void showDisplayPanel() override;
    void toggleTalentOutput() override;
    void showRemoteWindow() override;
    void BeginMarking() override;
    void cancelMarking() override;
    void UnmarkMarker() override;
    void JumpToMarker() override;
    void ClearAllMarkers() override;
    void jumpToMarkerAt(qint32 position) override;
    qint32 markerCount() const override { return m_markers.Count(); }

    SteadyClock m_steadyClock;
    const MillisecondClock *m_clock; // the engine's: the steady clock or the tests' own
    ScrollEngine m_engine;
    IniSettingsStore m_store;
    RecentScript m_recent {&m_store}; // where the file dialogs start
    ModSettings m_settings;
    Appearance m_appearance;
    CMarkers m_markers;
    MarkingWorkflow m_markingWorkflow;
    CommandDispatcher m_dispatcher;
    KeyboardHandler m_keyboard;
    ImageList m_imgTools;
    MainControls m_ui;

    StepTimer *m_stepTimer = nullptr; // timTick
    ScriptSurface *m_surface = nullptr;
    FrmDisplay *m_display = nullptr;
    RemoteControl *m_remote = nullptr;
    ReadingLineHandles *m_handles = nullptr;
    ScriptOpener *m_opener = nullptr;
    WheelScroller *m_wheel = nullptr;
    std::unique_ptr<PrompterAreaSource> m_outputSource;
    OutputController *m_output = nullptr;
    QString m_outputAtStart;
    std::unique_ptr<BusyPointer> m_layoutBusy; // over the prompter area until the layout is done
    std::optional<ReadingPlace> m_completingPlace;

    bool m_fullScreen = false;
    qint32 m_savedWindowState = 0;
    qint32 m_lastWidth = 0; // outer width (whole twips) the last layout or width check saw
    bool m_shown = false;
    bool m_closing = false;
    bool m_storeFailureTold = false;
    bool m_picBackPressed = false;
    QString m_pendingScript;
    int m_startSpeed = 0; // --run: the speed to start at once the script is open
};

} // namespace tellora
