#include "markers/markingworkflow.h"

#include "core/colourvalue.h"
#include "core/rounding.h"
#include "markers/cmarkers.h"
#include "markers/dlgselectmarker.h"
#include "markers/markinghost.h"
#include "platform/control.h"
#include "platform/platform.h"
#include "platform/richtextbox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>

#include <cmath>
#include <memory>

namespace tellora {

namespace {

// Colours a stretch of rtDoc and leaves no selection. Positions from a script replaced
// since are limited to its end by the box, so no colour reaches beyond the text.
void colourStretch(RichTextBox &box, qint32 start, qint32 length, qint32 colour)
{
    box.SetSelStart(start);
    box.SetSelLength(length);
    box.SetSelColor(colour);
    box.SetSelLength(0);
}

} // namespace

MarkingWorkflow::MarkingWorkflow(MarkingHost &host) : m_host(host), m_markerColour(kMarkerColour) { }

void MarkingWorkflow::setMarkerColour(qint32 colour)
{
    m_markerColour = colour;
    RichTextBox &rtDoc = *m_host.documentBox();
    const CMarkers &markers = m_host.markers();
    for (qint32 i = 1; i <= markers.Count(); ++i) {
        const CMarkers::Record marker = markers.Item(i);
        colourStretch(rtDoc, marker->lStartFrom, marker->lLength, colour);
    }
}

MarkingWorkflow::~MarkingWorkflow() { delete m_dialog.data(); }

DlgSelectMarker *MarkingWorkflow::selectionDialog() const { return m_dialog.data(); }

void MarkingWorkflow::BeginMarking()
{
    RichTextBox &rtDoc = *m_host.documentBox();
    RichTextBox &rtMirror = *m_host.mirrorBox();
    QWidget *picPanel = m_host.controlPanel();
    QWidget *picMark = m_host.markingPanel();

    m_marking = true;

    picMark->setVisible(true);
    picPanel->setVisible(false);

    rtDoc.SetVisible(false);
    rtMirror.SetVisible(true);

    // The mirror is read-only, so it can show rtDoc's document itself: same text, colours
    // (markers' blue included) and line breaks, without copying and laying out the script
    // a second time. It takes rtDoc's font as shown, within the prompter area's size limit.
    rtMirror.ShareDocumentOf(rtDoc);

    rtMirror.SetBackColor(rtDoc.BackColor());

    rtMirror.Move(rtDoc.Left(), rtDoc.Top(), rtDoc.Width(), rtDoc.Height());
    Move(picMark, Left(picPanel), Top(picPanel), Width(picPanel), Height(picPanel));

    // No selection left from an earlier marking (a shared document is not refilled), and
    // the caret where the user looks, so keyboard selection starts on screen. Box
    // positions count a line break as two characters.
    const QTextCursor firstShown = rtMirror.cursorForPosition(QPoint(0, 0));
    rtMirror.SetSelStart(firstShown.position() + firstShown.blockNumber());
    rtMirror.setFocus(Qt::OtherFocusReason);
}

void MarkingWorkflow::cmdMark_Click()
{
    RichTextBox &rtMirror = *m_host.mirrorBox();
    const qint32 start = rtMirror.SelStart();
    const qint32 length = rtMirror.SelLength();
    if (length <= 0)
        return; // nothing selected: marking goes on

    RichTextBox &rtDoc = *m_host.documentBox();
    colourStretch(rtDoc, start, length, m_markerColour);

    auto marker = std::make_shared<CMarker>();
    marker->lStartFrom = start;
    marker->lLength = length;
    marker->sText = rtMirror.SelText();
    m_host.markers().Add(std::move(marker));

    leaveMarkingMode();
}

void MarkingWorkflow::cmdCancel_Click() { leaveMarkingMode(); }

void MarkingWorkflow::leaveMarkingMode()
{
    m_host.documentBox()->SetVisible(true);
    m_host.mirrorBox()->SetVisible(false);
    m_host.markingPanel()->setVisible(false);
    m_host.controlPanel()->setVisible(true);
    m_marking = false;
}

qint32 MarkingWorkflow::SelectMarker(const QString &sAction)
{
    QWidget *owner = m_host.dialogOwner();
    if (!m_dialog)
        m_dialog = new DlgSelectMarker(owner);
    m_dialog->oMarkers = &m_host.markers();
    m_dialog->sAction = sAction;
    ShowModal(m_dialog, owner);
    return m_dialog->lSelectedIndex;
}

void MarkingWorkflow::UnmarkMarker()
{
    const qint32 i = SelectMarker(tr("Unmark"));
    if (i < 0)
        return;
    CMarkers &markers = m_host.markers();
    const CMarkers::Record m = markers.Item(i);
    colourStretch(*m_host.documentBox(), m->lStartFrom, m->lLength, m_host.foreColor());
    markers.Remove(i);
}

void MarkingWorkflow::JumpToMarker()
{
    const qint32 i = SelectMarker(tr("Jump To"));
    if (i < 0)
        return;
    jumpTo(i);
}

void MarkingWorkflow::jumpTo(qint32 i)
{
    const CMarkers::Record m = m_host.markers().Item(i);
    RichTextBox &rtDoc = *m_host.documentBox();

    // The selection stays, so the presenter sees which stretch it was.
    rtDoc.SetSelStart(m->lStartFrom);
    rtDoc.SetSelLength(m->lLength);

    // Limited like the selection, for a marker beyond a script replaced since.
    const qint32 line = rtDoc.GetLineFromChar(qBound(0, m->lStartFrom, rtDoc.TextLength()));
    // Twips from the script's top to that line, every line one font line high.
    const qint32 T = roundToInt32(double(m_host.lineHeight()) * double(line));

    if (std::fabs(rtDoc.Top()) > float(T)) // the line starts above the visible part
        rtDoc.SetTop(float(-T));
    if (std::fabs(rtDoc.Top()) + Height(m_host.viewport()) < float(T)) // below it
        rtDoc.SetTop(float(-T));

    m_host.updateProgress(false);
}

void MarkingWorkflow::ClearAllMarkers()
{
    RichTextBox &rtDoc = *m_host.documentBox();
    colourStretch(rtDoc, 0, rtDoc.TextLength(), m_host.foreColor());
    m_host.markers().Clear();
}

} // namespace tellora
