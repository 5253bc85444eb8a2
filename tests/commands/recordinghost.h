/*
 * Stands in for the real command host in tests: operations append a line of text to a string list
 * instead of acting, and queries answer from public fields without leaving a trace in the list. A
 * test sets the fields, lets a dispatcher or a keyboard handler act on the host, then compares the
 * list with the expected one.
 */
#pragma once

#include "commands/commandhost.h"

#include <QString>
#include <QStringList>

// Writes every operation a command performs into a log, in order, so a test can compare
// the sequence a command produces with the sequence it must produce.
class RecordingHost : public tellora::CommandHost {
public:
    QStringList log;
    // These flags belong to the test. StartPrompter, BeginMarking and ToggleFullScreen log their
    // call but leave them as they are, so a test that runs two steps in a row has to update them
    // itself.
    bool isMarking = false;
    bool isRunning = false;
    bool isFullScreen = false;
    // The default speed equals minSpeed, so one step up gives 2 and there is no room for a step
    // down.
    int speed = 1;
    int minSpeed = 1;
    int maxSpeed = 16;

    bool marking() const override { return isMarking; }
    bool running() const override { return isRunning; }
    bool fullScreen() const override { return isFullScreen; }
    void StartPrompter() override { log << QStringLiteral("StartPrompter"); }
    void StopPrompter() override { log << QStringLiteral("StopPrompter"); }
    void Scroll(qint16 iDir, qint32 lVal, bool bSmooth) override
    {
        // Expected strings must match this format to the character, without spaces after the
        // commas: Scroll(-1,200,False).
        log << QStringLiteral("Scroll(%1,%2,%3)").arg(iDir).arg(lVal).arg(bSmooth ? "True" : "False");
    }
    void ToggleFullScreen(bool bOn) override
    {
        log << QStringLiteral("ToggleFullScreen(%1)").arg(bOn ? "True" : "False");
    }
    int speedValue() const override { return speed; }
    int speedMin() const override { return minSpeed; }
    int speedMax() const override { return maxSpeed; }
    void setSpeedValue(int value) override
    {
        // The new speed is stored so that a later speedValue() returns it. The range is not
        // checked here: a value outside minSpeed to maxSpeed would show up in the log.
        speed = value;
        log << QStringLiteral("speed=%1").arg(value);
    }
    void setDirectionUp(bool up) override
    {
        log << (up ? QStringLiteral("optUp") : QStringLiteral("optDown"));
    }
    void showEditText() override { log << QStringLiteral("showEditText"); }
    void showOptions() override { log << QStringLiteral("showOptions"); }
    void resizeHandling() override { log << QStringLiteral("resizeHandling"); }
    void documentToTop() override { log << QStringLiteral("top=0"); }
    void updateProgress(bool bSmooth) override
    {
        log << QStringLiteral("UpdateProgress(%1)").arg(bSmooth ? "True" : "False");
    }
    void SaveAppearance() override { log << QStringLiteral("SaveAppearance"); }
    void ShowHelp() override { log << QStringLiteral("ShowHelp"); }
    void closeWindow() override { log << QStringLiteral("close"); }
    void cycleMirror() override { log << QStringLiteral("cycleMirror"); }
    void showDisplayPanel() override { log << QStringLiteral("showDisplayPanel"); }
    void toggleTalentOutput() override { log << QStringLiteral("toggleTalentOutput"); }
    void showRemoteWindow() override { log << QStringLiteral("showRemoteWindow"); }
    void BeginMarking() override { log << QStringLiteral("BeginMarking"); }
    void cancelMarking() override { log << QStringLiteral("cancelMarking"); }
    void UnmarkMarker() override { log << QStringLiteral("UnmarkMarker"); }
    void JumpToMarker() override { log << QStringLiteral("JumpToMarker"); }
    void ClearAllMarkers() override { log << QStringLiteral("ClearAllMarkers"); }
    void jumpToMarkerAt(qint32 position) override
    {
        log << QStringLiteral("jumpToMarkerAt(%1)").arg(position);
    }
    qint32 markerCount() const override { return markers; }
    // Only a count; no marker positions stand behind it.
    qint32 markers = 0;
};
