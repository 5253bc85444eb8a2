#include "output/frmoutput.h"

#include "display/frameclock.h"
#include "display/scriptrenderer.h"
#include "display/shownscroll.h"
#include "output/outputsource.h"
#include "overlay/linegeometry.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace tellora {

namespace {

// The line of `document` that holds character `position`: its top and height in document units.
bool lineAt(const QTextDocument &document, int position, double &top, double &height)
{
    const QTextBlock block = document.findBlock(position);
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    if (layout == nullptr || layout->lineCount() == 0)
        return false;
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return false;
    const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
    top = blockRect.top() + line.y();
    height = line.height();
    return true;
}

int devicePx(double logical, qreal ratio) { return int(std::lround(logical * ratio)); }

} // namespace

FrmOutput::FrmOutput(const OutputSource &source)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_source(source),
      m_renderer(std::make_unique<ScriptRenderer>(source.scriptBox())), m_clock(new FrameClock(this))
{
    setObjectName(QStringLiteral("frmOutput"));
    setWindowTitle(tr("Tellora Talent Output"));
    // Painted edge to edge every frame: no background fill by Qt first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Opening the output must not take the keyboard from the operator's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_clock, &FrameClock::frame, this, &FrmOutput::clockFrame);
    // Opened while the prompter runs, the output's first paint would draw every tile of
    // its screen at once and hold up the operator's frames: its text comes in over the
    // first few frames instead, a few tiles in each.
    m_renderer->setBudget(ScriptRenderer::kTileBudgetMs, ScriptRenderer::Budgeted::All);
}

void FrmOutput::setTileClock(std::function<double()> nowMs)
{
    m_renderer->setBudget(ScriptRenderer::kTileBudgetMs, ScriptRenderer::Budgeted::All, std::move(nowMs));
}

FrmOutput::~FrmOutput() { finishBuffer(); }

void FrmOutput::setLook(const OutputSettings &settings)
{
    if (settings == m_look)
        return;
    m_look = settings;
    m_stale = true;
    update();
}

void FrmOutput::showOn(QScreen *screen)
{
    if (screen == nullptr)
        return;
    if (windowHandle() == nullptr)
        create();
    if (isVisible() && windowHandle()->screen() != screen) {
        // Window managers keep a full-screen window where it is; leave the state to move it.
        setWindowState(Qt::WindowNoState);
    }
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    // Shown already (a move), Qt may paint any moment: no worker in its buffer then.
    if (!isVisible())
        prepareBuffer(screen->geometry().size());
    showFullScreen();
    m_stale = true;
}

// The window's pixel buffer is new memory the first time it has this size, and the first
// write to each of its pages costs a fault: some 10 ms for a 1080p screen, which in the
// first paint would be a long frame for the operator too. A worker writes the background
// into it while the window system shows the window; the first paint waits for the rest.
void FrmOutput::prepareBuffer(const QSize &size)
{
    finishBuffer();
    // Other platforms' buffers come only with the first paint.
    const QString platform = QGuiApplication::platformName();
    QBackingStore *store = backingStore();
    if ((platform != QLatin1String("xcb") && platform != QLatin1String("offscreen")) || store == nullptr
        || store->size() == size)
        return;
    store->resize(size);
    auto *image = dynamic_cast<QImage *>(store->paintDevice());
    if (image == nullptr || image->depth() != 32 || image->isNull())
        return;
    QImage pixel(1, 1, image->format());
    pixel.fill(m_source.scriptBackground());
    const quint32 value = *reinterpret_cast<const quint32 *>(pixel.constBits());
    // Written through constBits(): bits() would detach the image from the buffer.
    auto *bits = const_cast<uchar *>(image->constBits());
    const qsizetype stride = image->bytesPerLine();
    const int width = image->width(), height = image->height();
    try {
        m_bufferWritten = std::async(std::launch::async, [bits, stride, width, height, value] {
            for (int y = 0; y < height; ++y)
                std::fill_n(reinterpret_cast<quint32 *>(bits + y * stride), width, value);
        });
    } catch (const std::system_error &) {
        return; // no thread to spare: the first paint writes the pages itself
    }
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
}

void FrmOutput::finishBuffer()
{
    if (m_bufferWritten.valid())
        m_bufferWritten.get();
}

// Qt paints the widget (and may size its buffer first) on these.
bool FrmOutput::event(QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)
        finishBuffer();
    return QWidget::event(event);
}

// And the window's own: shown, exposed.
bool FrmOutput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest))
        finishBuffer();
    return QWidget::eventFilter(watched, event);
}

FrmOutput::State FrmOutput::currentState(double operatorTop) const
{
    State state;
    state.document = m_source.scriptDocument();
    state.area = m_source.area();
    state.top = operatorTop;
    state.size = size();
    state.devicePixelRatio = devicePixelRatioF();
    state.background = m_source.scriptBackground();
    state.line = m_source.lineColour();
    return state;
}

// The frame's place on the output clock's grid, on the operator's clock: the operator's
// motion there, however late this wake-up came. The operator's frames do the same on
// theirs, so at any moment the two show places at most one frame apart.
void FrmOutput::clockFrame()
{
    const double atMs = m_source.nowMs() - m_clock->lateMs();
    const int topPx = frame(m_source.documentTopAt(atMs));
    // A window the platform counts hidden shows nothing: not a frame for the meter.
    if (windowHandle() == nullptr || windowHandle()->isExposed())
        emit frameShown(m_clock->nowMs(), topPx);
    // The operator's frames have come to rest: so do these (its last position is shown).
    if (!m_source.framesRunning())
        m_clock->setActive(false);
}

int FrmOutput::frame() { return frame(m_source.documentTopAt(m_source.nowMs())); }

// A frame in which only the position changed moves the pixels already shown (the window
// system copies them) and paints just the rows that come into view and the reading line,
// whose translucent band lies over moving text.
int FrmOutput::frame(double operatorTop)
{
    if (!isVisible())
        return 0;
    finishBuffer(); // a frame may scroll the buffer's pixels
    const State state = currentState(operatorTop);
    if (!m_stale && !m_incomplete && m_hasContent && state == m_shownState)
        return m_placement.topPx;
    const Placement placement = place(state);
    State onlyMoved = m_shownState;
    onlyMoved.top = state.top;
    const int dy = placement.topPx - m_placement.topPx;
    // Pixels still waiting for their tiles are not moved: the whole is painted again.
    const bool movesOnly
        = !m_stale && !m_incomplete && m_hasContent && onlyMoved == state && placement.layout == m_drawn;
    m_shownState = state;
    m_placement = placement;
    m_placed = true;
    // The band stays where it is: its place shows moved text now, and the band moved along.
    const QRect band = m_look.readingLine ? bandRect(placement.geometry) : QRect();
    if (!(movesOnly && scrollShown(*this, dy, m_look.mirror, band)))
        update();
    return placement.topPx;
}

QRect FrmOutput::bandRect(const OutputFrame &geometry) const
{
    const QRect line(0, int(std::floor(geometry.lineTop)), width(), int(std::ceil(geometry.lineHeight)) + 2);
    return mirroredRect(line, rect(), m_look.mirror);
}

void FrmOutput::watchScript(QTextDocument *document)
{
    if (m_script == document)
        return;
    if (m_script)
        disconnect(m_script, nullptr, this, nullptr);
    m_script = document;
    m_ownLayoutStale = true;
    if (document == nullptr)
        return;
    // Edits and colours (a marked stretch) show; a layout of the output's own follows them.
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        m_ownLayoutStale = true;
        m_stale = true;
        update();
    });
}

const QTextDocument *FrmOutput::layoutFor(const State &state, const OutputFrame &geometry)
{
    watchScript(state.document);
    if (!geometry.ownLayout || state.document == nullptr) {
        m_ownLayout.reset();
        return state.document;
    }
    if (m_ownLayoutStale || !m_ownLayout) {
        m_ownLayout.reset(state.document->clone());
        m_ownLayoutWidth = -1;
        m_ownLayoutStale = false;
    }
    if (m_ownLayoutWidth != geometry.wrapWidth) {
        m_ownLayout->setTextWidth(geometry.wrapWidth);
        m_ownLayoutWidth = geometry.wrapWidth;
    }
    return m_ownLayout.get();
}

// The operator's point on its reading line, found in the output's own layout: the same
// character's line there, at the same fraction of its height.
double FrmOutput::anchorIn(const QTextDocument &layout, const State &state) const
{
    const double anchor = operatorAnchor(state.area, state.top);
    if (&layout == state.document)
        return anchor;
    const QTextDocument &script = *state.document;
    const double scriptHeight = script.documentLayout()->documentSize().height();
    const double layoutHeight = layout.documentLayout()->documentSize().height();
    // Before the first line and past the last one there is no character to follow.
    if (anchor < 0)
        return anchor;
    if (anchor >= scriptHeight)
        return layoutHeight + (anchor - scriptHeight);
    const int position = script.documentLayout()->hitTest(QPointF(1, anchor), Qt::FuzzyHit);
    double lineTop = 0, lineHeight = 0, otherTop = 0, otherHeight = 0;
    if (position < 0 || !lineAt(script, position, lineTop, lineHeight)
        || !lineAt(layout, position, otherTop, otherHeight))
        return anchor;
    return anchorInOtherLayout(anchor, lineTop, lineHeight, otherTop, otherHeight);
}

FrmOutput::Placement FrmOutput::place(const State &state)
{
    Placement placement;
    const OutputScreen screen {double(state.size.width()), double(state.size.height()),
                               state.devicePixelRatio};
    placement.geometry = outputFrame(state.area, screen, m_look);
    placement.layout = layoutFor(state, placement.geometry);
    if (placement.layout != nullptr) {
        placement.anchor = anchorIn(*placement.layout, state);
        placement.topPx
            = devicePx(outputDocumentTop(placement.geometry, placement.anchor), state.devicePixelRatio);
    }
    return placement;
}

void FrmOutput::paintEvent(QPaintEvent *event)
{
    // A part of the window is painted as the pixels around it show; the whole as the last
    // frame placed it. Painted without a frame since the last paint: exposed, at the last
    // frame's place; shown anew or with a new look or text, where the operator is now.
    const bool whole = !m_hasContent || event->rect() == rect();
    const bool placed = m_placed && !m_stale && m_shownState.size == size()
        && m_shownState.devicePixelRatio == devicePixelRatioF();
    if (whole && !placed) {
        const bool fresh = !m_hasContent || m_stale;
        m_shownState = currentState(fresh ? m_source.documentTopAt(m_source.nowMs()) : m_shownState.top);
        m_placement = place(m_shownState);
    } else if (!whole) {
        ++m_shown.partial;
    }
    m_hasContent = true;
    m_placed = false;
    const State &state = m_shownState;
    const Placement &placement = m_placement;
    const OutputFrame &geometry = placement.geometry;
    const qreal ratio = state.devicePixelRatio;

    QPainter painter(this);
    // Device pixels throughout: the renderer places its images pixel for pixel.
    painter.scale(1 / ratio, 1 / ratio);
    const QRect area(0, 0, devicePx(width(), ratio), devicePx(height(), ratio));
    QRect box;
    if (placement.layout != nullptr) {
        const double height = placement.layout->documentLayout()->documentSize().height() * geometry.scale;
        box = QRect(devicePx(geometry.textLeft, ratio), placement.topPx, devicePx(geometry.textWidth, ratio),
                    int(std::ceil(height * ratio)));
    }
    // Around the text column (the margins, above and below the script) the background.
    const QRect boxShown = mirroredRect(box.intersected(area), area, m_look.mirror);
    for (const QRect &r : QRegion(area).subtracted(QRegion(boxShown)))
        painter.fillRect(r, state.background);
    if (placement.layout != nullptr) {
        m_renderer->setDocument(placement.layout == state.document ? nullptr : placement.layout);
        m_renderer->paint(painter, area, box, geometry.scale * ratio, m_look.mirror);
    }
    // Tiles left for later: the next whole paint shows them; with no frames coming (the
    // prompter stopped), one is asked for here. A tile drawn by a part's paint may lie
    // outside the part, so only a whole paint tells. The paint that completed the text may
    // have been a grab's, not the window's: the window is painted whole once more.
    // A part's paint that left a tile may have left it in the part: those rows would be
    // scrolled along blank, so the next frame paints the whole.
    const bool wasIncomplete = m_incomplete;
    const bool left = placement.layout != nullptr && !m_renderer->complete();
    m_incomplete = whole ? left : (m_incomplete || left);
    if ((m_incomplete && !m_clock->isActive()) || (whole && wasIncomplete && !m_incomplete))
        QTimer::singleShot(0, this, qOverload<>(&QWidget::update));
    if (m_look.readingLine) {
        QColor band = state.line;
        band.setAlpha(kBandAlpha);
        const QRect line(0, devicePx(geometry.lineTop, ratio), area.width(),
                         devicePx(geometry.lineHeight, ratio));
        painter.fillRect(mirroredRect(line, area, m_look.mirror), band);
    }

    m_drawn = placement.layout;
    m_stale = false;
    ++m_shown.frames;
    m_shown.operatorTop = state.top;
    m_shown.anchor = operatorAnchor(state.area, state.top);
    m_shown.documentTop = placement.topPx / ratio;
    m_shown.geometry = geometry;
}

void FrmOutput::hideEvent(QHideEvent *event)
{
    finishBuffer();
    m_clock->setActive(false);
    QWidget::hideEvent(event);
}

void FrmOutput::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closedByUser();
}

void FrmOutput::keyPressEvent(QKeyEvent *event)
{
    if (m_keyHandler)
        m_keyHandler(event);
}

} // namespace tellora
