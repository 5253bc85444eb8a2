#pragma once

#include <QtGlobal>

namespace tellora {

class MillisecondClock;
class PrompterView;

// Moves the script through the viewport: timed smooth steps while running (one step at
// most every 20 ms, of 3 x speed + 5 twips) and single jumps for keyboard and wheel.
class ScrollEngine {
public:
    ScrollEngine(PrompterView &view, const MillisecondClock &clock);

    // iDir +1 forward, -1 backward; the step is 3 x lVal + 5 twips; bSmooth moves one
    // twip per assignment of the document's top.
    void Scroll(qint16 iDir, qint32 lVal, bool bSmooth);
    // Where that move would put the document's top (twips), and whether the end of the
    // scroll range, which the document's height decides, stops it there or sooner.
    struct Landing {
        double top = 0;
        bool atEnd = false;
    };
    Landing landing(qint16 iDir, qint32 lVal, bool bSmooth) const;
    void StartPrompter();
    void StopPrompter();

    // timTick's Timer event.
    void Tick();

    bool running() const { return m_running; }
    quint32 lastTick() const { return m_lastTick; }

    static constexpr quint32 kStepIntervalMs = 20;
    // A jump of this speed value (the keys End and Home) goes to the end or the start
    // however tall the script is, not only its 3 x value + 5 twips.
    static constexpr qint32 kWholeScript = 10000000;

private:
    double startingTop() const;
    // The move's step (twips), limited to the scroll range; 0 for a static document.
    qint32 stepOf(qint16 iDir, qint32 lVal, bool bSmooth, bool &atEnd) const;
    void moveTo(double top);

    PrompterView &m_view;
    const MillisecondClock &m_clock;
    bool m_running = false;
    quint32 m_lastTick = 0;
    // The document's top as this engine last set it, in twips. The view holds it as a
    // 32-bit float, which past 2^24 twips (about 1.1 million pixels) can no longer change
    // by one twip; the one-twip steps are summed here instead.
    double m_top = 0;
};

} // namespace tellora
