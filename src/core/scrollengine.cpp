#include "core/scrollengine.h"

#include "core/millisecondclock.h"
#include "core/prompterview.h"
#include "core/readouts.h"
#include "core/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tellora {

namespace {

// 3 x lVal + 5, formed wide so that no caller's value can overflow; callers stay far
// below the 32-bit limit (the largest jump is 10000000 -> 30000005 twips).
qint32 stepFor(qint32 lVal)
{
    const qint64 step = qint64(lVal) * 3 + 5;
    if (step > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (step < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(step);
}

// The one-twip count of a smooth move is 16-bit; smooth moves only ever ask for a
// slider step (at most 53), so saturating just keeps a stray caller harmless.
qint16 smoothCount(qint32 step)
{
    if (step > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (step < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(step);
}

} // namespace

ScrollEngine::ScrollEngine(PrompterView &view, const MillisecondClock &clock) : m_view(view), m_clock(clock)
{
}

// Where the document is: this engine's own sum while nobody else has moved it (the view
// then holds that sum rounded to a float), otherwise what the view says.
double ScrollEngine::startingTop() const
{
    const float shown = m_view.documentTop();
    return float(m_top) == shown ? m_top : double(shown);
}

void ScrollEngine::moveTo(double top)
{
    m_top = top;
    m_view.setDocumentTop(float(top));
}

qint32 ScrollEngine::stepOf(qint16 iDir, qint32 lVal, bool bSmooth, bool &atEnd) const
{
    qint32 step = stepFor(lVal);
    atEnd = false;

    const float viewport = m_view.viewportHeight();
    const float document = m_view.documentHeight();
    if (document == viewport) {
        atEnd = true; // the height keeps it where it is
        return 0;
    }

    const double scrolled = std::fabs(startingTop());
    const qint32 range = roundToInt32(double(document) - double(viewport));
    if (!bSmooth && lVal >= kWholeScript) {
        // To the very end or start: a script can be taller than the largest step.
        if (iDir == 1)
            step = std::max(step, roundToInt32(double(range) - scrolled));
        else if (iDir == -1)
            step = std::max(step, roundToInt32(scrolled));
    }
    if (iDir == -1 && scrolled < double(step))
        step = roundToInt32(scrolled); // ends exactly at the start
    atEnd = iDir == 1 && scrolled + double(step) >= double(range);
    // May give 0, or a negative step when the document lies beyond its range.
    if (iDir == 1 && scrolled + double(step) > double(range))
        step = roundToInt32(double(range) - scrolled);
    return step;
}

ScrollEngine::Landing ScrollEngine::landing(qint16 iDir, qint32 lVal, bool bSmooth) const
{
    Landing landing;
    const qint32 step = stepOf(iDir, lVal, bSmooth, landing.atEnd);
    // A smooth move goes one twip at a time, as many as its 16-bit count allows.
    const double distance = bSmooth ? std::max<double>(0, smoothCount(step)) : double(step);
    landing.top = startingTop() - double(iDir) * distance;
    return landing;
}

void ScrollEngine::Scroll(qint16 iDir, qint32 lVal, bool bSmooth)
{
    bool atEnd = false;
    const qint32 step = stepOf(iDir, lVal, bSmooth, atEnd);
    if (m_view.documentHeight() == m_view.viewportHeight())
        return; // a static document ignores every move and keeps its readouts

    double top = startingTop();
    if (bSmooth) {
        const qint16 count = smoothCount(step);
        for (qint16 i = 0; i < count; ++i) {
            top -= double(iDir);
            moveTo(top);
        }
    } else {
        moveTo(top - double(iDir) * double(step));
    }

    UpdateProgress(m_view, bSmooth);
}

void ScrollEngine::StartPrompter()
{
    m_lastTick = m_clock.now();
    m_running = true;
    m_view.setTickEnabled(true);
}

void ScrollEngine::StopPrompter()
{
    // Stopped before the view hears of it, as a start is running before: what the view
    // tells others then (the place to keep, the indicators) sees the new state.
    m_running = false;
    m_view.setTickEnabled(false);
}

void ScrollEngine::Tick()
{
    const qint16 dir = m_view.directionUp() ? 1 : -1;
    // Unsigned subtraction keeps the throttle right when the counter passes 2^31 or wraps
    // at 2^32 (every 24.9 and 49.7 days of uptime).
    const quint32 elapsed = m_clock.now() - m_lastTick;
    if (elapsed < kStepIntervalMs) {
        UpdateProgress(m_view, true);
        return;
    }
    m_lastTick = m_clock.now();
    Scroll(dir, m_view.speed(), true);
}

} // namespace tellora
