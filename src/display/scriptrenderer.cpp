#include "display/scriptrenderer.h"

#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace tellora {

namespace {
// Tiles kept beyond the visible ones on each side: the next tile is drawn before it shows.
constexpr int kSpareTiles = 1;
} // namespace

ScriptRenderer::ScriptRenderer(const RichTextBox &box, QObject *parent) : QObject(parent), m_box(box) { }

void ScriptRenderer::invalidate() { m_tiles.clear(); }

void ScriptRenderer::setBudget(double ms, Budgeted what, std::function<double()> nowMs)
{
    m_budgetMs = ms;
    m_budgeted = what;
    m_nowMs = std::move(nowMs);
}

double ScriptRenderer::nowMs() const
{
    if (m_nowMs)
        return m_nowMs();
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(timer.nsecsElapsed()) / 1e6;
}

void ScriptRenderer::setDocument(const QTextDocument *document)
{
    m_document = document;
    m_ownDocument = document != nullptr;
}

void ScriptRenderer::watch(const QTextDocument *document)
{
    if (m_watched == document)
        return;
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = document;
    m_tiles.clear();
    if (!document)
        return;
    // Any change of text or format (a marked stretch turning blue) and any new layout.
    connect(document, &QTextDocument::contentsChange, this, &ScriptRenderer::invalidate);
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ScriptRenderer::invalidate);
    connect(document, &QObject::destroyed, this, &ScriptRenderer::invalidate);
}

const QImage &ScriptRenderer::tile(int index, const Key &key)
{
    auto found = m_tiles.find(index);
    if (found != m_tiles.end())
        return found->second;

    const double startMs = nowMs();
    QImage image(key.width, kTileHeight, QImage::Format_RGB32);
    image.fill(key.base);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(0, -qreal(index) * kTileHeight);
        painter.scale(key.scale, key.scale);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = m_box.palette();
        const qreal top = qreal(index) * kTileHeight / key.scale;
        context.clip = QRectF(0, top, key.width / key.scale, kTileHeight / key.scale);
        painter.setClipRect(context.clip);
        key.document->documentLayout()->draw(&painter, context);
    }
    if (key.mirror != MirrorMode::None)
        image = image.mirrored(flipsHorizontally(key.mirror), flipsVertically(key.mirror));
    ++m_tilesDrawn;
    // Tiles differ (a line of large text, an empty stretch) and the first ones drawn cost
    // more: the costliest of late is what the next one may cost.
    m_tileMs = std::max(nowMs() - startMs, 0.8 * m_tileMs);
    return m_tiles.emplace(index, std::move(image)).first->second;
}

void ScriptRenderer::paint(QPainter &painter, const QRect &area, const QRect &box, qreal scale,
                           MirrorMode mirror, const QRect &dirty)
{
    // A document given and since deleted paints nothing rather than the box's.
    const QTextDocument *document = m_ownDocument ? m_document.data() : m_box.document();
    watch(document);
    m_complete = true;
    const QRect shown = box.intersected(QRect(QPoint(0, 0), area.size()));
    if (!document || shown.isEmpty() || scale <= 0)
        return;

    const bool flipX = flipsHorizontally(mirror);
    const bool flipY = flipsVertically(mirror);
    // A rectangle relative to the area, before the flip, to painter coordinates.
    const auto place = [&](const QRect &r) {
        const int x = flipX ? area.width() - r.x() - r.width() : r.x();
        const int y = flipY ? area.height() - r.y() - r.height() : r.y();
        return QRect(area.x() + x, area.y() + y, r.width(), r.height());
    };

    const QPalette palette = m_box.palette();
    const Key key {scale,
                   box.width(),
                   mirror,
                   palette.color(QPalette::Base).rgb(),
                   palette.color(QPalette::Text).rgb(),
                   document};
    if (!(key == m_key)) {
        m_tiles.clear();
        m_key = key;
    }
    // Tiles cover the laid-out text, whole tiles wide; only the box below them is filled.
    const qreal contentHeight = document->documentLayout()->documentSize().height() * scale;
    const int tileCount = int(std::ceil(contentHeight / kTileHeight));
    // What this paint draws; `shown` still decides which tiles are kept and drawn ahead.
    // (The flip is its own inverse: placing `dirty` relative to the area gives it unflipped.)
    const QRect drawn = dirty.isNull()
        ? shown
        : shown.intersected(place(dirty.translated(-area.topLeft())).translated(-area.topLeft()));
    const QRect below = drawn.intersected(
        QRect(box.left(), box.top() + tileCount * kTileHeight, box.width(), box.height()));
    if (!below.isEmpty())
        painter.fillRect(place(below), palette.color(QPalette::Base));
    const int first = std::max(0, (shown.top() - box.top()) / kTileHeight);
    const int last = std::min(tileCount - 1, (shown.bottom() - box.top()) / kTileHeight);
    // Tiles far from the shown ones go; the next ones on either side are drawn ahead.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it->first < first - kSpareTiles || it->first > last + kSpareTiles)
            it = m_tiles.erase(it);
        else
            ++it;
    }
    const double startMs = m_budgetMs > 0 ? nowMs() : 0;
    const int drawnBefore = m_tilesDrawn;
    const auto mayDraw = [&](bool shownTile) {
        if (m_budgetMs <= 0 || (shownTile && m_budgeted == Budgeted::Spares) || m_tilesDrawn == drawnBefore)
            return true;
        return nowMs() - startMs + m_tileMs <= m_budgetMs;
    };
    for (int index = first; index <= last; ++index) {
        const QRect where(box.left(), box.top() + index * kTileHeight, box.width(), kTileHeight);
        const QRect visible = where.intersected(drawn);
        if (visible.isEmpty())
            continue;
        const QRect target = place(visible);
        if (!hasTile(index) && !mayDraw(true)) {
            painter.fillRect(target, palette.color(QPalette::Base));
            m_complete = false;
            continue;
        }
        const QImage &image = tile(index, key);
        // The part of the tile that shows, in the tile's own (possibly flipped) pixels.
        const QRect r = visible.translated(-where.topLeft());
        const QRect local(flipX ? where.width() - r.x() - r.width() : r.x(),
                          flipY ? kTileHeight - r.y() - r.height() : r.y(), r.width(), r.height());
        painter.drawImage(target.topLeft(), image, local);
    }
    for (int index : {first - kSpareTiles, last + kSpareTiles}) {
        if (index >= 0 && index < tileCount && !hasTile(index) && mayDraw(false))
            tile(index, key);
    }
}

} // namespace tellora
