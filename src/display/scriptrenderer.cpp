#include "display/scriptrenderer.h"

#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QRegion>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace tellora {

namespace {
// Tiles kept beyond the visible ones on each side: the next tile is drawn before it shows.
constexpr int kSpareTiles = 1;

// The columns of two rows' ink together (none when neither has any).
template<typename Ink> Ink united(Ink a, Ink b)
{
    if (a.left >= a.right)
        return b;
    if (b.left >= b.right)
        return a;
    return Ink {std::min(a.left, b.left), std::max(a.right, b.right)};
}

// Consecutive rows with ink, gathered into one rectangle as wide as the widest of them.
struct InkRun {
    int top = -1;
    int left = 0;
    int right = 0;
    bool open() const { return top >= 0; }
    void add(int y, int from, int to)
    {
        if (!open()) {
            top = y;
            left = from;
            right = to;
        } else {
            left = std::min(left, from);
            right = std::max(right, to);
        }
    }
};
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

const ScriptRenderer::Tile &ScriptRenderer::tile(int index, const Key &key)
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
    Tile drawn;
    drawn.rows.resize(kTileHeight);
    const QRgb base = key.base | 0xff000000u;
    for (int y = 0; y < kTileHeight; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int left = 0, right = key.width;
        while (left < right && (row[left] | 0xff000000u) == base)
            ++left;
        while (right > left && (row[right - 1] | 0xff000000u) == base)
            --right;
        drawn.rows[y] = Ink {qint16(left), qint16(right)};
    }
    if (key.mirror != MirrorMode::None)
        image = image.mirrored(flipsHorizontally(key.mirror), flipsVertically(key.mirror));
    drawn.image = std::move(image);
    ++m_tilesDrawn;
    // Tiles differ (a line of large text, an empty stretch) and the first ones drawn cost
    // more: the costliest of late is what the next one may cost.
    m_tileMs = std::max(nowMs() - startMs, 0.8 * m_tileMs);
    return m_tiles.emplace(index, std::move(drawn)).first->second;
}

QRegion ScriptRenderer::rowsWithInk(const QRect &area, const QRect &box, qreal scale, MirrorMode mirror,
                                    bool between) const
{
    const QTextDocument *document = m_ownDocument ? m_document.data() : m_box.document();
    if (!document || scale <= 0 || m_key.document != document || m_key.scale != scale
        || m_key.width != box.width() || m_key.mirror != mirror)
        return QRegion(area); // nothing known of the tiles such a paint would draw
    const int tileCount
        = int(std::ceil(document->documentLayout()->documentSize().height() * scale / kTileHeight));
    // The columns of a row of the document's image (box coordinates) that are not background.
    const auto ink = [&](int row) {
        if (row < 0 || row >= tileCount * kTileHeight)
            return Ink {}; // below the text: the background
        const auto found = m_tiles.find(row / kTileHeight);
        if (found == m_tiles.end())
            return Ink {0, qint16(box.width())};
        return found->second.rows[row % kTileHeight];
    };
    const int boxBottom = box.bottom() + (between ? 1 : 0);
    QRegion rows;
    InkRun run; // area coordinates before the flip
    const auto endRun = [&](int y) {
        const int top = flipsVertically(mirror) ? area.height() - y : run.top;
        const int left = flipsHorizontally(mirror) ? area.width() - run.right : run.left;
        rows += QRect(area.x() + left, area.y() + top, run.right - run.left, y - run.top);
        run = {};
    };
    for (int y = 0; y < area.height(); ++y) { // before the flip
        int left = 0, right = 0;
        if (y < box.top() || y > boxBottom) {
            right = area.width(); // outside the box
        } else {
            const int row = y - box.top();
            const Ink span = united(ink(row), between ? ink(row - 1) : Ink {});
            left = box.left() + span.left;
            right = box.left() + span.right;
        }
        if (left < right)
            run.add(y, left, right);
        else if (run.open())
            endRun(y);
    }
    if (run.open())
        endRun(area.height());
    return rows;
}

void ScriptRenderer::paint(QPainter &painter, const QRect &area, const QRect &box, qreal scale,
                           MirrorMode mirror, const QRect &dirty)
{
    paintTiles(painter, area, box, scale, mirror, dirty, 1);
}

void ScriptRenderer::paintBetween(QPainter &painter, const QRect &area, const QRect &box, qreal scale,
                                  MirrorMode mirror, qreal fraction, const QRect &dirty)
{
    if (fraction <= 0)
        return;
    const qreal opacity = painter.opacity();
    painter.setOpacity(opacity * fraction);
    paintTiles(painter, area, box.translated(0, 1), scale, mirror, dirty, fraction);
    painter.setOpacity(opacity);
}

// fraction 1: the box's image; below 1: `box` is one pixel below a box painted already, and
// only what differs from that paint is drawn (at the painter's opacity).
void ScriptRenderer::paintTiles(QPainter &painter, const QRect &area, const QRect &box, qreal scale,
                                MirrorMode mirror, const QRect &dirty, qreal fraction)
{
    const bool between = fraction < 1;
    // A document given and since deleted paints nothing rather than the box's.
    const QTextDocument *document = m_ownDocument ? m_document.data() : m_box.document();
    watch(document);
    if (!between)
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
    // Between pixels, the rows below the text are the background in both images but the
    // last, which lies below the box painted first.
    const QRect below = drawn.intersected(
        between ? QRect(box.left(), box.bottom(), box.width(), 1)
                : QRect(box.left(), box.top() + tileCount * kTileHeight, box.width(), box.height()));
    if (!below.isEmpty())
        painter.fillRect(place(below), palette.color(QPalette::Base));
    const int first = std::max(0, (shown.top() - box.top()) / kTileHeight);
    const int last = std::min(tileCount - 1, (shown.bottom() - box.top()) / kTileHeight);
    // Tiles far from the shown ones go; the next ones on either side are drawn ahead.
    // (Between pixels the box is a pixel off the shown one: that paint decides.)
    for (auto it = m_tiles.begin(); !between && it != m_tiles.end();) {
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
        if (!between && !hasTile(index) && !mayDraw(true)) {
            painter.fillRect(place(visible), palette.color(QPalette::Base));
            m_complete = false;
            continue;
        }
        const Tile &drawnTile = tile(index, key);
        // A part of the tile (relative to the area, before the flip) from the tile's own
        // (possibly flipped) pixels.
        const auto copy = [&](const QRect &part) {
            const QRect r = part.translated(-where.topLeft());
            const QRect local(flipX ? where.width() - r.x() - r.width() : r.x(),
                              flipY ? kTileHeight - r.y() - r.height() : r.y(), r.width(), r.height());
            painter.drawImage(place(part).topLeft(), drawnTile.image, local);
        };
        if (!between) {
            copy(visible);
            continue;
        }
        // Row y of this image lies over row y + 1 of the one painted first: the two differ
        // where either has ink. Runs of such rows are blended, as wide as their ink.
        const auto next = m_tiles.find(index + 1);
        const auto inkAt = [&](int y) {
            if (y < kTileHeight)
                return drawnTile.rows[y];
            if (next == m_tiles.end())
                return index + 1 < tileCount ? Ink {0, qint16(box.width())} : Ink {};
            return next->second.rows[0];
        };
        // Runs are found over the whole tile, whatever part is painted: a pixel blended by a
        // paint of a part then comes out as in a whole paint (the blend's rounding depends on
        // where a span starts).
        const int top = 0, bottom = kTileHeight - 1;
        InkRun run;
        const auto blendRun = [&](int runBottom) {
            const QRect rect(where.left() + run.left, where.top() + run.top, run.right - run.left,
                             runBottom - run.top);
            const QRect part = rect.intersected(visible);
            if (!part.isEmpty())
                copy(part);
            run = {};
        };
        for (int y = top; y <= bottom; ++y) {
            const Ink both = united(inkAt(y), inkAt(y + 1));
            if (both.left < both.right)
                run.add(y, both.left, both.right);
            else if (run.open())
                blendRun(y);
        }
        if (run.open())
            blendRun(bottom + 1);
    }
    if (between)
        return; // the tiles ahead were seen to by the paint of the box itself
    for (int index : {first - kSpareTiles, last + kSpareTiles}) {
        if (index >= 0 && index < tileCount && !hasTile(index) && mayDraw(false))
            tile(index, key);
    }
}

} // namespace tellora
