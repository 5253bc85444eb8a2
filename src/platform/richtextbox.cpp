#include "platform/richtextbox.h"

#include "core/colourvalue.h"
#include "core/documentmeasure.h"
#include "core/twips.h"
#include "files/readtextfile.h"
#include "layout/layoutchoice.h"
#include "platform/systemcolours.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>

namespace tellora {

// A snapshot taken by TextRTF. While a box shows the snapshot's own document (taken over
// without a copy), `adoptedBy` is set; the box copies the document back into the
// snapshot before it changes it, if the snapshot is still referenced.
struct RichContentData {
    QSharedPointer<QTextDocument> document;
};

namespace {

// Ties a document that came from a snapshot to that snapshot, so whichever box shows it
// (the marking copy shares it) can give the snapshot its own copy before a change.
class SnapshotLink : public QObject {
public:
    SnapshotLink(QTextDocument *document, const QSharedPointer<RichContentData> &data)
        : QObject(document), m_data(data)
    {
        setObjectName(kName);
    }
    // Without Q_OBJECT, findChild cannot tell the type apart: the name does.
    static SnapshotLink *of(const QTextDocument *document)
    {
        return static_cast<SnapshotLink *>(document->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
    }
    static constexpr QLatin1StringView kName {"tellora-snapshot-link"};
    QWeakPointer<RichContentData> m_data;
};

QString fallbackFamily()
{
    static const QString family = [] {
        QFont probe;
        probe.setStyleHint(QFont::SansSerif);
        probe.setFamilies({QStringLiteral("sans-serif")});
        return QFontInfo(probe).family();
    }();
    return family;
}

QString normaliseBreaks(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

} // namespace

RichContent::RichContent() = default;
RichContent::~RichContent() = default;
RichContent::RichContent(const RichContent &) = default;
RichContent &RichContent::operator=(const RichContent &) = default;

bool RichContent::isNull() const { return !m_data || !m_data->document; }

RichTextBox::RichTextBox(Mode mode, QWidget *container) : QTextEdit(container), m_mode(mode)
{
    if (mode == Mode::Editable) {
        setAcceptRichText(false);
    } else {
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setReadOnly(true);
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        // The content offset is ours alone: QTextEdit limits its scroll range to the
        // content and scrolls to the cursor, both of which would move the text.
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RichTextBox::keepVerticalRange);
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RichTextBox::keepHorizontalRange);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RichTextBox::keepVerticalOffset);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &RichTextBox::keepHorizontalOffset);
    }
    if (mode == Mode::Display) {
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if (mode == Mode::SelectOnly) {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    m_backColor = systemColour(5);
    SetFont(m_font);
    adoptDocument(QSharedPointer<QTextDocument>(new QTextDocument));
    applyBackColor();
    watchContainer(container);
}

RichTextBox::~RichTextBox()
{
    // The widget must never outlive the document it shows; give it a private one first.
    setDocument(new QTextDocument(this));
}

void RichTextBox::adoptDocument(const QSharedPointer<QTextDocument> &document)
{
    if (m_doc) {
        disconnect(m_doc.get(), nullptr, this, nullptr);
        disconnect(m_doc->documentLayout(), nullptr, this, nullptr);
    }
    // The old document stays alive until the widget has let go of it.
    const QSharedPointer<QTextDocument> previous = m_doc;
    m_doc = document;
    if (m_mode != Mode::Editable)
        m_doc->setUndoRedoEnabled(false);
    if (m_mode == Mode::Display)
        chooseScriptLayout(*m_doc);
    setDocument(m_doc.get());
    connect(m_doc.get(), &QTextDocument::contentsChange, this, &RichTextBox::markLinesDirty);
    connect(m_doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &RichTextBox::markLinesDirty);
    applyFontToDocument();
    markLinesDirty();
    applyOffset();
}

void RichTextBox::markLinesDirty() { m_lines.markDirty(); }

void RichTextBox::detachSnapshot()
{
    SnapshotLink *link = SnapshotLink::of(m_doc.get());
    if (!link)
        return;
    if (const QSharedPointer<RichContentData> data = link->m_data.toStrongRef())
        data->document.reset(m_doc->clone());
    delete link;
}

// ---- Text and positions -------------------------------------------------------------

QString RichTextBox::Text() const
{
    QString text;
    text.reserve(m_doc->characterCount() + m_doc->blockCount());
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        if (block != m_doc->begin())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    return text;
}

void RichTextBox::SetText(const QString &text)
{
    detachSnapshot();
    // Plain text after a formatted script with tables or lists: a document of its own, so
    // the script's layout can take it.
    if (m_mode == Mode::Display && !hasScriptLayout(*m_doc))
        adoptDocument(QSharedPointer<QTextDocument>(new QTextDocument));
    // Straight into the document: QTextEdit::setPlainText would also reformat every
    // character with the cursor's format, a second pass over the whole script.
    m_doc->setPlainText(normaliseBreaks(text));
    markLinesDirty();
}

void RichTextBox::SetTextInColour(const QString &text, qint32 colour)
{
    detachSnapshot();
    QTextCharFormat format;
    format.setForeground(toQColor(colour));
    replaceTextAfresh(*m_doc, normaliseBreaks(text), format);
    // The cursor typed with goes back to the start, as after SetText.
    setCursorQuietly(QTextCursor(m_doc.get()));
    markLinesDirty();
}

qint32 RichTextBox::TextLength() const
{
    // Each block separator is one document position but two characters (CR LF) of Text().
    return m_doc->characterCount() - 1 + (m_doc->blockCount() - 1);
}

qint32 RichTextBox::clampPosition(qint32 position) const
{
    return std::clamp(position, qint32(0), TextLength());
}

int RichTextBox::documentPosition(qint32 position) const
{
    const qint32 t = clampPosition(position);
    // Block n starts at Text() position block.position() + n; find the last start <= t.
    int lo = 0;
    int hi = m_doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (m_doc->findBlockByNumber(mid).position() + mid <= t)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = m_doc->findBlockByNumber(lo);
    // A position on the LF of a break is the end of its line.
    return block.position() + std::min(t - (block.position() + lo), block.length() - 1);
}

qint32 RichTextBox::textPosition(int documentPosition) const
{
    return documentPosition + m_doc->findBlock(documentPosition).blockNumber();
}

void RichTextBox::setCursorQuietly(const QTextCursor &cursor)
{
    if (m_mode == Mode::Editable) {
        setTextCursor(cursor);
        return;
    }
    // setTextCursor scrolls to the cursor; the scroll bars carry our offset, so hold them.
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    const bool vBlocked = v->blockSignals(true);
    const bool hBlocked = h->blockSignals(true);
    setTextCursor(cursor);
    v->setValue(m_offset.y());
    h->setValue(m_offset.x());
    v->blockSignals(vBlocked);
    h->blockSignals(hBlocked);
}

qint32 RichTextBox::SelStart() const { return textPosition(textCursor().selectionStart()); }

void RichTextBox::SetSelStart(qint32 start)
{
    QTextCursor cursor(m_doc.get());
    cursor.setPosition(documentPosition(start));
    setCursorQuietly(cursor);
}

qint32 RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return textPosition(cursor.selectionEnd()) - textPosition(cursor.selectionStart());
}

void RichTextBox::SetSelLength(qint32 length)
{
    const qint32 start = SelStart();
    // Summed in 64 bits: a length up to the largest qint32 means "to the end".
    const qint64 wanted = qint64(start) + std::max(length, qint32(0));
    const qint32 end = clampPosition(qint32(std::min<qint64>(wanted, TextLength())));
    QTextCursor cursor(m_doc.get());
    cursor.setPosition(documentPosition(start));
    if (end > start)
        cursor.setPosition(documentPosition(end), QTextCursor::KeepAnchor);
    setCursorQuietly(cursor);
}

QString RichTextBox::SelText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return text;
}

void RichTextBox::SetSelColor(qint32 colour)
{
    QTextCharFormat format;
    format.setForeground(toQColor(colour));
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        // Nothing selected: the colour applies to what is typed next.
        mergeCurrentCharFormat(format);
        return;
    }
    detachSnapshot();
    mergeColour(cursor, format);
}

// ---- Formatted content --------------------------------------------------------------

RichContent RichTextBox::TextRTF() const
{
    RichContent content;
    content.m_data = QSharedPointer<RichContentData>::create();
    content.m_data->document.reset(m_doc->clone());
    return content;
}

void RichTextBox::SetTextRTF(const RichContent &content)
{
    if (content.isNull()) {
        SetText(QString());
        return;
    }
    QSharedPointer<QTextDocument> document = content.m_data->document;
    const bool free = !SnapshotLink::of(document.get()) && !document->property("tellora.adopted").toBool();
    if (m_mode == Mode::Editable || !free) {
        // An editable box changes its text without asking us, so it always gets a copy.
        document.reset(document->clone());
    } else {
        new SnapshotLink(document.get(), content.m_data);
        document->setProperty("tellora.adopted", true);
    }
    adoptDocument(document);
}

void RichTextBox::SetFormattedText(const QTextDocument &source)
{
    SetFormattedText(std::unique_ptr<QTextDocument>(source.clone()));
}

void RichTextBox::SetFormattedText(std::unique_ptr<QTextDocument> source)
{
    if (!source)
        return;
    detachSnapshot();
    source->setParent(nullptr);
    adoptDocument(QSharedPointer<QTextDocument>(source.release()));
}

void RichTextBox::TakeContentOf(RichTextBox &other)
{
    if (&other == this)
        return;
    other.detachSnapshot();
    detachSnapshot();
    const QSharedPointer<QTextDocument> document = other.m_doc;
    other.adoptDocument(QSharedPointer<QTextDocument>(new QTextDocument));
    adoptDocument(document);
}

void RichTextBox::ShareDocumentOf(const RichTextBox &other)
{
    m_lender = &other;
    m_font = other.m_font;
    m_qtFont = other.m_qtFont;
    setFont(m_qtFont);
    if (other.m_doc == m_doc)
        return;
    if (m_mode != Mode::Editable && m_wrapWidth != other.m_wrapWidth) {
        // Same width first, so showing the shared document does not re-wrap it.
        m_wrapWidth = other.m_wrapWidth;
        setLineWrapColumnOrWidth(std::max(1, m_wrapWidth));
    }
    adoptDocument(other.m_doc);
}

// ---- Lines --------------------------------------------------------------------------

qint32 RichTextBox::GetLineFromChar(qint32 position) const
{
    return m_lines.lineOf(*m_doc, documentPosition(position));
}

// ---- Files --------------------------------------------------------------------------

QString RichTextBox::LoadFile(const QString &path)
{
    QString text;
    const QString error = ReadTextFile(path, &text);
    if (error.isEmpty())
        SetText(text);
    return error;
}

QString RichTextBox::ReadTextFile(const QString &path, QString *text) { return readTextFile(path, text); }

// ---- Font and colour ----------------------------------------------------------------

BoxFont RichTextBox::Font() const { return m_font; }

void RichTextBox::SetFont(const BoxFont &font)
{
    m_font = font;
    const QString family = QFontDatabase::hasFamily(font.name) ? font.name : fallbackFamily();
    QFont q(family);
    q.setStyleHint(QFont::SansSerif);
    q.setPointSizeF(shownPointSize(font.size, m_sizeLimit));
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikethrough);
    m_qtFont = q;
    // QTextEdit copies its widget font into the document whenever the font changes, so
    // both must agree.
    setFont(q);
    applyFontToDocument();
}

void RichTextBox::SetDisplaySizeLimit(double points)
{
    const bool changes = shownPointSize(m_font.size, points) != shownPointSize(m_font.size, m_sizeLimit);
    m_sizeLimit = points;
    // Only a size beyond the limit is laid out again; an ordinary one stays as it is.
    if (changes)
        SetFont(m_font);
}

void RichTextBox::applyFontToDocument()
{
    if (m_doc && m_doc->defaultFont() != m_qtFont) {
        m_doc->setDefaultFont(m_qtFont);
        markLinesDirty();
    }
}

QFont RichTextBox::qtFont() const { return m_qtFont; }

qint32 RichTextBox::BackColor() const { return m_backColor; }

void RichTextBox::SetBackColor(qint32 colour)
{
    m_backColor = colour;
    applyBackColor();
}

void RichTextBox::applyBackColor()
{
    QPalette p = palette();
    const QColor c = toQColor(m_backColor);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

QString RichTextBox::Tag() const { return m_tag; }

void RichTextBox::SetTag(const QString &tag) { m_tag = tag; }

// ---- Geometry -----------------------------------------------------------------------

float RichTextBox::Left() const { return m_geometrySet ? m_left : pixelsToTwips(x()); }

float RichTextBox::Top() const { return m_geometrySet ? m_top : pixelsToTwips(y()); }

float RichTextBox::Width() const { return m_geometrySet ? m_width : pixelsToTwips(width()); }

float RichTextBox::Height() const { return m_geometrySet ? m_height : pixelsToTwips(height()); }

void RichTextBox::Move(float left, float top, float width, float height)
{
    if (!m_geometrySet) {
        m_geometrySet = true;
        m_visible = m_mode == Mode::Editable ? !isHidden() : m_visible;
    }
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    syncViewport();
}

void RichTextBox::SetLeft(float twips) { Move(twips, Top(), Width(), Height()); }

void RichTextBox::SetTop(float twips) { Move(Left(), twips, Width(), Height()); }

void RichTextBox::SetWidth(float twips) { Move(Left(), Top(), twips, Height()); }

void RichTextBox::SetHeight(float twips) { Move(Left(), Top(), Width(), twips); }

bool RichTextBox::Visible() const { return m_visible; }

void RichTextBox::setPaintedElsewhere(bool elsewhere)
{
    m_paintedElsewhere = elsewhere;
    syncViewport();
}

void RichTextBox::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_mode == Mode::Editable && !m_geometrySet)
        QWidget::setVisible(visible);
    else
        syncViewport();
}

QRect RichTextBox::pixelRect() const
{
    return QRect(twipsToPixels(Left()), twipsToPixels(Top()), std::max(0, twipsToPixels(Width())),
                 std::max(0, twipsToPixels(Height())));
}

void RichTextBox::syncViewport()
{
    const QRect logical = pixelRect();
    if (m_mode == Mode::Editable) {
        if (!m_geometrySet)
            return;
        setGeometry(logical);
        QWidget::setVisible(m_visible);
        return;
    }
    const bool borrowed = m_lender && m_lender->m_doc == m_doc;
    if (logical.width() != m_wrapWidth && !borrowed) {
        m_wrapWidth = logical.width();
        setLineWrapColumnOrWidth(std::max(1, m_wrapWidth));
        markLinesDirty();
    }
    if (m_paintedElsewhere) {
        QWidget::setVisible(false);
        return;
    }
    // Only the part the container shows is a real widget; the rest is an offset into
    // the content, so moving the box scrolls pixels instead of repainting it all.
    const QRect area = m_container ? m_container->rect() : logical;
    const QRect shown = logical.intersected(area);
    if (shown.isEmpty()) {
        if (!isHidden())
            QWidget::setVisible(false);
        return;
    }
    m_offset = shown.topLeft() - logical.topLeft();
    if (geometry() != shown)
        setGeometry(shown);
    applyOffset();
    if (isHidden() == m_visible)
        QWidget::setVisible(m_visible);
}

void RichTextBox::applyOffset()
{
    if (m_mode == Mode::Editable)
        return;
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    if (v->maximum() < m_offset.y())
        v->setMaximum(m_offset.y());
    if (h->maximum() < m_offset.x())
        h->setMaximum(m_offset.x());
    v->setValue(m_offset.y());
    h->setValue(m_offset.x());
}

void RichTextBox::keepVerticalRange(int, int max)
{
    if (max < m_offset.y())
        verticalScrollBar()->setMaximum(m_offset.y());
}

void RichTextBox::keepHorizontalRange(int, int max)
{
    if (max < m_offset.x())
        horizontalScrollBar()->setMaximum(m_offset.x());
}

void RichTextBox::keepVerticalOffset(int value)
{
    if (value != m_offset.y())
        verticalScrollBar()->setValue(m_offset.y());
}

void RichTextBox::keepHorizontalOffset(int value)
{
    if (value != m_offset.x())
        horizontalScrollBar()->setValue(m_offset.x());
}

void RichTextBox::watchContainer(QWidget *container)
{
    if (m_container == container)
        return;
    if (m_container)
        m_container->removeEventFilter(this);
    m_container = container;
    if (m_container)
        m_container->installEventFilter(this);
}

bool RichTextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        syncViewport();
    return QTextEdit::eventFilter(watched, event);
}

bool RichTextBox::event(QEvent *event)
{
    const bool result = QTextEdit::event(event);
    if (event->type() == QEvent::ParentChange) {
        watchContainer(parentWidget());
        syncViewport();
    }
    return result;
}

// Rows of the viewport, [top, bottom), that visible widgets stacked above it cover.
std::vector<std::pair<int, int>> RichTextBox::coveredRows() const
{
    QWidget *port = viewport();
    const QRect area = port->rect();
    std::vector<std::pair<int, int>> rows;
    for (const QWidget *w = port; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        const QObjectList &siblings = parent->children();
        auto it = std::find(siblings.begin(), siblings.end(), w);
        if (it == siblings.end())
            continue;
        for (++it; it != siblings.end(); ++it) {
            const QWidget *sibling = qobject_cast<const QWidget *>(*it);
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            const QRect r = QRect(port->mapFrom(parent, sibling->pos()), sibling->size()) & area;
            if (!r.isEmpty())
                rows.emplace_back(r.top(), r.bottom() + 1);
        }
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto &row : rows) {
        if (!merged.empty() && row.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, row.second);
        else
            merged.push_back(row);
    }
    return merged;
}

void RichTextBox::scrollContentsBy(int dx, int dy)
{
    if (m_mode == Mode::Editable || dx != 0 || dy == 0) {
        QTextEdit::scrollContentsBy(dx, dy);
        return;
    }
    const std::vector<std::pair<int, int>> covered = coveredRows();
    if (covered.empty()) {
        QTextEdit::scrollContentsBy(dx, dy);
        return;
    }
    // Qt copies no pixels when anything lies above the area it scrolls (a translucent
    // band's pixels would travel with the text), and repaints it all instead. So the rows
    // between covering widgets scroll on their own, and only the covered rows repaint.
    QWidget *port = viewport();
    const int width = port->width();
    int top = 0;
    for (const auto &[from, to] : covered) {
        if (from > top)
            port->scroll(0, dy, QRect(0, top, width, from - top));
        port->update(QRect(0, from, width, to - from));
        top = to;
    }
    if (top < port->height())
        port->scroll(0, dy, QRect(0, top, width, port->height() - top));
}

void RichTextBox::wheelEvent(QWheelEvent *event)
{
    // The box never scrolls by itself outside an editor; the container handles the wheel.
    if (m_mode == Mode::Editable)
        QTextEdit::wheelEvent(event);
    else
        event->ignore();
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    // QTextEdit puts a line separator inside the line for Shift+Enter; Text() would hand
    // it on as a character, and a saved script would keep the two lines as one.
    if (m_mode == Mode::Editable && !isReadOnly() && event->matches(QKeySequence::InsertLineSeparator)) {
        QTextCursor cursor = textCursor();
        cursor.insertBlock();
        setTextCursor(cursor);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace tellora
