#pragma once

#include <QAbstractTextDocumentLayout>
#include <QString>

#include <list>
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
//   with QTextLayout objects of its own.
// Only paragraphs that are drawn, hit or asked about by the text cursor are laid out in
// the document's own per-paragraph layouts (QTextBlock::layout()), at most a bounded
// number at a time.
//
// Memory: a table holds 4 bytes per wrapped line and 16 per paragraph (about 0.15 MiB per
// MB of prose at a usual prompter width); at most kTables tables are kept.
class ScriptLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT

public:
    explicit ScriptLayout(QTextDocument *document);
    ~ScriptLayout() override;

    // True when this layout can show `document` as Qt's own layout would: one flow of
    // paragraphs without tables, frames, lists or embedded objects.
    static bool suits(const QTextDocument &document);

    // While one of these lives, changes to the document change colours only.
    class ColourOnly {
    public:
        explicit ColourOnly(QAbstractTextDocumentLayout *layout);
        ~ColourOnly();
        ColourOnly(const ColourOnly &) = delete;
        ColourOnly &operator=(const ColourOnly &) = delete;

    private:
        ScriptLayout *m_layout;
    };

    // The 0-based line, as wrapped at the current width, that holds document position
    // `position` (clamped to the document).
    int lineForPosition(int position) const;
    int lineCount() const;

    // Paragraphs laid out to make tables since this layout was made (not those laid out
    // for drawing): tests and benchmarks see which changes cost a layout.
    qint64 paragraphsMeasured() const { return m_paragraphsMeasured; }
    int tablesKept() const { return int(m_tables.size()); }

    static constexpr int kTables = 4;
    // Paragraphs kept laid out for drawing and the cursor at any time.
    static constexpr int kDrawnParagraphs = 1024;

    // QAbstractTextDocumentLayout
    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Key {
        quint64 revision = 0;
        qreal width = 0;
        qreal margin = 0;
        qreal indentWidth = 0;
        QString font;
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
    };

    static QSizeF sizeOf(const Table &table);
    Key currentKey() const;
    const Table &table() const;
    void buildTable(Table &table) const;
    void computeTops(Table &table) const;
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
    mutable std::vector<int> m_drawn; // paragraphs laid out in their own layout()
    mutable qint64 m_paragraphsMeasured = 0;
    mutable QSizeF m_lastSize;
};

} // namespace tellora
