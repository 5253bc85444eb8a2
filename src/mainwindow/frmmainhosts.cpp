// FrmMain's side of the interfaces the engine, the marking workflow and the command
// dispatcher drive it through: thin reads and writes of its controls. Kept apart from
// the window's own construction and events in frmmain.cpp.
#include "core/readouts.h"
#include "core/twips.h"
#include "display/frmdisplay.h"
#include "display/scriptsurface.h"
#include "display/steptimer.h"
#include "editor/frmedittext.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/helppage.h"
#include "markers/markercolourpanel.h"
#include "output/outputcontroller.h"
#include "platform/control.h"
#include "platform/platform.h"
#include "platform/progressbar.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "remote/remotecontrol.h"
#include "settings/appearanceapply.h"
#include "settings/dlgoptions.h"

#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

namespace tellora {

// --- PrompterView -------------------------------------------------------------------

float FrmMain::viewportHeight() const { return Height(m_ui.picBack); }
float FrmMain::documentHeight() const { return m_ui.rtDoc->Height(); }
float FrmMain::documentTop() const { return m_ui.rtDoc->Top(); }
void FrmMain::setDocumentTop(float top)
{
    m_ui.rtDoc->SetTop(top);
    emit placeChanged();
}
qint32 FrmMain::speed() const { return m_ui.sldSpeed->Value(); }
bool FrmMain::directionUp() const { return m_ui.optUp->isChecked(); }

void FrmMain::setTickEnabled(bool enabled)
{
    m_stepTimer->setEnabled(enabled);
    if (!enabled)
        emit placeChanged();
    emit prompterStateChanged();
}

// The readouts are refreshed every millisecond while running: an unchanged value must
// not cost a repaint.
void FrmMain::setProgress(float percent)
{
    if (m_ui.prgDoc->Value() == percent)
        return;
    m_ui.prgDoc->SetValue(percent);
    emit prompterStateChanged();
}

QString FrmMain::timeLeftTag() const { return Tag(m_ui.lblToGo); }
void FrmMain::setTimeLeftTag(const QString &tag) { SetTag(m_ui.lblToGo, tag); }

void FrmMain::setTimeLeftCaption(const QString &caption)
{
    if (m_ui.lblToGo->text() == caption)
        return;
    m_ui.lblToGo->setText(caption);
    // The designed width holds "00:00"; a script of two hours or more needs more room,
    // and a cut-off time is worse than a wider label.
    const int needed = m_ui.lblToGo->fontMetrics().horizontalAdvance(caption) + 2;
    if (needed > m_ui.lblToGo->width())
        SetWidth(m_ui.lblToGo, pixelsToTwips(needed));
    m_ui.lblToGo->repaint();
    emit prompterStateChanged();
}

// --- MarkingHost ----------------------------------------------------------------------

float FrmMain::lineHeight() const { return Height(m_ui.lblHeightFinder); }
void FrmMain::updateProgress(bool bSmooth) { UpdateProgress(*this, bSmooth); }

// --- CommandHost ----------------------------------------------------------------------

void FrmMain::StartPrompter()
{
    m_engine.StartPrompter();
    m_surface->setRunning(true);
}

void FrmMain::StopPrompter()
{
    m_engine.StopPrompter();
    m_surface->setRunning(false);
}
int FrmMain::speedValue() const { return m_ui.sldSpeed->Value(); }
int FrmMain::speedMin() const { return m_ui.sldSpeed->Min(); }
int FrmMain::speedMax() const { return m_ui.sldSpeed->Max(); }
void FrmMain::setSpeedValue(int value) { m_ui.sldSpeed->SetValue(value); }

void FrmMain::setDirectionUp(bool up) { (up ? m_ui.optUp : m_ui.optDown)->setChecked(true); }

void FrmMain::showEditText()
{
    FrmEditText editor(this);
    editor.rtDoc = m_ui.rtDoc;
    editor.lblWords = m_ui.lblWords;
    editor.recent = &m_recent;
    ShowModal(&editor, this);
}

void FrmMain::showOptions()
{
    DlgOptions options(this);
    options.rtfMain = m_ui.rtDoc;
    options.picLine = m_ui.picLine;
    ShowModal(&options, this);
}

void FrmMain::resizeHandling() { layoutForSize(); }
// Back at the start, the readouts say so at once (the time left grows again, so its
// cached value is taken afresh).
void FrmMain::documentToTop()
{
    setDocumentTop(0);
    SetTag(m_ui.lblToGo, QStringLiteral("0"));
    UpdateProgress(*this, false);
}

void FrmMain::SaveAppearance()
{
    m_appearance = CaptureAppearance(*m_ui.rtDoc, *m_ui.picLine);
    // Each save is judged on its own: a store that works again is not reported again.
    m_store.clearError();
    WriteAppearance(m_settings, m_appearance);
    if (!m_store.lastError().isEmpty())
        tellWriteFailure();
}

// A save the user just made failed: told even when an earlier failure was.
void FrmMain::tellWriteFailure()
{
    m_storeFailureTold = false;
    tellStoreFailure();
}

// The marker colour's section of the Display panel; its choice is stored like the
// Options dialog's, and a failed write is told the same way.
void FrmMain::addMarkerColourSection()
{
    m_markingWorkflow.setMarkerColour(MarkerColourPanel::storedColour(m_store));
    auto *panel = new MarkerColourPanel(m_markingWorkflow, m_store, *m_ui.rtDoc);
    connect(panel, &MarkerColourPanel::colourChanged, m_surface, &ScriptSurface::refresh);
    connect(panel, &MarkerColourPanel::storeFailed, this, &FrmMain::tellWriteFailure);
    m_display->addSection(tr("Markers"), panel);
}

void FrmMain::toggleTalentOutput()
{
    if (const QString error = m_output->toggle(); !error.isEmpty())
        QMessageBox::information(this, tr("Talent Output"), error);
}

void FrmMain::ShowHelp() { ShowHelpPage(this); }
void FrmMain::closeWindow() { close(); }
void FrmMain::cycleMirror() { m_display->cycleMirror(); }
void FrmMain::showDisplayPanel() { m_display->showPanel(); }
void FrmMain::showRemoteWindow() { m_remote->showWindow(); }

// Each changes the marking mode or the markers, which a remote shows.
void FrmMain::BeginMarking()
{
    m_markingWorkflow.BeginMarking();
    emit prompterStateChanged();
}

void FrmMain::cancelMarking()
{
    m_markingWorkflow.cmdCancel_Click();
    emit prompterStateChanged();
}

void FrmMain::UnmarkMarker()
{
    m_markingWorkflow.UnmarkMarker();
    emit prompterStateChanged();
}

// The marker's line waits for the exact layout (GetLineFromChar), once one is chosen.
void FrmMain::JumpToMarker() { m_markingWorkflow.JumpToMarker(); }
void FrmMain::jumpToMarkerAt(qint32 position) { m_markingWorkflow.jumpTo(position); }

void FrmMain::ClearAllMarkers()
{
    m_markingWorkflow.ClearAllMarkers();
    emit prompterStateChanged();
}

} // namespace tellora
