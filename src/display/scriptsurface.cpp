#include "display/scriptsurface.h"

#include "core/twips.h"
#include "display/frameclock.h"
#include "display/framestatsreporter.h"
#include "display/scriptrenderer.h"
#include "display/shownscroll.h"
#include "overlay/linegeometry.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace tellora {

ScriptSurface::ScriptSurface(RichTextBox *rtDoc, QWidget *picLine, QWidget *picBack,
                             std::function<double()> nowMs)
    : QWidget(picBack), m_rtDoc(rtDoc), m_picLine(picLine), m_nowMs(std::move(nowMs)),
      m_renderer(std::make_unique<ScriptRenderer>(*rtDoc)), m_clock(new FrameClock(this))
{
    setObjectName(QStringLiteral("scriptSurface"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picBack->rect());
    picBack->installEventFilter(this);
    // What shows is drawn at once (a jump shows complete); the tiles drawn ahead of it wait
    // for a paint with time to spare, so a jump's frame does not also draw those.
    m_renderer->setBudget(ScriptRenderer::kTileBudgetMs, ScriptRenderer::Budgeted::Spares);
    connect(m_clock, &FrameClock::frame, this, &ScriptSurface::onFrame);
    // Text and colour changes (editing, marking) show without waiting for a frame.
    connect(rtDoc, &QTextEdit::textChanged, this, &ScriptSurface::updateWhole);
    raise();
    show();
}

ScriptSurface::~ScriptSurface() = default;

double ScriptSurface::now() const { return m_nowMs ? m_nowMs() : m_clock->nowMs(); }

void ScriptSurface::stepTaken(double atMs, float fromTop, float toTop)
{
    m_motion.stepTaken(atMs, fromTop, toTop);
    updateClock();
}

void ScriptSurface::setRunning(bool running)
{
    m_running = running;
    updateClock();
}

void ScriptSurface::updateClock()
{
    const bool active = m_running || m_motion.moving(now());
    if (active == m_clock->isActive())
        return;
    m_clock->setActive(active);
    if (!active)
        refresh(); // the last position, settled
}

void ScriptSurface::refresh()
{
    // The marking copy is raised when it shows; the band must stay above it.
    const QObjectList &siblings = parentWidget()->children();
    if (!siblings.isEmpty() && siblings.constLast() != this)
        raise();
    // While marking, rtDoc is hidden and the copy below shows through around the band.
    const bool opaque = m_rtDoc->Visible();
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    m_frameAt = now();
    updateWhole();
    emit refreshed();
}

void ScriptSurface::setMirror(MirrorMode mode)
{
    if (mode == m_mirror)
        return;
    m_mirror = mode;
    updateWhole();
}

void ScriptSurface::setFrameStats(const QString &surfaceName)
{
    m_stats = std::make_unique<FrameStatsReporter>(surfaceName, [this] { return m_running; });
}

int ScriptSurface::shownDevicePixel(float top) const
{
    return twipsToPixels(float(double(top) * devicePixelRatioF()));
}

QRect ScriptSurface::boxRectAt(float top) const
{
    const double dpr = devicePixelRatioF();
    const auto px = [dpr](float twips) { return twipsToPixels(float(double(twips) * dpr)); };
    return QRect(px(m_rtDoc->Left()), shownDevicePixel(top), std::max(0, px(m_rtDoc->Width())),
                 std::max(0, px(m_rtDoc->Height())));
}

double ScriptSurface::placedDevicePixel(float top) const
{
    // Gliding slower than a pixel a frame, whole pixels would leave frames standing still:
    // placed to 1/64 px (finer cannot be seen, and equal placements repaint nothing).
    // Faster, or settled, on whole pixels: as sharp as the text was drawn, and a frame
    // costs one image copy instead of two.
    if (!m_subPixel || !m_motion.moving(m_frameAt) || perFramePx() >= 1)
        return shownDevicePixel(top);
    return std::round(double(top) * devicePixelRatioF() / kTwipsPerPixel * kSubPixels) / kSubPixels;
}

// How far the glide moves the script in a frame, device pixels.
double ScriptSurface::perFramePx() const
{
    return std::abs(m_motion.twipsPerMs()) * m_clock->periodMs() * devicePixelRatioF() / kTwipsPerPixel;
}

double ScriptSurface::framePixel(float top)
{
    double px = placedDevicePixel(top);
    const double scale = devicePixelRatioF() / kTwipsPerPixel;
    const double perFrame = perFramePx();
    // A glide on whole pixels goes on from the last frame's pixel at an even pace.
    if (m_framePx && m_motion.moving(m_frameAt) && perFrame >= 1 && px == std::floor(px)
        && m_framePx->px == std::floor(m_framePx->px)) {
        px = evenWholePixel(m_framePx->px, double(top) * scale, perFrame, m_motion.twipsPerMs() > 0 ? 1 : -1,
                            double(m_rtDoc->Top()) * scale);
    }
    m_framePx = FramePixel {m_frameAt, top, px};
    return px;
}

double ScriptSurface::shownPixel(float top) const
{
    // A paint for the current frame shows what the frame placed; any other the place itself.
    if (m_framePx && m_framePx->at == m_frameAt && m_framePx->top == top)
        return m_framePx->px;
    return placedDevicePixel(top);
}

void ScriptSurface::onFrame()
{
    // The frame's place on the clock's even grid, however late the wake-up came.
    m_frameAt = now() - m_clock->lateMs();
    emit frameDue();
    m_shownTop = m_motion.shownTop(m_frameAt, m_rtDoc->Top());
    const double px = framePixel(m_shownTop);
    // Compositor frames come only after a frame was committed: every one is painted.
    if (px != m_paintedPx) {
        const std::optional<Look> look = unchangedLook();
        if (!look || (!scrollTo(px, *look) && !updateInkRows(px, *look)))
            updateWhole();
    } else if (m_clock->source() == FrameClock::Source::CompositorFrames) {
        updateWhole();
    }
    if (m_stats)
        m_stats->frame(now(), px, m_running); // the meter times what really happened
    emit frameShown(m_shownTop);
    updateClock();
}

ScriptSurface::Look ScriptSurface::currentLook() const
{
    Look look;
    look.box = boxRectAt(0);
    look.band = bandRect();
    look.back = toQColor(BackColor(parentWidget())).rgb();
    look.bandColour = toQColor(BackColor(m_picLine)).rgb();
    const QPalette palette = m_rtDoc->palette();
    look.base = palette.color(QPalette::Base).rgb();
    look.text = palette.color(QPalette::Text).rgb();
    look.size = size();
    look.devicePixelRatio = devicePixelRatioF();
    look.mirror = m_mirror;
    look.script = m_rtDoc->Visible();
    return look;
}

// The look the pixels shown were painted with, when nothing but the script's place has
// changed since: only then may a frame reuse them.
std::optional<ScriptSurface::Look> ScriptSurface::unchangedLook() const
{
    if (m_wholeDue)
        return std::nullopt;
    Look look = currentLook();
    if (!look.script || !(look == m_shownLook))
        return std::nullopt;
    return look;
}

// Only whole-pixel moves of the script scroll: a frame placed between pixels blends two
// images, which a copy of the last frame's pixels cannot give.
bool ScriptSurface::scrollTo(double px, const Look &look)
{
    const double from = m_paintedPx;
    if (px != std::floor(px) || from != std::floor(from))
        return false;
    if (!scrollShown(*this, int(px - from), m_mirror, mirroredRect(look.band, rect(), m_mirror)))
        return false;
    m_paintedPx = px; // what the moved pixels show; the rows painted next follow it
    return true;
}

// A move between pixels changes only the rows where the script has ink, where it was or
// where it goes (elsewhere both frames show the box's background), and the band's.
bool ScriptSurface::updateInkRows(double px, const Look &look)
{
    if (look.devicePixelRatio != 1)
        return false;
    const QRect area = rect();
    const auto rows = [&](double at) {
        QRect box = look.box;
        box.moveTop(int(std::floor(at)));
        return m_renderer->rowsWithInk(area, box, 1, m_mirror, at != std::floor(at));
    };
    const QRegion changed = rows(m_paintedPx) | rows(px) | mirroredRect(look.band, area, m_mirror);
    m_paintedPx = px; // what the rows painted next show; the others show it already
    update(changed);
    return true;
}

void ScriptSurface::updateWhole()
{
    m_wholeDue = true;
    update();
}

void ScriptSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    // Device pixels throughout: images are placed pixel for pixel, never scaled.
    painter.scale(1 / dpr, 1 / dpr);
    const QRect area(0, 0, int(std::lround(width() * dpr)), int(std::lround(height() * dpr)));
    // A whole paint shows the place as it is now; a part (rows a scroll brought into view,
    // the band's) the place the pixels around it show. Whole: asked for as such, or covering
    // all that shows (a grab, an expose). Not the widget's rectangle: Qt clips the region to
    // the part of the surface its parents show, and a whole paint of a surface they cut
    // short, taken for a part, painted the old place again and the window stood still.
    const bool whole = m_wholeDue || (visibleRegion() - event->region()).isEmpty();
    if (whole) {
        m_shownTop = m_motion.shownTop(m_frameAt, m_rtDoc->Top());
        m_paintedPx = shownPixel(m_shownTop);
        m_shownLook = currentLook();
        m_wholeDue = false;
    }
    // Widget pixels are device pixels only at a ratio of 1 (the only one that scrolls).
    if (whole || dpr != 1) {
        paintPart(painter, area, area);
    } else {
        ++m_partialPaints;
        // Each part clipped to its own rectangle: under the clip of the whole region Qt
        // blends through another path, whose rounding differs from a whole paint's.
        for (const QRect &dirty : event->region()) {
            painter.setClipRect(dirty);
            paintPart(painter, area, dirty);
        }
    }
}

// The script and the band in `dirty` (device pixels, as flipped).
void ScriptSurface::paintPart(QPainter &painter, const QRect &area, const QRect &dirty)
{
    const qreal dpr = devicePixelRatioF();
    if (m_rtDoc->Visible()) {
        QRect box = boxRectAt(m_shownTop);
        const double whole = std::floor(m_paintedPx);
        box.moveTop(int(whole));
        const QColor back = toQColor(BackColor(parentWidget()));
        // The box covers the area's width and usually all its height; only the rest is filled.
        const QRect boxShown = mirroredRect(box.intersected(area), area, m_mirror);
        for (const QRect &r : QRegion(area.intersected(dirty)).subtracted(QRegion(boxShown)))
            painter.fillRect(r, back);
        m_renderer->paint(painter, area, box, dpr, m_mirror, dirty);
        // Between two pixels: the next pixel's image blended over in proportion, what a
        // linear filter gives, so slow speeds move a little every frame.
        m_renderer->paintBetween(painter, area, box, dpr, m_mirror, m_paintedPx - whole, dirty);
    }
    paintBand(painter, area, dirty);
}

QRect ScriptSurface::bandRect() const
{
    const QRectF twips = bandRectInBack(TwipsRect(m_picLine));
    const qreal dpr = devicePixelRatioF();
    const auto px = [dpr](qreal twips) { return twipsToPixels(float(twips * dpr)); };
    return QRect(px(twips.left()), px(twips.top()), std::max(0, px(twips.width())),
                 std::max(0, px(twips.height())));
}

void ScriptSurface::paintBand(QPainter &painter, const QRect &area, const QRect &dirty)
{
    // The marking copy is not flipped, so the band over it is not either.
    const MirrorMode mirror = m_rtDoc->Visible() ? m_mirror : MirrorMode::None;
    const QRect band = mirroredRect(bandRect(), area, mirror);
    QColor colour = toQColor(BackColor(m_picLine));
    colour.setAlpha(kBandAlpha);
    // Source-over with alpha 128: the script under the band stays readable through it.
    // Parts of one paint do not overlap, so no pixel is darkened twice.
    painter.fillRect(band.intersected(dirty), colour);
}

bool ScriptSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_wholeDue = true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tellora
