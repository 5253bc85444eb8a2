#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QString>

#include <list>
#include <memory>
#include <vector>

class QTextDocument;

namespace tellora {

// The layout of the prompter's script: one column of paragraphs (no tables, lists or
// embedded objects: see suits()).
//
// Where lines break and how tall each paragraph is are kept in a small table per width,
// font and text, apart from the QTextLayout objects that draw. So:
// - a change of colours only (inside a ColourOnly scope) lays nothing out: the lines stay
//   where they are and are drawn in the colours the document now holds;
// - a width, font or margin seen before comes back from its table without any layout;
// - a new table is made from copies of the paragraphs on several threads at once, each
//   with QTextLayout objects of its own;
// - for a long script that happens in the background: at once, only the paragraphs at the
//   reading position and at the start are laid out, the others are placed at an estimate
//   of their height, and the exact table replaces that one when the workers are done
//   (completing() and completed() around the switch). Edits and other widths cancel the
//   work that is out of date.
// Only paragraphs that are drawn, hit or asked about by the text cursor are laid out in
// the document's own per-paragraph layouts (QTextBlock::layout()), at most a bounded
// number at a time.
//
// Memory: a table holds 4 bytes per wrapped line and 16 per paragraph (about 0.15 MiB per
// MB of prose at a usual prompter width); at most kTables tables are kept. While a layout
// is made in the background, the workers' copy of the text (2 bytes per character) is
// held besides, and let go when it is done. Their copy of the paragraphs and the formats
// that move glyphs (about 0.6 MiB per MB of prose) serves every width and is kept until
// the text or its formats change: a new width only places the paragraphs again.
class ScriptLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT

public:
    explicit ScriptLayout(QTextDocument *document);
    ~ScriptLayout() override;

    // The document's layout when it is this one, else null.
    static ScriptLayout *of(const QTextDocument &document);

    // True when this layout can show `document` as Qt's own layout would: one flow of
    // paragraphs without tables, frames, lists or embedded objects.
    static bool suits(const QTextDocument &document);

    // While one of these lives, changes to the document change colours only.
    class ColourOnly {
    public:
        explicit ColourOnly(const QTextDocument &document);
        ~ColourOnly();
        ColourOnly(const ColourOnly &) = delete;
        ColourOnly &operator=(const ColourOnly &) = delete;

    private:
        ScriptLayout *m_layout;
    };

    // Where the reader is (a document position) and how far (pixels) either side of it
    // is laid out first when a long script needs a new layout.
    void setReadingPosition(int position, qreal reach);

    // From how many characters a new layout is made in the background (tests lower it).
    void setBackgroundFrom(int characters) { m_backgroundFrom = characters; }

    // True unless the layout at the current width and font is still being made.
    bool complete() const;
    // Waits for the layout being made and puts it in place (with the signals).
    void finish() const;
    // True when the paragraphs from height `top` to `bottom` (the document's pixels) are
    // where the complete layout puts them relative to each other, their lines as it
    // breaks them: it is complete, or they are among those laid out first. Never waits.
    bool exactBetween(qreal top, qreal bottom) const;

    // The 0-based line, as wrapped at the current width, that holds document position
    // `position` (clamped to the document). Exact: waits for a layout being made.
    int lineForPosition(int position) const;
    int lineCount() const;
    // The same as far as known now: estimated outside what is already laid out until the
    // layout is complete().
    int lineForPositionSoFar(int position) const;

    // Paragraphs laid out to make tables since this layout was made (not those laid out
    // for drawing): tests and benchmarks see which changes cost a layout.
    qint64 paragraphsMeasured() const { return m_paragraphsMeasured; }
    int tablesKept() const { return int(m_tables.size()); }

    static constexpr int kTables = 4;
    // From this many characters, a new layout is made in the background.
    static constexpr int kBackgroundFrom = 128 * 1024;
    // Paragraphs kept laid out for drawing and the cursor at any time.
    static constexpr int kDrawnParagraphs = 1024;

    // QAbstractTextDocumentLayout
    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

signals:
    // Around the switch from the estimated layout to the exact one: before it, positions
    // still read the estimate (so a view can note the character at its reading line);
    // after it, everything is exact.
    void completing();
    void completed();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Key {
        quint64 revision = 0;
        qreal width = 0;
        qreal margin = 0;
        qreal indentWidth = 0;
        QFont font; // compared as a font: its text key is built anew on every call
        int wrapMode = 0;
        bool operator==(const Key &) const = default;
    };
    // Line breaks and heights of every paragraph at one key.
    struct Table {
        Key key;
        std::vector<qint32> firstLine; // per paragraph, and the total at the end
        std::vector<qint32> lineStart; // offset of each line in its paragraph
        std::vector<float> height; // per paragraph, its margins included
        std::vector<double> top; // per paragraph, and the document's height at the end
        qreal widest = 0; // the widest line, for unwrapped text
        std::vector<bool> known; // an estimate's paragraphs that are laid out (empty: all)
    };

    struct Copy;
    struct Build;

    static QSizeF sizeOf(const Table &table);
    Key currentKey() const;
    const Table &table() const;
    const Table &exactTable() const;
    int lineIn(const Table &table, int position) const;
    std::shared_ptr<const Copy> textCopy() const;
    std::unique_ptr<Build> newBuild(const Key &key) const;
    void buildTable(Table &table) const;
    static void assemble(Table &table, const Build &build);
    bool startBuild(const Key &key) const;
    void cancelBuild() const;
    void buildDone(quint64 generation) const;
    void install(Table &&table) const;
    int paragraphAt(qreal y) const;
    QTextLayout *laidOut(const QTextBlock &block) const;
    void forgetDrawn() const;
    void onContentsChange(int from, int removed, int added);

    quint64 m_revision = 1;
    int m_colourScope = 0;
    bool m_contentChanged = false;
    bool m_colourChanged = false;
    int m_colourFrom = 0;
    int m_colourTo = 0;
    mutable std::list<Table> m_tables; // most recently used first
    // The workers' copy of the paragraphs, kept for every width until the text changes.
    mutable std::shared_ptr<const Copy> m_copy;
    // The layout being made in the background and the estimate shown meanwhile.
    mutable std::unique_ptr<Build> m_build;
    mutable std::unique_ptr<Table> m_estimate;
    mutable quint64 m_generation = 0;
    mutable bool m_installing = false;
    int m_readingPosition = 0;
    qreal m_reach = 2000;
    int m_backgroundFrom = kBackgroundFrom;
    mutable std::vector<int> m_drawn; // paragraphs laid out in their own layout()
    mutable qint64 m_paragraphsMeasured = 0;
    mutable QSizeF m_lastSize;
};

} // namespace tellora
