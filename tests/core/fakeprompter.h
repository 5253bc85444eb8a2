/*
 * Stands in for the screen and the clock, so that scrolling and readouts can be tested without a
 * window or real waiting. A test sets the public fields, runs the code under test, then reads back
 * the fields and the recorded calls. The top is 0 at the start of the script and negative once
 * scrolled.
 */
#pragma once

#include "core/millisecondclock.h"
#include "core/prompterview.h"

#include <QList>
#include <QString>

// A simulated viewport, document, slider, direction buttons, timer and readouts.
class FakePrompterView : public tellora::PrompterView {
public:
    float H = 6000;
    float D = 16000; // scroll range 10000
    float T = 0;
    qint32 speedValue = 1;
    bool up = true;
    bool tickEnabled = false;
    QString tag;
    // Differs from the "0:00" that FormatTime gives for zero, so an untouched caption can be told
    // from a written one.
    QString caption = QStringLiteral("00:00");

    QList<float> topAssignments;
    QList<float> progressValues;
    int captionRepaints = 0;

    float viewportHeight() const override { return H; }
    float documentHeight() const override { return D; }
    float documentTop() const override { return T; }
    void setDocumentTop(float top) override
    {
        T = top;
        topAssignments.append(top);
    }
    qint32 speed() const override { return speedValue; }
    bool directionUp() const override { return up; }
    void setTickEnabled(bool enabled) override { tickEnabled = enabled; }
    void setProgress(float percent) override { progressValues.append(percent); }
    QString timeLeftTag() const override { return tag; }
    void setTimeLeftTag(const QString &value) override { tag = value; }
    void setTimeLeftCaption(const QString &value) override
    {
        caption = value;
        // Counts every assignment, even one that repeats the same text.
        ++captionRepaints;
    }
};

class FakeClock : public tellora::MillisecondClock {
public:
    // Time moves only when a test writes this field.
    quint32 ms = 0;
    quint32 now() const override { return ms; }
};
