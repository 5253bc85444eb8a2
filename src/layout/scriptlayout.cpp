#include "layout/scriptlayout.h"

#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <thread>

namespace tellora {

namespace {

// Below this many characters one thread is quicker than starting others.
constexpr qsizetype kParallelFrom = 64 * 1024;
// Threads that lay one table out; the machine's others stay free for the rest.
constexpr int kMostThreads = 4;
// Width of a line when the text does not wrap.
constexpr qreal kUnwrapped = 1.0e7;

// Everything about a paragraph that moves its lines, copied out of the document so other
// threads can lay it out.
struct Paragraph {
    QString text;
    // Ranges of the fragments' formats. Formats that only colour carry no properties here:
    // they still split the text where the colour changes, as the document's own layout
    // does, so both break lines in the same places.
    QList<QTextLayout::FormatRange> formats;
    QTextOption option;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    Qt::Alignment alignment;
    qreal left = 0;
    qreal width = 0;
    qreal textIndent = 0;
    qreal topMargin = 0;
    qreal bottomMargin = 0;
};

bool movesGlyphs(int property)
{
    switch (property) {
    case QTextFormat::ForegroundBrush:
    case QTextFormat::BackgroundBrush:
    case QTextFormat::TextOutline:
    case QTextFormat::TextUnderlineColor:
    case QTextFormat::ObjectIndex:
        return false;
    default:
        return true;
    }
}

// A private copy of the properties that move glyphs: formats share their data between
// copies, and QTextFormat caches its hash in that data without a lock.
QTextCharFormat geometryOf(const QTextCharFormat &format)
{
    QTextCharFormat copy;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (movesGlyphs(it.key()))
            copy.setProperty(it.key(), it.value());
    }
    return copy;
}

bool onlyColours(const QTextCharFormat &format)
{
    const QMap<int, QVariant> properties = format.properties();
    return std::none_of(properties.keyBegin(), properties.keyEnd(), movesGlyphs);
}

Paragraph paragraphOf(const QTextBlock &block, qreal pageWidth, qreal margin, qreal indentWidth,
                      const QTextOption &defaultOption, bool withText)
{
    Paragraph p;
    const QTextBlockFormat format = block.blockFormat();
    if (withText) {
        p.text = block.text();
        const int start = block.position();
        QHash<int, QTextCharFormat> copies;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int index = fragment.charFormatIndex();
            auto found = copies.find(index);
            if (found == copies.end()) {
                const QTextCharFormat charFormat = fragment.charFormat();
                found = copies.insert(index,
                                      onlyColours(charFormat) ? QTextCharFormat() : geometryOf(charFormat));
            }
            p.formats.append({fragment.position() - start, fragment.length(), *found});
        }
    }
    p.option = defaultOption;
    p.option.setTabs(format.tabPositions());
    if (format.nonBreakableLines() || pageWidth < 0)
        p.option.setWrapMode(QTextOption::ManualWrap);
    p.direction = format.layoutDirection() != Qt::LayoutDirectionAuto ? format.layoutDirection()
                                                                      : defaultOption.textDirection();
    p.alignment
        = format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment() : defaultOption.alignment();
    p.left = margin + format.leftMargin() + format.indent() * indentWidth;
    p.width = pageWidth < 0
        ? kUnwrapped
        : pageWidth - 2 * margin - format.leftMargin() - format.rightMargin() - format.indent() * indentWidth;
    p.textIndent = format.textIndent();
    p.topMargin = format.topMargin();
    p.bottomMargin = format.bottomMargin();
    return p;
}

// The one place where lines are broken, for the tables and for drawing alike, so both
// always agree. Returns the paragraph's height without its margins.
template<typename OnLine>
qreal breakLines(QTextLayout &layout, const Paragraph &p, const QString &text, OnLine &&onLine)
{
    QTextOption option = p.option;
    Qt::LayoutDirection direction = p.direction;
    if (direction == Qt::LayoutDirectionAuto)
        direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    option.setTextDirection(direction);
    option.setAlignment(QStyle::visualAlignment(direction, p.alignment));
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const qreal indent = line.lineNumber() == 0 ? p.textIndent : 0;
        line.setLineWidth(std::max<qreal>(0, p.width - indent));
        line.setPosition(QPointF(p.left + indent, p.topMargin + y));
        // Whole pixels per line, as Qt's own document layout advances.
        y += std::ceil(line.ascent() + line.descent() + line.leading());
        onLine(line);
    }
    layout.endLayout();
    return y;
}

struct Measured {
    std::vector<qint32> lineCount;
    std::vector<qint32> lineStart;
    std::vector<float> height;
    qreal widest = 0;
};

void measure(const std::vector<Paragraph> &paragraphs, size_t from, size_t to, const QFont &font,
             Measured &out)
{
    out.lineCount.reserve(to - from);
    out.height.reserve(to - from);
    for (size_t i = from; i < to; ++i) {
        const Paragraph &p = paragraphs[i];
        QTextLayout layout(p.text, font);
        layout.setFormats(p.formats);
        qint32 lines = 0;
        const qreal height = breakLines(layout, p, p.text, [&](const QTextLine &line) {
            out.lineStart.push_back(line.textStart());
            out.widest = std::max(out.widest, line.naturalTextWidth());
            ++lines;
        });
        out.lineCount.push_back(lines);
        out.height.push_back(float(height));
    }
}

ScriptLayout *scriptLayoutOf(QAbstractTextDocumentLayout *layout)
{
    return qobject_cast<ScriptLayout *>(layout);
}

} // namespace

ScriptLayout::ScriptLayout(QTextDocument *document) : QAbstractTextDocumentLayout(document)
{
    // Emitted just before documentChanged, and only when text or formats changed (not
    // for a new page width or default font, which reach documentChanged alone).
    connect(document, &QTextDocument::contentsChange, this, &ScriptLayout::onContentsChange);
}

ScriptLayout::~ScriptLayout() = default;

bool ScriptLayout::suits(const QTextDocument &document)
{
    if (!document.rootFrame()->childFrames().isEmpty())
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList() || block.text().contains(QChar::ObjectReplacementCharacter))
            return false;
    }
    return true;
}

ScriptLayout::ColourOnly::ColourOnly(QAbstractTextDocumentLayout *layout) : m_layout(scriptLayoutOf(layout))
{
    if (m_layout)
        ++m_layout->m_colourScope;
}

ScriptLayout::ColourOnly::~ColourOnly()
{
    if (m_layout)
        --m_layout->m_colourScope;
}

void ScriptLayout::onContentsChange(int from, int, int added)
{
    if (m_colourScope > 0) {
        m_colourFrom = m_colourChanged ? std::min(m_colourFrom, from) : from;
        m_colourTo = m_colourChanged ? std::max(m_colourTo, from + added) : from + added;
        m_colourChanged = true;
    } else {
        m_contentChanged = true;
    }
}

void ScriptLayout::documentChanged(int, int, int)
{
    if (m_contentChanged) {
        // New text or formats that may move glyphs: every table is out of date.
        m_contentChanged = false;
        m_colourChanged = false;
        ++m_revision;
        m_tables.clear();
        forgetDrawn();
        emit update();
        return;
    }
    if (m_colourChanged) {
        // No line moves and nothing is laid out: the paragraphs' own layouts draw the
        // colours the document holds now.
        m_colourChanged = false;
        if (!m_tables.empty() && m_tables.front().key == currentKey()) {
            const QTextDocument *doc = document();
            const Table &t = m_tables.front();
            const size_t first = size_t(std::max(0, doc->findBlock(m_colourFrom).blockNumber()));
            const size_t last
                = size_t(std::max(0, doc->findBlock(std::max(m_colourFrom, m_colourTo - 1)).blockNumber()));
            const double top = t.top[std::min(first, t.top.size() - 1)];
            const double bottom = t.top[std::min(last + 1, t.top.size() - 1)];
            emit update(QRectF(0, top, 1.0e9, bottom - top));
        } else {
            emit update();
        }
        return;
    }
    // A new page width, default font or margin: the table for it is found or made when
    // something needs it.
    emit update();
}

ScriptLayout::Key ScriptLayout::currentKey() const
{
    const QTextDocument *doc = document();
    Key key;
    key.revision = m_revision;
    key.width = doc->pageSize().width();
    key.margin = doc->documentMargin();
    key.indentWidth = doc->indentWidth();
    key.font = doc->defaultFont().key();
    key.wrapMode = int(doc->defaultTextOption().wrapMode()) | int(doc->defaultTextOption().flags()) << 8;
    return key;
}

const ScriptLayout::Table &ScriptLayout::table() const
{
    const Key key = currentKey();
    if (!m_tables.empty() && m_tables.front().key == key)
        return m_tables.front();
    forgetDrawn();
    auto found = std::find_if(m_tables.begin(), m_tables.end(), [&](const Table &t) { return t.key == key; });
    if (found != m_tables.end()) {
        m_tables.splice(m_tables.begin(), m_tables, found);
    } else {
        m_tables.emplace_front();
        m_tables.front().key = key;
        buildTable(m_tables.front());
        while (int(m_tables.size()) > kTables)
            m_tables.pop_back();
    }
    const Table &t = m_tables.front();
    // Every switch, also to a table of the same size: what was drawn is out of date.
    m_lastSize = sizeOf(t);
    emit const_cast<ScriptLayout *>(this)->documentSizeChanged(m_lastSize);
    return t;
}

void ScriptLayout::buildTable(Table &table) const
{
    const QTextDocument *doc = document();
    const qreal pageWidth = doc->pageSize().width();
    const QTextOption option = doc->defaultTextOption();
    std::vector<Paragraph> paragraphs;
    paragraphs.reserve(size_t(doc->blockCount()));
    qsizetype characters = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        paragraphs.push_back(
            paragraphOf(block, pageWidth, table.key.margin, table.key.indentWidth, option, true));
        characters += block.length();
    }
    const size_t count = paragraphs.size();

    // Other threads get fonts of their own made from the same description; if that does
    // not give the same font, this thread does it all.
    QFont threadFont;
    threadFont.fromString(doc->defaultFont().toString());
    int threads = 1;
    if (characters >= kParallelFrom && threadFont == doc->defaultFont())
        threads = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);

    // Chunks of about equal text, in order.
    std::vector<size_t> bounds {0};
    if (threads > 1) {
        const qsizetype share = characters / threads + 1;
        qsizetype sum = 0;
        for (size_t i = 0; i < count; ++i) {
            sum += paragraphs[i].text.size() + 1;
            if (sum >= share * qsizetype(bounds.size()) && int(bounds.size()) < threads)
                bounds.push_back(i + 1);
        }
    }
    bounds.push_back(count);
    const size_t chunks = bounds.size() - 1;
    std::vector<Measured> results(chunks);
    {
        std::vector<std::thread> workers;
        const QString description = doc->defaultFont().toString();
        for (size_t c = 1; c < chunks; ++c) {
            workers.emplace_back([&, c] {
                QFont font;
                font.fromString(description);
                measure(paragraphs, bounds[c], bounds[c + 1], font, results[c]);
            });
        }
        measure(paragraphs, bounds[0], bounds[1], doc->defaultFont(), results[0]);
        for (std::thread &worker : workers)
            worker.join();
    }
    m_paragraphsMeasured += qint64(count);

    table.firstLine.clear();
    table.firstLine.reserve(count + 1);
    table.height.clear();
    table.height.reserve(count);
    size_t lines = 0;
    for (const Measured &m : results)
        lines += m.lineStart.size();
    table.lineStart.clear();
    table.lineStart.reserve(lines);
    qint32 line = 0;
    table.widest = 0;
    for (const Measured &m : results) {
        for (size_t i = 0; i < m.lineCount.size(); ++i) {
            table.firstLine.push_back(line);
            line += m.lineCount[i];
        }
        table.lineStart.insert(table.lineStart.end(), m.lineStart.begin(), m.lineStart.end());
        table.height.insert(table.height.end(), m.height.begin(), m.height.end());
        table.widest = std::max(table.widest, m.widest);
    }
    table.firstLine.push_back(line);
    // Margins between paragraphs collapse to the larger of the two, as in Qt's layout.
    const auto topOf = [&](size_t i) { return float(paragraphs[i].topMargin); };
    const auto bottomOf = [&](size_t i) { return float(paragraphs[i].bottomMargin); };
    table.top.assign(count + 1, 0);
    double y = table.key.margin;
    for (size_t i = 0; i < count; ++i) {
        const double gap = i == 0 ? topOf(i) : std::max(topOf(i), bottomOf(i - 1));
        // The paragraph's box starts where its own top margin starts.
        y += gap - topOf(i);
        table.top[i] = y;
        y += topOf(i) + table.height[i];
        if (i + 1 == count)
            y += bottomOf(i);
    }
    table.top[count] = y;
}

int ScriptLayout::paragraphAt(qreal y) const
{
    const Table &t = table();
    const auto it = std::upper_bound(t.top.begin(), t.top.end() - 1, double(y));
    return std::max(0, int(it - t.top.begin()) - 1);
}

void ScriptLayout::forgetDrawn() const
{
    const QTextDocument *doc = document();
    for (const int number : m_drawn) {
        QTextBlock block = doc->findBlockByNumber(number);
        if (block.isValid())
            block.clearLayout();
    }
    m_drawn.clear();
}

// The paragraph laid out in its own QTextLayout at the current key, placed at its top.
QTextLayout *ScriptLayout::laidOut(const QTextBlock &block) const
{
    const Table &t = table();
    QTextLayout *layout = block.layout();
    const size_t number = size_t(block.blockNumber());
    if (layout->lineCount() > 0 && std::find(m_drawn.begin(), m_drawn.end(), int(number)) != m_drawn.end())
        return layout;
    if (int(m_drawn.size()) >= kDrawnParagraphs)
        forgetDrawn();
    const QTextDocument *doc = document();
    const Paragraph p = paragraphOf(block, doc->pageSize().width(), t.key.margin, t.key.indentWidth,
                                    doc->defaultTextOption(), false);
    breakLines(*layout, p, block.text(), [](const QTextLine &) {});
    layout->setPosition(QPointF(0, number < t.top.size() ? t.top[number] : 0));
    m_drawn.push_back(int(number));
    return layout;
}

QSizeF ScriptLayout::sizeOf(const Table &t)
{
    const qreal width = t.key.width < 0 ? t.widest + 2 * t.key.margin : t.key.width;
    return QSizeF(width, t.top.back() + t.key.margin);
}

// Never lays anything out: QTextEdit asks for the size at the old width before it sets a
// new one. Until the lines at the current key are needed (drawing, a hit, a line number),
// the size is the last one known; documentSizeChanged follows once they are made.
QSizeF ScriptLayout::documentSize() const
{
    const Key key = currentKey();
    const bool made
        = std::any_of(m_tables.begin(), m_tables.end(), [&](const Table &t) { return t.key == key; });
    if (made)
        return sizeOf(table());
    return QSizeF(key.width < 0 ? m_lastSize.width() : key.width, m_lastSize.height());
}

QRectF ScriptLayout::frameBoundingRect(QTextFrame *) const { return QRectF(QPointF(0, 0), documentSize()); }

QRectF ScriptLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    const Table &t = table();
    const size_t number = size_t(block.blockNumber());
    if (number + 1 >= t.top.size())
        return {};
    // The text cursor reads the paragraph's own lines right after asking for its box.
    laidOut(block);
    return QRectF(0, t.top[number], documentSize().width(), t.top[number + 1] - t.top[number]);
}

int ScriptLayout::lineForPosition(int position) const
{
    const Table &t = table();
    const QTextBlock block = document()->findBlock(std::clamp(position, 0, document()->characterCount() - 1));
    if (!block.isValid())
        return 0;
    const size_t number = size_t(block.blockNumber());
    if (number + 1 >= t.firstLine.size())
        return t.firstLine.back();
    const auto first = t.lineStart.begin() + t.firstLine[number];
    const auto last = t.lineStart.begin() + t.firstLine[number + 1];
    const int offset = position - block.position();
    // The last line that starts at or before the character.
    const auto it = std::upper_bound(first, last, offset);
    return t.firstLine[number] + std::max(0, int(it - first) - 1);
}

int ScriptLayout::lineCount() const { return table().firstLine.back(); }

int ScriptLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const QTextDocument *doc = document();
    const Table &t = table();
    if (t.top.size() < 2)
        return -1;
    const int number = paragraphAt(point.y());
    const QTextBlock block = doc->findBlockByNumber(number);
    if (!block.isValid())
        return -1;
    QTextLayout *layout = laidOut(block);
    const QPointF local = point - layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const bool last = i + 1 == layout->lineCount();
        if (local.y() < line.y() + line.height() || last) {
            if (accuracy == Qt::ExactHit
                && (local.y() < line.y() || local.y() >= line.y() + line.height()
                    || !line.naturalTextRect().contains(QPointF(local.x(), line.y()))))
                return -1;
            return block.position() + line.xToCursor(local.x());
        }
    }
    return accuracy == Qt::ExactHit ? -1 : block.position();
}

void ScriptLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QTextDocument *doc = document();
    const Table &t = table();
    if (t.top.size() < 2)
        return;
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, 1.0e9, t.top.back());
    const int first = paragraphAt(clip.top());
    const int last = paragraphAt(clip.bottom());
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    QTextBlock block = doc->findBlockByNumber(first);
    for (int number = first; number <= last && block.isValid(); ++number, block = block.next()) {
        QTextLayout *layout = laidOut(block);
        const int start = block.position();
        const int end = start + block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &selection : context.selections) {
            const int from = std::max(selection.cursor.selectionStart(), start);
            const int to = std::min(selection.cursor.selectionEnd(), end);
            if (from < to)
                selections.append({from - start, to - from, selection.format});
        }
        layout->draw(painter, QPointF(0, 0), selections, clip);
        if (context.cursorPosition >= start && context.cursorPosition < end)
            layout->drawCursor(painter, QPointF(0, 0), context.cursorPosition - start);
    }
    painter->restore();
}

} // namespace tellora
