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
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace tellora {

namespace {

// Below this many characters one thread is quicker than starting others.
constexpr qsizetype kParallelFrom = 64 * 1024;
// Threads that lay one table out; the machine's others stay free for the rest.
constexpr int kMostThreads = 4;
// Width of a line when the text does not wrap.
constexpr qreal kUnwrapped = 1.0e7;

// A paragraph's text and the formats that move its glyphs, copied out of the document so
// other threads can lay it out. The same at every width.
struct Paragraph {
    // Where its text lies in the document's raw text (without the paragraph separator).
    qsizetype start = 0;
    qsizetype length = 0;
    // Ranges of the fragments' formats. Formats that only colour carry no properties here:
    // they still split the text where the colour changes, as the document's own layout
    // does, so both break lines in the same places.
    QList<QTextLayout::FormatRange> formats;
    int placement = 0; // which of the distinct block formats it has
};

// Where a paragraph's lines go at one width, font and margin.
struct Placement {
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

// Where a paragraph's lines go, from its block format and the document's defaults.
Placement placementOf(const QTextBlockFormat &format, qreal pageWidth, qreal margin, qreal indentWidth,
                      const QTextOption &defaultOption)
{
    Placement p;
    p.option = defaultOption;
    // A QTextOption with tabs holds them apart: only set when there are some to change.
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    if (!tabs.isEmpty() || !p.option.tabs().isEmpty())
        p.option.setTabs(tabs);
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

// Copies of every paragraph with its text and formats, for other threads. A script has
// few distinct formats: what each character format gives is worked out once, and each
// block format is kept once, to be placed at every width.
class ParagraphCopier {
public:
    Paragraph copy(const QTextBlock &block)
    {
        Paragraph p;
        const int blockFormat = block.blockFormatIndex();
        auto placed = m_placements.find(blockFormat);
        if (placed == m_placements.end()) {
            placed = m_placements.insert(blockFormat, int(blockFormats.size()));
            blockFormats.push_back(block.blockFormat());
        }
        p.placement = *placed;
        p.start = block.position();
        p.length = block.length() - 1;
        const int start = block.position();
        // Formats that move glyphs are copied per paragraph: see geometryOf.
        QHash<int, QTextCharFormat> copies;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int index = fragment.charFormatIndex();
            auto colours = m_onlyColours.find(index);
            if (colours == m_onlyColours.end())
                colours = m_onlyColours.insert(index, onlyColours(fragment.charFormat()));
            QTextCharFormat format;
            if (!*colours) {
                auto found = copies.find(index);
                if (found == copies.end())
                    found = copies.insert(index, geometryOf(fragment.charFormat()));
                format = *found;
            }
            p.formats.append({fragment.position() - start, fragment.length(), format});
        }
        return p;
    }

    std::vector<QTextBlockFormat> blockFormats; // the distinct ones, in order of first use

private:
    QHash<int, int> m_placements; // the document's block format index: ours
    QHash<int, bool> m_onlyColours;
};

// The one place where lines are broken, for the tables and for drawing alike, so both
// always agree. Returns the paragraph's height without its margins.
template<typename OnLine>
qreal breakLines(QTextLayout &layout, const Placement &p, const QString &text, OnLine &&onLine)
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

// Lays paragraphs [from, to) out; stops early once `cancelled` is set.
void measure(const QString &source, const std::vector<Paragraph> &paragraphs,
             const std::vector<Placement> &placements, size_t from, size_t to, const QFont &font,
             Measured &out, const std::atomic<bool> *cancelled = nullptr)
{
    out.lineCount.reserve(to - from);
    out.height.reserve(to - from);
    for (size_t i = from; i < to; ++i) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return;
        const Paragraph &p = paragraphs[i];
        // A view of the shared text, without a copy.
        const QString text = QString::fromRawData(source.constData() + p.start, p.length);
        QTextLayout layout(text, font);
        layout.setFormats(p.formats);
        qint32 lines = 0;
        const qreal height
            = breakLines(layout, placements[size_t(p.placement)], text, [&](const QTextLine &line) {
                  out.lineStart.push_back(line.textStart());
                  out.widest = std::max(out.widest, line.naturalTextWidth());
                  ++lines;
              });
        out.lineCount.push_back(lines);
        out.height.push_back(float(height));
    }
}

// Chunks of about equal text, in order, one per thread.
std::vector<size_t> chunksOf(const std::vector<Paragraph> &paragraphs, qsizetype characters, int threads)
{
    std::vector<size_t> bounds {0};
    if (threads > 1) {
        const qsizetype share = characters / threads + 1;
        qsizetype sum = 0;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            sum += paragraphs[i].length + 1;
            if (sum >= share * qsizetype(bounds.size()) && int(bounds.size()) < threads)
                bounds.push_back(i + 1);
        }
    }
    bounds.push_back(paragraphs.size());
    return bounds;
}

} // namespace

// The workers' copy of the paragraphs and of the formats that move their glyphs: the same
// at every width, so it is kept until the text or its formats change.
struct ScriptLayout::Copy {
    std::vector<Paragraph> paragraphs;
    std::vector<QTextBlockFormat> blockFormats; // placed again at every width
    qsizetype characters = 0;
};

// A layout being made by worker threads from the copy, each chunk of paragraphs on a
// thread of its own.
struct ScriptLayout::Build {
    Key key;
    quint64 generation = 0;
    std::shared_ptr<const Copy> copy;
    QString source; // the document's raw text, only as long as the build
    std::vector<Placement> placements; // per block format of the copy, at the key
    std::vector<size_t> bounds;
    std::vector<Measured> results;
    std::atomic<bool> cancelled {false};
    std::atomic<int> running {0};
    std::vector<std::thread> workers;

    // Chunks of about equal text for `threads` threads.
    void split(int threads)
    {
        bounds = chunksOf(copy->paragraphs, copy->characters, threads);
        results.resize(bounds.size() - 1);
    }
    void measureChunk(size_t chunk, const QFont &font)
    {
        measure(source, copy->paragraphs, placements, bounds[chunk], bounds[chunk + 1], font, results[chunk],
                &cancelled);
    }
    // Chunks [first, last) on worker threads, each with its own font made from `font`'s
    // description; the last worker to end runs `done`, unless the build was cancelled.
    void launch(size_t first, const QFont &font, const std::function<void()> &done)
    {
        const QString description = font.toString();
        running = int(results.size() - first);
        for (size_t c = first; c < results.size(); ++c) {
            workers.emplace_back([this, c, description, done] {
                QFont own;
                own.fromString(description);
                measureChunk(c, own);
                if (running.fetch_sub(1) == 1 && !cancelled && done)
                    done();
            });
        }
    }
    void join()
    {
        for (std::thread &worker : workers) {
            if (worker.joinable())
                worker.join();
        }
    }
    ~Build()
    {
        cancelled = true;
        join();
    }
};

ScriptLayout::ScriptLayout(QTextDocument *document) : QAbstractTextDocumentLayout(document)
{
    // Emitted just before documentChanged, and only when text or formats changed (not
    // for a new page width or default font, which reach documentChanged alone).
    connect(document, &QTextDocument::contentsChange, this, &ScriptLayout::onContentsChange);
}

// The workers read only their copies, but their result would be posted to this object.
ScriptLayout::~ScriptLayout() { cancelBuild(); }

ScriptLayout *ScriptLayout::of(const QTextDocument &document)
{
    return qobject_cast<ScriptLayout *>(document.documentLayout());
}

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

ScriptLayout::ColourOnly::ColourOnly(const QTextDocument &document) : m_layout(of(document))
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
        m_copy.reset();
        cancelBuild();
        forgetDrawn();
        emit update();
        return;
    }
    if (m_colourChanged) {
        // No line moves and nothing is laid out: the paragraphs' own layouts draw the
        // colours the document holds now. The copy for new widths splits its formats
        // where the colours change: it is made again.
        m_colourChanged = false;
        m_copy.reset();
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
    key.font = doc->defaultFont();
    key.wrapMode = int(doc->defaultTextOption().wrapMode()) | int(doc->defaultTextOption().flags()) << 8;
    return key;
}

const ScriptLayout::Table &ScriptLayout::table() const
{
    const Key key = currentKey();
    if (!m_tables.empty() && m_tables.front().key == key)
        return m_tables.front();
    if (m_estimate && m_estimate->key == key)
        return *m_estimate;
    // Another width or font: what is being made for the last one is not wanted now.
    cancelBuild();
    forgetDrawn();
    const Table *current = nullptr;
    auto found = std::find_if(m_tables.begin(), m_tables.end(), [&](const Table &t) { return t.key == key; });
    if (found != m_tables.end()) {
        m_tables.splice(m_tables.begin(), m_tables, found);
        current = &m_tables.front();
    } else if (document()->characterCount() >= m_backgroundFrom && startBuild(key)) {
        current = m_estimate.get();
    } else {
        Table made;
        made.key = key;
        buildTable(made);
        m_tables.push_front(std::move(made));
        while (int(m_tables.size()) > kTables)
            m_tables.pop_back();
        current = &m_tables.front();
    }
    // Every switch, also to a table of the same size: what was drawn is out of date.
    m_lastSize = sizeOf(*current);
    emit const_cast<ScriptLayout *>(this)->documentSizeChanged(m_lastSize);
    // A view may have answered with a new page width, and another table (this one gone
    // with the estimate it was) is current now.
    return table();
}

namespace {

// The margins between paragraphs collapse to the larger of the two, as in Qt's layout.
void placeParagraphs(std::vector<double> &top, const std::vector<float> &height,
                     const std::vector<Paragraph> &paragraphs, const std::vector<Placement> &placements,
                     qreal margin)
{
    const size_t count = paragraphs.size();
    const auto placed
        = [&](size_t i) -> const Placement & { return placements[size_t(paragraphs[i].placement)]; };
    const auto topOf = [&](size_t i) { return float(placed(i).topMargin); };
    const auto bottomOf = [&](size_t i) { return float(placed(i).bottomMargin); };
    top.assign(count + 1, 0);
    double y = margin;
    for (size_t i = 0; i < count; ++i) {
        const double gap = i == 0 ? topOf(i) : std::max(topOf(i), bottomOf(i - 1));
        // The paragraph's box starts where its own top margin starts.
        y += gap - topOf(i);
        top[i] = y;
        y += topOf(i) + height[i];
        if (i + 1 == count)
            y += bottomOf(i);
    }
    top[count] = y;
}

std::vector<Placement> placementsOf(const std::vector<QTextBlockFormat> &formats, const QTextDocument &doc,
                                    qreal margin, qreal indentWidth)
{
    std::vector<Placement> placements;
    placements.reserve(formats.size());
    for (const QTextBlockFormat &format : formats)
        placements.push_back(
            placementOf(format, doc.pageSize().width(), margin, indentWidth, doc.defaultTextOption()));
    return placements;
}

// Fonts made on other threads from the same description; when that does not give the
// same font, the layout is made on this thread only.
bool fontTravels(const QFont &font)
{
    QFont copy;
    copy.fromString(font.toString());
    return copy == font;
}

} // namespace

std::shared_ptr<const ScriptLayout::Copy> ScriptLayout::textCopy() const
{
    if (m_copy)
        return m_copy;
    const QTextDocument &doc = *document();
    auto copy = std::make_shared<Copy>();
    ParagraphCopier copier;
    copy->paragraphs.reserve(size_t(doc.blockCount()));
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        copy->paragraphs.push_back(copier.copy(block));
        copy->characters += block.length();
    }
    copy->blockFormats = std::move(copier.blockFormats);
    m_copy = std::move(copy);
    return m_copy;
}

std::unique_ptr<ScriptLayout::Build> ScriptLayout::newBuild(const Key &key) const
{
    auto build = std::make_unique<Build>();
    build->key = key;
    build->copy = textCopy();
    build->source = document()->toRawText();
    build->placements = placementsOf(build->copy->blockFormats, *document(), key.margin, key.indentWidth);
    return build;
}

// One table from the chunks' results, in order.
void ScriptLayout::assemble(Table &table, const Build &build)
{
    const std::vector<Paragraph> &paragraphs = build.copy->paragraphs;
    const size_t count = paragraphs.size();
    table.firstLine.clear();
    table.firstLine.reserve(count + 1);
    table.height.clear();
    table.height.reserve(count);
    size_t lines = 0;
    for (const Measured &m : build.results)
        lines += m.lineStart.size();
    table.lineStart.clear();
    table.lineStart.reserve(lines);
    qint32 line = 0;
    table.widest = 0;
    for (const Measured &m : build.results) {
        for (size_t i = 0; i < m.lineCount.size(); ++i) {
            table.firstLine.push_back(line);
            line += m.lineCount[i];
        }
        table.lineStart.insert(table.lineStart.end(), m.lineStart.begin(), m.lineStart.end());
        table.height.insert(table.height.end(), m.height.begin(), m.height.end());
        table.widest = std::max(table.widest, m.widest);
    }
    table.firstLine.push_back(line);
    placeParagraphs(table.top, table.height, paragraphs, build.placements, table.key.margin);
}

void ScriptLayout::buildTable(Table &table) const
{
    const QTextDocument *doc = document();
    const std::unique_ptr<Build> build = newBuild(table.key);
    int threads = 1;
    if (build->copy->characters >= kParallelFrom && fontTravels(doc->defaultFont()))
        threads = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
    build->split(threads);
    // The first chunk on this thread, in the document's own font.
    build->launch(1, doc->defaultFont(), {});
    build->measureChunk(0, doc->defaultFont());
    build->join();
    m_paragraphsMeasured += qint64(build->copy->paragraphs.size());
    assemble(table, *build);
}

void ScriptLayout::setReadingPosition(int position, qreal reach)
{
    m_readingPosition = std::max(0, position);
    m_reach = std::max<qreal>(reach, 1);
}

// The paragraphs at the reading position and at the start are laid out here and now, as
// many as fill `m_reach` either side; the others get the height their length suggests
// at the line height and the characters per line found in those. Then workers lay every
// paragraph out. Both places stay where the estimate put them until the exact table
// replaces it, so only the distance between them can change then.
bool ScriptLayout::startBuild(const Key &key) const
{
    const QTextDocument *doc = document();
    if (!fontTravels(doc->defaultFont()))
        return false;
    std::unique_ptr<Build> build = newBuild(key);
    build->generation = ++m_generation;
    const std::vector<Paragraph> &paragraphs = build->copy->paragraphs;
    const size_t count = paragraphs.size();

    struct Known {
        std::vector<qint32> lineStart;
        float height = 0;
    };
    std::vector<int> knownAt(count, -1);
    std::vector<Known> known;
    qreal widest = 0;
    const auto layOut = [&](size_t i) {
        if (knownAt[i] >= 0)
            return known[size_t(knownAt[i])].height;
        Measured m;
        measure(build->source, paragraphs, build->placements, i, i + 1, doc->defaultFont(), m);
        knownAt[i] = int(known.size());
        known.push_back({std::move(m.lineStart), m.height.front()});
        widest = std::max(widest, m.widest);
        return known.back().height;
    };
    const auto layOutDown = [&](size_t from) {
        qreal filled = 0;
        for (size_t i = from; i < count && filled < m_reach; ++i)
            filled += layOut(i);
    };
    const size_t reading = size_t(
        std::max(0, doc->findBlock(std::min(m_readingPosition, doc->characterCount() - 1)).blockNumber()));
    layOutDown(0);
    layOutDown(reading);
    qreal filled = 0;
    for (size_t i = reading; i-- > 0 && filled < m_reach;)
        filled += layOut(i);
    m_paragraphsMeasured += qint64(known.size());

    // Line height and characters per full line (every line but a paragraph's last).
    double height = 0;
    qsizetype lines = 0;
    qsizetype fullLines = 0;
    qsizetype fullCharacters = 0;
    for (size_t i = 0; i < count; ++i) {
        if (knownAt[i] < 0)
            continue;
        const Known &k = known[size_t(knownAt[i])];
        height += k.height;
        lines += qsizetype(k.lineStart.size());
        for (size_t l = 1; l < k.lineStart.size(); ++l) {
            fullCharacters += k.lineStart[l] - k.lineStart[l - 1];
            ++fullLines;
        }
    }
    const double lineHeight = lines > 0 ? height / double(lines) : 0;
    const qint32 perLine = fullLines > 0 ? qint32(std::max<qsizetype>(1, fullCharacters / fullLines)) : 0;

    auto estimate = std::make_unique<Table>();
    estimate->key = key;
    estimate->firstLine.reserve(count + 1);
    estimate->height.reserve(count);
    estimate->known.resize(count);
    qint32 line = 0;
    for (size_t i = 0; i < count; ++i) {
        estimate->firstLine.push_back(line);
        estimate->known[i] = knownAt[i] >= 0;
        if (knownAt[i] >= 0) {
            const Known &k = known[size_t(knownAt[i])];
            estimate->lineStart.insert(estimate->lineStart.end(), k.lineStart.begin(), k.lineStart.end());
            estimate->height.push_back(k.height);
            line += qint32(k.lineStart.size());
            continue;
        }
        const qint32 length = qint32(paragraphs[i].length);
        const qint32 n = perLine > 0 ? std::max<qint32>(1, (length + perLine - 1) / perLine) : 1;
        for (qint32 l = 0; l < n; ++l)
            estimate->lineStart.push_back(l * perLine);
        estimate->height.push_back(float(n * lineHeight));
        line += n;
    }
    estimate->firstLine.push_back(line);
    estimate->widest = widest;
    placeParagraphs(estimate->top, estimate->height, paragraphs, build->placements, key.margin);

    // All of it on the workers, this thread stays free.
    build->split(std::clamp(QThread::idealThreadCount(), 1, kMostThreads));
    auto *self = const_cast<ScriptLayout *>(this);
    const quint64 generation = build->generation;
    build->launch(0, doc->defaultFont(), [self, generation] {
        QMetaObject::invokeMethod(
            self, [self, generation] { self->buildDone(generation); }, Qt::QueuedConnection);
    });
    m_build = std::move(build);
    m_estimate = std::move(estimate);
    return true;
}

void ScriptLayout::cancelBuild() const
{
    m_build.reset(); // stops and joins the workers
    m_estimate.reset();
}

void ScriptLayout::buildDone(quint64 generation) const
{
    if (!m_build || m_build->generation != generation || m_installing)
        return;
    m_build->join();
    Table made;
    made.key = m_build->key;
    assemble(made, *m_build);
    m_paragraphsMeasured += qint64(m_build->copy->paragraphs.size());
    install(std::move(made));
}

void ScriptLayout::install(Table &&made) const
{
    auto *self = const_cast<ScriptLayout *>(this);
    // Made for a width or font that has gone since: kept, but nothing shown changes.
    const bool shown = made.key == currentKey();
    m_installing = true;
    if (shown)
        emit self->completing();
    m_build.reset();
    m_estimate.reset();
    forgetDrawn();
    m_tables.push_front(std::move(made));
    while (int(m_tables.size()) > kTables)
        m_tables.pop_back();
    m_installing = false;
    if (!shown)
        return;
    m_lastSize = sizeOf(m_tables.front());
    emit self->documentSizeChanged(m_lastSize);
    emit self->update();
    emit self->completed();
}

bool ScriptLayout::complete() const { return !(m_estimate && m_estimate->key == currentKey()); }

void ScriptLayout::finish() const
{
    if (m_installing || !m_build)
        return;
    if (m_build->key != currentKey())
        return; // out of date: the next table() cancels it
    m_build->join();
    buildDone(m_build->generation);
}

bool ScriptLayout::exactBetween(qreal top, qreal bottom) const
{
    const Table &t = table();
    if (t.known.empty())
        return true;
    const auto first = t.known.begin() + paragraphAt(std::min(top, bottom));
    const auto last = t.known.begin() + paragraphAt(std::max(top, bottom)) + 1;
    return std::find(first, last, false) == last;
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
    const Placement p = placementOf(block.blockFormat(), doc->pageSize().width(), t.key.margin,
                                    t.key.indentWidth, doc->defaultTextOption());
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
    const bool made = (m_estimate && m_estimate->key == key)
        || std::any_of(m_tables.begin(), m_tables.end(), [&](const Table &t) { return t.key == key; });
    if (made)
        return sizeOf(table());
    return QSizeF(key.width < 0 ? m_lastSize.width() : key.width, m_lastSize.height());
}

QRectF ScriptLayout::frameBoundingRect(QTextFrame *) const { return QRectF(QPointF(0, 0), documentSize()); }

QRectF ScriptLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    const size_t number = size_t(block.blockNumber());
    if (number + 1 >= table().top.size())
        return {};
    // The text cursor reads the paragraph's own lines right after asking for its box.
    laidOut(block);
    const Table &t = table();
    if (number + 1 >= t.top.size())
        return {};
    return QRectF(0, t.top[number], sizeOf(t).width(), t.top[number + 1] - t.top[number]);
}

int ScriptLayout::lineIn(const Table &t, int position) const
{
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

const ScriptLayout::Table &ScriptLayout::exactTable() const
{
    table();
    finish();
    return table();
}

int ScriptLayout::lineForPosition(int position) const { return lineIn(exactTable(), position); }

int ScriptLayout::lineForPositionSoFar(int position) const { return lineIn(table(), position); }

int ScriptLayout::lineCount() const { return exactTable().firstLine.back(); }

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
