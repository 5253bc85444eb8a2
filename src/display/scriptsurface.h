#pragma once

#include "display/displaymotion.h"
#include "display/mirrormode.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace tellora {

class FrameClock;
class FrameStatsReporter;
class RichTextBox;
class ScriptRenderer;

// The prompter area as the presenter sees it: the script (rtDoc's own document) and the
// translucent reading-line band, painted together once per display frame, through the
// mirror. A child of picBack covering all of it, above rtDoc; it takes no input, so
// clicks and the wheel reach picBack and, while marking, the marking copy below it.
//
// rtDoc stays the rich text box every other part uses (geometry in twips, selection,
// colours, lines); it no longer paints itself. rtDoc owns the document and its layout
// (its width wraps the text); this surface only reads them.
//
// Motion: each frame shows the engine's position through a DisplayMotion (one step
// behind at most, never ahead; jumps at once). Tell it of every timed step with
// stepTaken(); any other change of rtDoc's top is a jump.
//
// For another window painting the same script (a talent output), per frame:
//   const float top = surface->shownTop();      // twips, what this frame shows
//   renderer.paint(painter, area, boxRectAt(top), scale, mirror);
// with its own ScriptRenderer(rtDoc) (tiles for its own scale and flip), or connect to
// frameShown(top), emitted at every frame of this surface's clock. boxRectAt() gives whole
// device pixels; below a pixel a frame this surface itself also blends the next pixel's
// image in, so slow speeds move every frame.
class ScriptSurface : public QWidget {
    Q_OBJECT

public:
    // picBack: the parent and the area covered; picLine: the reading line's rectangle and
    // colour (twips, in picBack). nowMs: a steady clock in milliseconds for tests; the
    // frame clock's own when empty.
    ScriptSurface(RichTextBox *rtDoc, QWidget *picLine, QWidget *picBack, std::function<double()> nowMs = {});
    ~ScriptSurface() override;

    // The engine took a timed step (its tick moved the top from `fromTop` to `toTop`),
    // due at `atMs` on this surface's clock (the step's mark, not the late wake-up).
    void stepTaken(double atMs, float fromTop, float toTop);
    // The prompter runs: frames follow the display's clock until it stops and settles.
    void setRunning(bool running);
    // Something shown may have changed (a jump, the band, colours, marking): paints the
    // next frame, at once.
    void refresh();

    // The document's top (twips) that the current frame shows.
    float shownTop() const { return m_shownTop; }
    // The motion its frames follow, and its clock (ms): another window's frame at time t
    // shows motion().shownTop(t, top) of a copy.
    const DisplayMotion &motion() const { return m_motion; }
    double now() const;

    MirrorMode mirror() const { return m_mirror; }
    void setMirror(MirrorMode mode);

    // Gliding frames placed between pixels (on by default); off: whole pixels always.
    void setSubPixel(bool on) { m_subPixel = on; }
    static constexpr int kSubPixels = 64;

    // One "frame-stats ..." line a second on stderr, for this surface's name.
    void setFrameStats(const QString &surfaceName);

    FrameClock *frameClock() const { return m_clock; }
    // Paints of only a part (rows a scroll brought into view, the band's), for tests.
    qint64 partialPaints() const { return m_partialPaints; }
    ScriptRenderer *renderer() const { return m_renderer.get(); }

    // rtDoc's rectangle in this widget's device pixels, before the flip, with its top at
    // `top` twips (whole device pixels, as painted).
    QRect boxRectAt(float top) const;

signals:
    // A display frame is due: the engine's tick runs here before the frame is placed.
    void frameDue();
    // The top (twips) this frame shows.
    void frameShown(float shownTop);
    // refresh() was asked for: a jump, the band, colours or marking may show next.
    void refreshed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Everything a frame shows but the script's place: while it stays the same, a frame
    // that only moves the script scrolls the pixels already shown.
    struct Look {
        QRect box; // rtDoc's rectangle, device pixels, its top at 0
        QRect band; // device pixels, before the flip
        QRgb back = 0;
        QRgb bandColour = 0;
        QRgb base = 0;
        QRgb text = 0;
        QSize size;
        qreal devicePixelRatio = 1;
        MirrorMode mirror = MirrorMode::None;
        bool script = true; // rtDoc shows (not the marking copy)
        bool operator==(const Look &) const = default;
    };
    Look currentLook() const;
    QRect bandRect() const;
    std::optional<Look> unchangedLook() const;
    bool scrollTo(double px, const Look &look);
    bool updateInkRows(double px, const Look &look);
    void updateWhole(); // the next paint shows everything at the place as it is then
    void paintPart(QPainter &painter, const QRect &area, const QRect &dirty);
    void onFrame();
    int shownDevicePixel(float top) const;
    double placedDevicePixel(float top) const;
    double framePixel(float top);
    double perFramePx() const;
    double shownPixel(float top) const;
    void paintBand(QPainter &painter, const QRect &area, const QRect &dirty);
    void updateClock();

    RichTextBox *m_rtDoc;
    QWidget *m_picLine;
    std::function<double()> m_nowMs;
    std::unique_ptr<ScriptRenderer> m_renderer;
    FrameClock *m_clock;
    DisplayMotion m_motion;
    std::unique_ptr<FrameStatsReporter> m_stats;
    MirrorMode m_mirror = MirrorMode::None;
    double m_frameAt = 0;
    float m_shownTop = 0;
    double m_paintedPx = 0; // device pixels, to 1/kSubPixels while gliding
    struct FramePixel {
        double at; // the frame's time
        float top; // the place it showed, twips
        double px; // and where it put it, device pixels
    };
    std::optional<FramePixel> m_framePx; // the last frame's
    // What the widget's pixels show: the look of the last whole paint, and whether one is
    // due (nothing shown yet, the place moved without a scroll, or something else changed).
    Look m_shownLook;
    bool m_wholeDue = true;
    qint64 m_partialPaints = 0;
    bool m_subPixel = true;
    bool m_running = false;
};

} // namespace tellora
