#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

namespace tellora {

class DlgSelectMarker;
class MarkingHost;

// Marking mode, Mark/Cancel, Unmark, Jump To and Clear All on the main window's script.
class MarkingWorkflow {
    Q_DECLARE_TR_FUNCTIONS(MarkingWorkflow)

public:
    explicit MarkingWorkflow(MarkingHost &host);
    ~MarkingWorkflow();

    bool marking() const { return m_marking; }

    void BeginMarking();
    void cmdMark_Click();
    void cmdCancel_Click();
    void UnmarkMarker();
    void JumpToMarker();
    // Jump To's steps once the marker at 1-based position i is chosen.
    void jumpTo(qint32 i);
    void ClearAllMarkers();
    qint32 SelectMarker(const QString &sAction);

    // The colour a new mark gets (the classic blue unless the user chose another).
    qint32 markerColour() const { return m_markerColour; }
    // Also gives every listed marker's stretch the new colour.
    void setMarkerColour(qint32 colour);

    // The dialog, created on first use (nullptr before).
    DlgSelectMarker *selectionDialog() const;

private:
    void leaveMarkingMode();

    MarkingHost &m_host;
    // A child of the dialog owner; QPointer notices if that window is destroyed first.
    QPointer<DlgSelectMarker> m_dialog;
    bool m_marking = false;
    qint32 m_markerColour;
};

} // namespace tellora
