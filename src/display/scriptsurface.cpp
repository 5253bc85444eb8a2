#include "display/scriptsurface.h"

#include "core/twips.h"
#include "display/frameclock.h"
#include "display/framestatsreporter.h"
#include "display/scriptrenderer.h"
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
    connect(m_clock, &FrameClock::frame, this, &ScriptSurface::onFrame);
    // Text and colour changes (editing, marking) show without waiting for a frame.
    connect(rtDoc, &QTextEdit::textChanged, this, qOverload<>(&QWidget::update));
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
    update();
    emit refreshed();
}

void ScriptSurface::setMirror(MirrorMode mode)
{
    if (mode == m_mirror)
        return;
    m_mirror = mode;
    update();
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
    const double scale = devicePixelRatioF() / kTwipsPerPixel;
    const double perFrame = std::abs(m_motion.twipsPerMs()) * m_clock->periodMs() * scale;
    if (!m_subPixel || !m_motion.moving(m_frameAt) || perFrame >= 1)
        return shownDevicePixel(top);
    return std::round(double(top) * scale * kSubPixels) / kSubPixels;
}

void ScriptSurface::onFrame()
{
    // The frame's place on the clock's even grid, however late the wake-up came.
    m_frameAt = now() - (m_clock->nowMs() - m_clock->frameTimeMs());
    emit frameDue();
    m_shownTop = m_motion.shownTop(m_frameAt, m_rtDoc->Top());
    const double px = placedDevicePixel(m_shownTop);
    // Compositor frames come only after a frame was committed: every one is painted.
    if (px != m_paintedPx || m_clock->source() == FrameClock::Source::CompositorFrames)
        update();
    if (m_stats)
        m_stats->frame(now(), px, m_running); // the meter times what really happened
    emit frameShown(m_shownTop);
    updateClock();
}

void ScriptSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    // Device pixels throughout: images are placed pixel for pixel, never scaled.
    painter.scale(1 / dpr, 1 / dpr);
    const QRect area(0, 0, int(std::lround(width() * dpr)), int(std::lround(height() * dpr)));
    if (m_rtDoc->Visible()) {
        m_shownTop = m_motion.shownTop(m_frameAt, m_rtDoc->Top());
        m_paintedPx = placedDevicePixel(m_shownTop);
        QRect box = boxRectAt(m_shownTop);
        const double whole = std::floor(m_paintedPx);
        box.moveTop(int(whole));
        const QColor back = toQColor(BackColor(parentWidget()));
        // The box covers the area's width and usually all its height; only the rest is filled.
        const QRect boxShown = mirroredRect(box.intersected(area), area, m_mirror);
        for (const QRect &r : QRegion(area).subtracted(QRegion(boxShown)))
            painter.fillRect(r, back);
        m_renderer->paint(painter, area, box, dpr, m_mirror);
        // Between two pixels: the next pixel's image blended over in proportion, what a
        // linear filter gives, so slow speeds move a little every frame.
        if (const double part = m_paintedPx - whole; part > 0) {
            painter.setOpacity(part);
            m_renderer->paint(painter, area, box.translated(0, 1), dpr, m_mirror);
            painter.setOpacity(1);
        }
    }
    paintBand(painter, area);
}

void ScriptSurface::paintBand(QPainter &painter, const QRect &area)
{
    const QRectF twips = bandRectInBack(TwipsRect(m_picLine));
    const qreal dpr = devicePixelRatioF();
    const auto px = [dpr](qreal twips) { return twipsToPixels(float(twips * dpr)); };
    const QRect band(px(twips.left()), px(twips.top()), std::max(0, px(twips.width())),
                     std::max(0, px(twips.height())));
    // The marking copy is not flipped, so the band over it is not either.
    const MirrorMode mirror = m_rtDoc->Visible() ? m_mirror : MirrorMode::None;
    QColor colour = toQColor(BackColor(m_picLine));
    colour.setAlpha(kBandAlpha);
    // Source-over with alpha 128: the script under the band stays readable through it.
    painter.fillRect(mirroredRect(band, area, mirror), colour);
}

bool ScriptSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace tellora
