#pragma once

#include "output/outputgeometry.h"
#include "output/outputsettings.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <future>
#include <memory>

class QTextDocument;

namespace tellora {

class FrameClock;
class OutputSource;
class ScriptRenderer;

// The talent output: the script full screen on a screen of its own, drawn from the
// operator's document at the operator's place in it, with its own mirror, reading line,
// margins and text scale. No controls; keys typed here go where the main window's go.
class FrmOutput : public QWidget {
    Q_OBJECT

public:
    explicit FrmOutput(const OutputSource &source);
    ~FrmOutput() override;

    void setLook(const OutputSettings &settings);
    // Full screen on `screen` (moving there when shown elsewhere).
    void showOn(QScreen *screen);
    void setKeyHandler(std::function<void(QKeyEvent *)> handler) { m_keyHandler = std::move(handler); }

    // One frame showing the operator's document top `operatorTop` (the operator's logical
    // pixels, see OutputSource): asks for a repaint when what the output shows changes.
    // Returns the document's top on the output, device pixels, for the frame meter.
    int frame(double operatorTop);
    // One frame showing where the operator's motion is now.
    int frame();

    // The output's own display clock, at its screen's rate; active while the operator's
    // frames follow theirs. Each of its frames shows the operator's motion at its own time.
    FrameClock *frameClock() const { return m_clock; }

    // What the last painted frame showed, for tests.
    struct Shown {
        qint64 frames = 0; // frames painted so far
        qint64 partial = 0; // of them, frames that painted only what came into view
        double operatorTop = 0; // the operator's document top the frame followed
        double anchor = 0; // the script's point on the reading line, in the operator's layout
        double documentTop = 0; // output pixels: the drawn layout's top on the screen
        OutputFrame geometry;
    };
    const Shown &shown() const { return m_shown; }
    // The layout drawn last: the operator's own document or the output's re-wrapped copy.
    const QTextDocument *drawnDocument() const { return m_drawn; }
    const ScriptRenderer &renderer() const { return *m_renderer; }
    // Whether the last paint showed all the text (its first paints show it in parts).
    bool complete() const { return !m_incomplete; }

    // The clock that budget is measured on (ms), for tests.
    void setTileClock(std::function<double()> nowMs);

signals:
    // The window system or the user closed the window (not hide()).
    void closedByUser();
    // A frame of its own clock was shown, at `atMs` (the clock's milliseconds), the
    // document's top at `topPx` device pixels.
    void frameShown(double atMs, int topPx);

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct State {
        QTextDocument *document = nullptr;
        OperatorArea area;
        double top = 0;
        QSize size;
        qreal devicePixelRatio = 1;
        QColor background;
        QColor line;
        bool operator==(const State &) const = default;
    };
    // Where a frame with this state puts the layout's top, in device pixels.
    struct Placement {
        OutputFrame geometry;
        const QTextDocument *layout = nullptr;
        double anchor = 0;
        int topPx = 0;
    };
    void clockFrame();
    State currentState(double operatorTop) const;
    Placement place(const State &state);
    const QTextDocument *layoutFor(const State &state, const OutputFrame &frame);
    double anchorIn(const QTextDocument &layout, const State &state) const;
    void watchScript(QTextDocument *document);
    void prepareBuffer(const QSize &size);
    void finishBuffer();
    QRect bandRect(const OutputFrame &geometry) const; // logical pixels, on the screen as flipped

    const OutputSource &m_source;
    std::unique_ptr<ScriptRenderer> m_renderer;
    OutputSettings m_look;
    FrameClock *m_clock;
    // What the window's pixels show (after the scrolls of the frames since its last paint),
    // and where that puts the layout: placed once per frame, painted from that placement.
    State m_shownState;
    Placement m_placement;
    bool m_placed = false; // a frame placed m_placement since the last paint
    bool m_hasContent = false;
    bool m_stale = true;
    bool m_incomplete = false; // the last whole paint left tiles for later
    Shown m_shown;
    std::function<void(QKeyEvent *)> m_keyHandler;

    // A layout of the script's own at the output's wrap width, only when the text scale
    // or the margins ask for another wrap; rebuilt when the script or that width changes.
    std::unique_ptr<QTextDocument> m_ownLayout;
    QPointer<QTextDocument> m_script;
    double m_ownLayoutWidth = -1;
    bool m_ownLayoutStale = true;
    const QTextDocument *m_drawn = nullptr;
    // The worker writing a new window buffer's pages before its first paint.
    std::future<void> m_bufferWritten;
};

} // namespace tellora
