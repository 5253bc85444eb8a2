#pragma once

#include "display/mirrormode.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QPainter;
class QRegion;
class QTextDocument;

namespace tellora {

class RichTextBox;

// Paints a rich text box's own document: the QTextDocument the box holds, laid out by the
// box at the box's width (the box owns the layout; nothing is copied or laid out again).
// The document is drawn once into images of fixed-height bands ("tiles") and frames then
// only place images, so large fonts, whose glyphs Qt draws from outlines every time,
// cost one drawing per tile. A tile is drawn again only when the text, its formats or
// colours, the font or the width change.
//
// Several renderers may paint one box (the operator's surface, a talent output at another
// scale or flip); each keeps tiles for its own scale and mirror.
class ScriptRenderer : public QObject {
    Q_OBJECT

public:
    explicit ScriptRenderer(const RichTextBox &box, QObject *parent = nullptr);

    // Paints the box into `area` (device pixels in the painter's coordinates; the painter
    // must not be scaled or rotated). `box` is the box's rectangle relative to area's
    // top-left before any flip, in device pixels (its top is the shown scroll position,
    // whole device pixels); `scale` is device pixels per logical pixel of the document
    // (the device pixel ratio, times any zoom). `mirror` flips the whole area, the box
    // within it included. Only the box's rectangle is painted (its background and text),
    // and of it only what lies in `dirty` (painter coordinates, as flipped) when given: a
    // frame that scrolled the pixels shown paints the rows that came into view.
    void paint(QPainter &painter, const QRect &area, const QRect &box, qreal scale, MirrorMode mirror,
               const QRect &dirty = QRect());

    // Over a paint() of `box`, the box's image one device pixel lower blended in at
    // `fraction` (0 to 1): what a linear filter gives between the two pixels, so slow speeds
    // move a little every frame. Only the rows where the two images differ are blended, and
    // of them only the columns with ink: where neither shows ink both are the background.
    void paintBetween(QPainter &painter, const QRect &area, const QRect &box, qreal scale, MirrorMode mirror,
                      qreal fraction, const QRect &dirty = QRect());

    // The rows of `area` (painter coordinates, as flipped) where paint() of `box`, followed
    // when `between` by paintBetween(), may show anything but the box's background: rows
    // with ink, rows of tiles not drawn yet, rows outside the box. Elsewhere two such paints
    // show the same pixels, so a frame that moves the script between pixels repaints only
    // these rows of where it was and where it goes.
    QRegion rowsWithInk(const QRect &area, const QRect &box, qreal scale, MirrorMode mirror,
                        bool between) const;

    // Paints `document` (laid out by its owner) instead of the box's own, in the box's
    // colours; null: the box's document again. A talent output with its own wrap uses it.
    void setDocument(const QTextDocument *document);

    // Forgets every tile (the next frame draws them again).
    void invalidate();

    // New tiles drawn per paint, within a time budget: a tile is begun only while the paint's
    // time so far plus what the last tiles cost stays within `ms` (the first new tile of a paint
    // is always drawn, so every paint makes progress). A window shown anew then fills in
    // over a few frames instead of stalling one frame for all its tiles. `Spares`: only the
    // tiles drawn ahead wait (what shows is drawn at once; a jump shows complete); `All`:
    // shown tiles too, their place filled with the background until drawn (complete()
    // tells). ms <= 0: no budget. nowMs: a steady clock in ms, for tests; a real one if empty.
    enum class Budgeted { Spares, All };
    void setBudget(double ms, Budgeted what, std::function<double()> nowMs = {});
    // Whether the last paint showed every tile it covered (false: it showed background
    // where tiles wait for a later paint).
    bool complete() const { return m_complete; }

    int cachedTiles() const { return int(m_tiles.size()); }
    // How many tiles were drawn since the renderer was made (tests see the cache work).
    int tilesDrawn() const { return m_tilesDrawn; }

    static constexpr int kTileHeight = 256; // device pixels
    // New tiles a paint draws, in ms: about half a frame at 60 Hz, so frames keep their
    // pace while an output opens or tiles are drawn ahead.
    static constexpr double kTileBudgetMs = 6;

private:
    struct Key {
        qreal scale = 0;
        int width = 0;
        MirrorMode mirror = MirrorMode::None;
        QRgb base = 0;
        QRgb text = 0;
        const QTextDocument *document = nullptr;
        bool operator==(const Key &) const = default;
    };
    // Columns [left, right) of a row of a tile, before any flip, that differ from the
    // background; left >= right: none.
    struct Ink {
        qint16 left = 0;
        qint16 right = 0;
    };
    struct Tile {
        QImage image; // as flipped
        std::vector<Ink> rows; // kTileHeight rows, before any flip
    };
    void paintTiles(QPainter &painter, const QRect &area, const QRect &box, qreal scale, MirrorMode mirror,
                    const QRect &dirty, qreal fraction);
    const Tile &tile(int index, const Key &key);
    bool hasTile(int index) const { return m_tiles.count(index) != 0; }
    double nowMs() const;
    void watch(const QTextDocument *document);

    const RichTextBox &m_box;
    QPointer<const QTextDocument> m_document;
    bool m_ownDocument = false;
    QPointer<const QTextDocument> m_watched;
    Key m_key;
    std::map<int, Tile> m_tiles;
    int m_tilesDrawn = 0;
    double m_budgetMs = 0;
    Budgeted m_budgeted = Budgeted::Spares;
    std::function<double()> m_nowMs;
    double m_tileMs = 0; // what drawing a new tile may cost, from the last ones
    bool m_complete = true;
};

} // namespace tellora
