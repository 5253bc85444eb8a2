#pragma once

#include <QtGlobal>

namespace tellora {

// What the command dispatcher and the keyboard handler do to the main window. Each
// operation is one named step of a command, so a command is a sequence of these calls.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual bool marking() const = 0;
    virtual bool running() const = 0;
    virtual bool fullScreen() const = 0;

    virtual void StartPrompter() = 0;
    virtual void StopPrompter() = 0;
    // iDir -1 back toward the start, +1 forward; the step is 3 x lVal + 5 twips.
    virtual void Scroll(qint16 iDir, qint32 lVal, bool bSmooth) = 0;
    virtual void ToggleFullScreen(bool bOn) = 0;

    // sldSpeed
    virtual int speedValue() const = 0;
    virtual int speedMin() const = 0;
    virtual int speedMax() const = 0;
    virtual void setSpeedValue(int value) = 0;
    // optUp (true) or optDown (false) becomes the selected direction.
    virtual void setDirectionUp(bool up) = 0;

    // Modal windows, given the main window's controls; they return once closed.
    virtual void showEditText() = 0;
    virtual void showOptions() = 0;
    // The main window's resize handling (runs the layout).
    virtual void resizeHandling() = 0;
    virtual void documentToTop() = 0; // rtDoc's Top = 0
    virtual void updateProgress(bool bSmooth) = 0;
    virtual void SaveAppearance() = 0;
    virtual void ShowHelp() = 0;
    virtual void closeWindow() = 0;
    // The prompter area's next mirror mode; the Display panel, shown and raised.
    virtual void cycleMirror() = 0;
    virtual void showDisplayPanel() = 0;
    // Opens the talent output on its screen, or closes it.
    virtual void toggleTalentOutput() = 0;
    // The Remote control window, shown and raised.
    virtual void showRemoteWindow() = 0;

    // The marking workflow.
    virtual void BeginMarking() = 0;
    virtual void cancelMarking() = 0;
    virtual void UnmarkMarker() = 0;
    virtual void JumpToMarker() = 0;
    // Jump To with the marker at this 1-based position chosen, without the dialog.
    virtual void jumpToMarkerAt(qint32 position) = 0;
    virtual qint32 markerCount() const = 0;
    virtual void ClearAllMarkers() = 0;
};

} // namespace tellora
