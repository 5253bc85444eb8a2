#include "mainwindow/frmmain.h"

#include "commands/commandtable.h"
#include "commands/virtualkeys.h"
#include "commands/wheelscroller.h"
#include "core/documentmeasure.h"
#include "core/readouts.h"
#include "core/rounding.h"
#include "core/twips.h"
#include "display/frmdisplay.h"
#include "display/scriptsurface.h"
#include "display/steptimer.h"
#include "editor/frmedittext.h"
#include "files/scriptfilekind.h"
#include "mainwindow/droppedscript.h"
#include "mainwindow/helppage.h"
#include "mainwindow/prompterindicators.h"
#include "mainwindow/readinglinehandles.h"
#include "mainwindow/scriptopener.h"
#include "output/outputcontroller.h"
#include "output/outputpanel.h"
#include "output/prompterareasource.h"
#include "platform/control.h"
#include "platform/platform.h"
#include "platform/progressbar.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "platform/toolbar.h"
#include "remote/remotecontrol.h"
#include "settings/appearanceapply.h"
#include "settings/dlgoptions.h"
#include "settings/readablescript.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tellora {

namespace {

constexpr float kInitialClientWidth = 8880; // twips
constexpr float kInitialClientHeight = 6465;
constexpr float kProvisionalDocumentHeight = 100000000;
constexpr float kHandlesHeight = 460; // picMove + picResize
constexpr int kPointerIBeam = 3;
constexpr int kMaximised = 2;

TwipsBox boxOf(const QWidget *control)
{
    return {Left(control), Top(control), Width(control), Height(control)};
}

void place(QWidget *control, const TwipsBox &box) { Move(control, box.left, box.top, box.width, box.height); }

} // namespace

FrmMain::FrmMain(const MillisecondClock *clock, QWidget *parent)
    : QWidget(parent), m_clock(clock ? clock : &m_steadyClock), m_engine(*this, *m_clock),
      m_settings(m_store), m_markingWorkflow(*this), m_dispatcher(*this), m_keyboard(*this, m_dispatcher),
      m_imgTools(ImageList::toolImages()), m_ui(MainControls::create(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    resize(twipsToPixels(kInitialClientWidth), twipsToPixels(kInitialClientHeight));

    m_stepTimer = new StepTimer(
        m_engine, *m_clock, m_clock == &m_steadyClock ? &m_steadyClock : nullptr,
        [this] { return m_ui.rtDoc->Top(); }, this);

    connect(m_ui.tlbMain, &Toolbar::ButtonClick, this, &FrmMain::RunCommand);
    connect(m_ui.sldSpeed, &Slider::Change, this, &FrmMain::sldSpeed_Change);
    connect(m_ui.sldSpeed, &Slider::Scroll, m_ui.txtFocus, qOverload<>(&QWidget::setFocus));
    connect(m_ui.cmdMark, &QPushButton::clicked, this, [this] {
        m_markingWorkflow.cmdMark_Click();
        m_surface->refresh();
        emit prompterStateChanged();
    });
    connect(m_ui.cmdCancel, &QPushButton::clicked, this, [this] {
        cancelMarking();
        m_surface->refresh();
    });
    connect(m_ui.optUp, &QAbstractButton::toggled, this, &FrmMain::prompterStateChanged);
    m_ui.txtFocus->installEventFilter(this);
    m_ui.picBack->installEventFilter(this);
    m_opener = new ScriptOpener(m_ui.rtDoc, m_ui.lblWords, m_ui.picBack, this);
    connect(m_opener, &ScriptOpener::opened, this, &FrmMain::scriptOpened);
    connect(m_opener, &ScriptOpener::failed, this,
            [this](const QString &error) { QMessageBox::warning(this, tr("Open Script"), error); });
    m_handles = new ReadingLineHandles(this, m_ui.picBack, m_ui.picMove, m_ui.picResize, m_ui.picLine, this);

    Form_Load();
    new PrompterIndicators(*this);
    m_outputSource = std::make_unique<PrompterAreaSource>(m_ui.rtDoc, m_surface, m_ui.picLine,
                                                          [this] { return running(); });
    m_output = new OutputController(
        m_store, *m_outputSource, [this] { return screen(); }, this);
    m_output->setKeyHandler([this](QKeyEvent *event) { keyDown(event, false); });
    // The output follows the operator's frames on its own screen's clock, and each change shown at once.
    connect(m_surface, &ScriptSurface::frameShown, m_output, &OutputController::operatorShown);
    connect(m_surface, &ScriptSurface::refreshed, m_output, &OutputController::operatorShown);
    m_display->addSection(tr("Talent output"), new OutputPanel(*m_output, [this] {
                              RunCommand(QLatin1String(commandkeys::kTalentOutput));
                          }));
    addMarkerColourSection();
    m_remote = new RemoteControl(*this, this);
}

// The remote goes first, so its clients never reach a half-destroyed window; the output
// reads the prompter area until it goes.
FrmMain::~FrmMain()
{
    delete m_remote;
    delete m_output;
}

void FrmMain::Form_Load()
{
    InitMain();
    m_ui.rtDoc->Move(0, 0, Width(m_ui.picBack), kProvisionalDocumentHeight);
    m_ui.rtMirror->ShareDocumentOf(*m_ui.rtDoc); // now, while empty: marking then lays out nothing
}

void FrmMain::InitMain()
{
    setWindowTitle(ModSettings::AppTitle());
    m_ui.tlbMain->SetImageList(&m_imgTools);
    for (const CommandInfo &command : commandTable()) {
        const QString key = QLatin1String(command.key);
        QToolButton *button
            = m_ui.tlbMain->AddButton(key, commandCaption(command), QLatin1String(command.imageKey));
        m_ui.tlbMain->SetToolTipText(key, commandToolTip(command));
        button->setAccessibleName(commandCaption(command).trimmed());
    }
    // The scroller finds out whether the desktop has a wheel.
    m_wheel = new WheelScroller(
        m_ui.picBack,
        [this](int iDir) {
            // While marking, the user looks at the copy: the wheel moves that, not the
            // hidden script.
            if (marking())
                scrollMarkingCopy(iDir);
            else
                Scroll(qint16(iDir), 200, false);
        },
        [this] { m_ui.txtFocus->setFocus(); }, this);
    timeBeginPeriod(1);
    m_stepTimer->setEnabled(false);
    // The surface times frames on the engine's clock, so a step's time is its 20 ms mark.
    std::function<double()> frameTime
        = [this] { return m_clock == &m_steadyClock ? m_steadyClock.preciseMs() : double(m_clock->now()); };
    m_surface = new ScriptSurface(m_ui.rtDoc, m_ui.picLine, m_ui.picBack, std::move(frameTime));
    m_ui.rtDoc->setPaintedElsewhere(true);
    new ReadableScript(*m_ui.rtDoc);
    connect(m_surface, &ScriptSurface::frameDue, m_stepTimer, &StepTimer::tick);
    connect(m_handles, &ReadingLineHandles::lineMoved, m_surface, &ScriptSurface::refresh);
    connect(m_stepTimer, &StepTimer::stepTaken, m_surface, &ScriptSurface::stepTaken);
    m_display = new FrmDisplay(*m_surface, m_store, this);
    SetMousePointer(m_ui.picBack, kPointerIBeam);
    SetHeight(m_ui.picMove, kHandlesHeight - Height(m_ui.picResize));
    m_ui.optUp->setIcon(m_imgTools.ExtractIcon(QStringLiteral("Up")));
    m_ui.optDown->setIcon(m_imgTools.ExtractIcon(QStringLiteral("Down")));
    m_markers.Clear();
    m_ui.cmdCancel->setIcon(m_imgTools.ExtractIcon(QStringLiteral("Cancel")));
    m_ui.cmdMark->setIcon(m_imgTools.ExtractIcon(QStringLiteral("Mark")));
    m_appearance = ReadAppearance(m_settings);
    ApplyAppearance(m_appearance, *m_ui.rtDoc, *m_ui.picLine, *m_ui.picBack);
}

// The settings could not be read or written: said once, after the window shows, and
// the program goes on with the values it has.
void FrmMain::tellStoreFailure()
{
    const QString error = m_store.lastError();
    if (error.isEmpty() && !m_store.damagedPath().isEmpty() && !m_storeFailureTold) {
        // Nothing is lost: the damaged file was kept under another name.
        m_storeFailureTold = true;
        QMessageBox::information(this, tr("Settings"), m_store.notice());
        return;
    }
    if (error.isEmpty() || m_storeFailureTold)
        return;
    m_storeFailureTold = true;
    QMessageBox::warning(this, tr("Settings"),
                         tr("Tellora could not use its settings file %1:\n%2\n\n"
                            "The prompter works, but font and colour choices will not be kept.")
                             .arg(m_store.filePath(), error));
}

void FrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    checkOuterWidth();
    if (m_shown)
        return;
    m_shown = true;
    m_ui.picBack->setFocus();
    if (m_outputAtStart.isEmpty()) {
        m_output->restore();
    } else if (const QString error = m_output->openOnScreenNamed(m_outputAtStart); !error.isEmpty()) {
        // Asked for on the command line: told there, and the program goes on.
        fprintf(stderr, "%s\n", qPrintable(error));
    }
    if (!m_store.lastError().isEmpty() || !m_store.notice().isEmpty())
        QTimer::singleShot(0, this, &FrmMain::tellStoreFailure);
    if (!m_pendingScript.isEmpty())
        QTimer::singleShot(0, this, [this] { openPendingScript(0); });
}

// The window is drawn before the script is read, so the user sees it at once and the
// script is laid out at the width it is shown at.
void FrmMain::openPendingScript(int attempt)
{
    constexpr int kExposeWaitMs = 10;
    constexpr int kExposeAttempts = 50; // half a second, then load regardless
    if (m_closing)
        return;
    const QWindow *handle = windowHandle();
    if (handle && !handle->isExposed() && attempt < kExposeAttempts) {
        QTimer::singleShot(kExposeWaitMs, this, [this, attempt] { openPendingScript(attempt + 1); });
        return;
    }
    repaint();
    const QString path = std::exchange(m_pendingScript, QString());
    openScript(path);
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutForSize();
}

void FrmMain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The window frame arrives (and changes) with a move of the inner area.
    checkOuterWidth();
}

void FrmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimising changes no size in Qt; the layout runs for it all the same.
    if (event->type() == QEvent::WindowStateChange)
        layoutForSize();
}

// The resize handling: the layout has then run at the current outer width, so a width
// check right after it has nothing left to do (a second run would give the same result).
void FrmMain::layoutForSize()
{
    ArrangeControls();
    m_lastWidth = roundToInt32(OuterWidth(this));
}

// The outer width, checked whenever the window shows, moves or changes size instead of
// every 10 ms: a stopped prompter then wakes for nothing.
void FrmMain::checkOuterWidth()
{
    // Whole twips, so one layout settles the comparison until the width changes again.
    const qint32 width = roundToInt32(OuterWidth(this));
    if (width == m_lastWidth)
        return;
    m_lastWidth = width;
    ArrangeControls();
}

void FrmMain::ArrangeControls()
{
    MainLayout g;
    g.clientWidth = ClientWidth(this);
    g.clientHeight = ClientHeight(this);
    g.outerWidth = OuterWidth(this);
    g.toolbarHeight = m_ui.tlbMain->ButtonHeightForWidth(g.clientWidth);
    g.fullScreen = m_fullScreen;
    g.tlbMain = boxOf(m_ui.tlbMain);
    g.picPanel = boxOf(m_ui.picPanel);
    g.sldSpeed = boxOf(m_ui.sldSpeed);
    g.optUp = boxOf(m_ui.optUp);
    g.optDown = boxOf(m_ui.optDown);
    g.prgDoc = boxOf(m_ui.prgDoc);
    g.lblToGo = boxOf(m_ui.lblToGo);
    g.lblWords = boxOf(m_ui.lblWords);
    g.picMark = boxOf(m_ui.picMark);
    g.cmdCancel = boxOf(m_ui.cmdCancel);
    g.cmdMark = boxOf(m_ui.cmdMark);
    g.picBack = boxOf(m_ui.picBack);
    g.picMove = boxOf(m_ui.picMove);
    g.picResize = boxOf(m_ui.picResize);
    g.picLine = boxOf(m_ui.picLine);
    g.lineColour = BackColor(m_ui.picLine);
    // A new width re-wraps the text: the reader's place, not the pixel offset, is kept.
    const std::optional<ReadingPlace> place = placeToKeep();
    const bool complete = arrangeMainLayout(g);
    applyLayout(complete, g, place ? &*place : nullptr);
}

void FrmMain::applyLayout(bool complete, const MainLayout &g, const ReadingPlace *keep)
{
    place(m_ui.tlbMain, g.tlbMain);
    if (!g.fullScreen) {
        place(m_ui.picPanel, g.picPanel);
        place(m_ui.sldSpeed, g.sldSpeed);
        place(m_ui.optUp, g.optUp);
        place(m_ui.optDown, g.optDown);
        place(m_ui.prgDoc, g.prgDoc);
        place(m_ui.lblToGo, g.lblToGo);
        place(m_ui.lblWords, g.lblWords);
        place(m_ui.picMark, g.picMark);
        place(m_ui.cmdCancel, g.cmdCancel);
        place(m_ui.cmdMark, g.cmdMark);
    }
    if (!complete)
        return; // too short: the prompter area keeps the last complete layout
    place(m_ui.picBack, g.picBack);
    aimLayoutAt(keep);
    m_ui.rtDoc->SetWidth(g.picBack.width);
    // A line taller than the prompter area would leave nothing to read.
    m_ui.rtDoc->SetDisplaySizeLimit(largestFittingFontSize(g.picBack.height));
    SizeDocument();
    place(m_ui.picMove, g.picMove);
    SetBackColor(m_ui.picMove, g.handleColour);
    place(m_ui.picResize, g.picResize);
    SetBackColor(m_ui.picResize, g.handleColour);
    place(m_ui.picLine, g.picLine);
    if (keep) {
        showReadingPlace(*keep); // with its readouts
    } else {
        SetTag(m_ui.lblToGo, QStringLiteral("0"));
        UpdateProgress(*this, false);
    }
    m_surface->refresh();
}

void FrmMain::scrollMarkingCopy(int iDir) { scrollBoxByWheelStep(*m_ui.rtMirror, iDir, viewportHeight()); }

void FrmMain::ToggleFullScreen(bool bOn)
{
    if (bOn) {
        // The flag comes first so the layout the state change causes sees the new mode.
        m_fullScreen = true;
        m_ui.tlbMain->hide();
        m_ui.picPanel->hide();
        m_savedWindowState = WindowStateCode(this);
        SetWindowStateCode(this, kMaximised);
    } else {
        m_fullScreen = false;
        m_ui.tlbMain->show();
        m_ui.picPanel->show();
        SetWindowStateCode(this, m_savedWindowState);
    }
    resizeHandling();
    emit prompterStateChanged();
}

// Each entry that can move the script or the band shows the result at once.
void FrmMain::RunCommand(const QString &key)
{
    m_dispatcher.RunCommand(key);
    m_surface->refresh();
}

void FrmMain::HandleKey(qint16 KeyCode, qint16 Shift)
{
    m_keyboard.HandleKey(KeyCode, Shift);
    m_surface->refresh();
}

void FrmMain::Scroll(qint16 iDir, qint32 lVal, bool bSmooth)
{
    layoutForMove(iDir, lVal, bSmooth);
    m_engine.Scroll(iDir, lVal, bSmooth);
    m_surface->refresh();
}

void FrmMain::timTick_Timer() { m_stepTimer->tick(); }

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    const bool fromPicBack = watched == m_ui.picBack;
    if (!fromPicBack && watched != m_ui.txtFocus)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key the marking copy did not use travels on to picBack: not picBack's own.
        const QWidget *focus = QApplication::focusWidget();
        if (fromPicBack && focus && focus != m_ui.picBack && m_ui.picBack->isAncestorOf(focus)) {
            // Esc still cancels a marking while the user is selecting in the copy.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && marking())
                RunCommand(QStringLiteral("Exit"));
            break;
        }
        keyDown(static_cast<QKeyEvent *>(event), fromPicBack);
        break;
    }
    case QEvent::MouseButtonPress:
        if (fromPicBack)
            m_picBackPressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonRelease:
        if (fromPicBack && m_picBackPressed) {
            m_picBackPressed = false;
            if (m_ui.picBack->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                picBack_Click();
        }
        break;
    default:
        break;
    }
    return false; // the key or click still reaches the control
}

void FrmMain::keyDown(QKeyEvent *event, bool fromPicBack)
{
    if (m_remote && m_remote->clickerKey(event->key()))
        return; // every key of the window and the talent output passes here
    const bool wasFullScreen = m_fullScreen;
    HandleKey(virtualKeyFromQt(event->key()), shiftMaskFromQt(event->modifiers()));
    // picBack's KeyPress: a typed character leaves full-screen mode, but only a mode that
    // was on before this key went down (Enter must not enter and leave in one press), and
    // only a character that is not itself a command key: Space starts, it does not also
    // drop the presenter out of full screen.
    const bool commandKey
        = KeyboardHandler::hasAction(virtualKeyFromQt(event->key()), shiftMaskFromQt(event->modifiers()));
    if (fromPicBack && !commandKey && !event->text().isEmpty() && wasFullScreen && m_fullScreen && !m_closing)
        ToggleFullScreen(false);
}

// A new speed makes the next refresh take the time-left reference afresh.
void FrmMain::sldSpeed_Change()
{
    SetTag(m_ui.lblToGo, QStringLiteral("0"));
    emit prompterStateChanged();
}

void FrmMain::picBack_Click()
{
    if (m_fullScreen)
        ToggleFullScreen(false);
}

QString FrmMain::openScript(const QString &path)
{
    if (!m_shown) {
        m_pendingScript = path;
        return {};
    }
    StopPrompter();
    const QString error = m_opener->open(path);
    if (!error.isEmpty()) {
        QMessageBox::warning(this, tr("Open Script"), error);
        return error;
    }
    m_recent.remember(path);
    if (!m_opener->reading())
        scriptOpened();
    return {};
}

void FrmMain::scriptOpened()
{
    documentToTop();
    resizeHandling();
    if (m_startSpeed > 0)
        startAt(m_startSpeed);
}

// Waits for a script still being read, which would stop the prompter when it arrives.
void FrmMain::startAt(int speed)
{
    m_startSpeed = speed;
    if (scriptPending() || m_opener->reading())
        return;
    m_startSpeed = 0;
    setSpeedValue(std::clamp(speed, speedMin(), speedMax()));
    RunCommand(QLatin1String(commandkeys::kStart));
}

void FrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!marking() && !droppedScript(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QWidget::dragEnterEvent(event);
}

void FrmMain::dropEvent(QDropEvent *event)
{
    const QString path = droppedScript(event->mimeData());
    if (marking() || path.isEmpty()) {
        QWidget::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    openScript(path);
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // The wheel is handled event by event, so no loop has to be told to end first.
    // The close is never refused.
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    emit closing();
    Form_Unload();
}

void FrmMain::Form_Unload()
{
    timeEndPeriod(1);
    m_stepTimer->setEnabled(false);
    m_markers.Clear();
    m_output->shutDown();
    // Every other window of the program goes with this one; nothing is saved.
    const auto windows = findChildren<QWidget *>();
    for (QWidget *window : windows) {
        if (window->isWindow() && window->isVisible())
            window->close();
    }
}

} // namespace tellora
