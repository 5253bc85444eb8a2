/*
 * Converts between a QTextDocument and the paragraphs and runs of a FormattedText, and recolours a
 * document in place. For formattedTextOf, DocumentWalker follows the frame tree in reading order,
 * flattens tables, lists and line breaks into paragraphs and records sizes in points, which
 * assignSizeSteps then handles for the text as a whole. In the other direction,
 * buildScriptDocument writes only properties that differ from plain text and marks real colours
 * with kOwnColourProperty. The recolouring functions rely on that mark to tell a text's own colour
 * from the script's.
 */
#include "formats/scriptdocument.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace tellora {

namespace {

Qt::Alignment qtAlignment(ParagraphAlignment alignment)
{
    switch (alignment) {
    case ParagraphAlignment::Centre:
        return Qt::AlignHCenter;
    case ParagraphAlignment::Right:
        return Qt::AlignRight;
    case ParagraphAlignment::Justify:
        return Qt::AlignJustify;
    case ParagraphAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

ParagraphAlignment ourAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return ParagraphAlignment::Centre;
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return ParagraphAlignment::Right;
    if (alignment & Qt::AlignJustify)
        return ParagraphAlignment::Justify;
    return ParagraphAlignment::Left;
}

// Sets a property only where the run differs from plain text. A plain run thus gives an empty
// format, which hasOwnFormatting depends on to see it as unformatted.
QTextCharFormat charFormat(const TextRun &run)
{
    QTextCharFormat format;
    if (run.bold)
        format.setFontWeight(QFont::Bold);
    if (run.italic)
        format.setFontItalic(true);
    if (run.underline)
        format.setFontUnderline(true);
    if (run.strike)
        format.setFontStrikeOut(true);
    // A grey such as 0x404040 gets neither a foreground nor the mark, so giveScriptColour later
    // paints it like unmarked text.
    if (run.colour && keepsOwnColour(*run.colour)) {
        format.setForeground(QColor::fromRgb(QRgb(*run.colour)));
        format.setProperty(kOwnColourProperty, true);
    }
    if (run.sizeStep != 0)
        format.setProperty(QTextFormat::FontSizeAdjustment, run.sizeStep);
    return format;
}

QString listLabel(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return {};
    const QTextListFormat format = list->format();
    // Indent 1 gives no tab and indent 3 gives two. The clamp turns 0 or less into an empty string
    // and stops at 16 tabs.
    const QString indent(std::clamp(format.indent() - 1, 0, 16), u'\t');
    switch (format.style()) {
    case QTextListFormat::ListDisc:
        return indent + QStringLiteral("\u2022 ");
    case QTextListFormat::ListCircle:
        return indent + QStringLiteral("\u25E6 ");
    case QTextListFormat::ListSquare:
        return indent + QStringLiteral("\u25AA ");
    default:
        break;
    }
    const QString number = list->itemText(block).trimmed();
    return number.isEmpty() ? indent : indent + number + u' ';
}

// Appends to the FormattedText passed along, which is either the final result or one cell's
// content. m_afterFrame carries over between calls, so each document needs a new walker.
class DocumentWalker {
public:
    DocumentWalker(SizeHandling sizes, double basePoints) : m_sizes(sizes), m_base(basePoints) { }

    void frame(const QTextFrame *frame, FormattedText &out)
    {
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame *child = it.currentFrame()) {
                if (const auto *table = qobject_cast<const QTextTable *>(child))
                    this->table(table, out);
                else
                    this->frame(child, out);
                m_afterFrame = true;
                continue;
            }
            // A frame is always followed by a block, empty unless the source had one.
            const QTextBlock current = it.currentBlock();
            // length() counts the block's separator, so 1 means no text. Only the first block
            // after a frame can be dropped; a second empty one is kept as a blank line.
            const bool filler = m_afterFrame && current.length() <= 1;
            m_afterFrame = false;
            if (!filler)
                block(current, out);
        }
    }

private:
    // Adds at least one paragraph, so an empty block still gives an empty line. For a list item
    // holding "a", a line break and "b", the label goes before "a", and "b" follows as an
    // unlabelled paragraph with the same alignment.
    void block(const QTextBlock &block, FormattedText &out)
    {
        TextParagraph paragraph;
        paragraph.alignment = ourAlignment(block.blockFormat().alignment());
        const QString label = listLabel(block);
        bool labelled = label.isEmpty();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat())
                continue;
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            // A line break inside a paragraph starts another: the box counts lines by
            // paragraphs.
            const QStringList lines = text.split(QChar::LineSeparator);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) {
                    out.paragraphs.push_back(std::move(paragraph));
                    paragraph = {};
                    paragraph.alignment = out.paragraphs.back().alignment;
                }
                TextRun run = this->run(format, lines[i]);
                // The label copies the format of the first text it precedes, so a bold item gets a
                // bold number.
                if (!labelled) {
                    TextRun labelRun = run;
                    labelRun.text = label;
                    appendRun(paragraph, labelRun);
                    labelled = true;
                }
                appendRun(paragraph, std::move(run));
            }
        }
        // An item with no text, or with images only, has not placed its label in the loop, so the
        // block's own character format serves for it.
        if (!labelled)
            appendRun(paragraph, run(block.charFormat(), label));
        out.paragraphs.push_back(std::move(paragraph));
    }

    TextRun run(const QTextCharFormat &format, const QString &text) const
    {
        TextRun run;
        run.text = text;
        run.bold = format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold;
        run.italic = format.fontItalic();
        run.underline = format.fontUnderline();
        run.strike = format.fontStrikeOut();
        const QBrush foreground = format.foreground();
        if (format.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush)
            run.colour = foreground.color().rgb() & 0xFFFFFF;
        // An explicit point size wins over a pixel size, and either replaces the document's base.
        // A 16-pixel span gives 16 * 0.75 = 12 points before any adjustment multiplies it. With
        // Drop, points keeps its default.
        if (m_sizes == SizeHandling::Keep && m_base > 0) {
            // HTML gives a span both the size it inherits and its adjustment ("x-large").
            double points = m_base;
            if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
                points = format.fontPointSize();
            else if (format.hasProperty(QTextFormat::FontPixelSize)
                     && format.intProperty(QTextFormat::FontPixelSize) > 0)
                points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
            if (format.hasProperty(QTextFormat::FontSizeAdjustment))
                points *= sizeStepRatio(format.intProperty(QTextFormat::FontSizeAdjustment));
            run.points = points;
        }
        return run;
    }

    // Turns each row into one paragraph. A cell's blocks and inner tables are first collected in
    // content, since they may be several paragraphs, and appendCell then adds them to the row's
    // line.
    void table(const QTextTable *table, FormattedText &out)
    {
        for (int row = 0; row < table->rows(); ++row) {
            TextParagraph line;
            for (int column = 0; column < table->columns(); ++column) {
                // For a position covered by a merged cell, cellAt returns that cell with the row
                // and column where it starts, so the comparison fails everywhere but at its
                // origin.
                const QTextTableCell cell = table->cellAt(row, column);
                // A merged cell is met once, at its first row and column.
                if (cell.row() != row || cell.column() != column)
                    continue;
                FormattedText content;
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                    if (const QTextFrame *child = it.currentFrame()) {
                        if (const auto *inner = qobject_cast<const QTextTable *>(child))
                            this->table(inner, content);
                        else
                            frame(child, content);
                    } else {
                        block(it.currentBlock(), content);
                    }
                }
                appendCell(line, std::move(content), column == 0);
            }
            out.paragraphs.push_back(std::move(line));
        }
    }

    SizeHandling m_sizes;
    double m_base;
    bool m_afterFrame = false;
};

} // namespace

// Measures colour by the spread between the strongest and weakest channel. 0x303840 has channels
// 48, 56 and 64, a spread of 16, and counts as grey; 0x800000 has a spread of 128 and is kept, as
// is a spread of exactly 24.
bool keepsOwnColour(quint32 rgb)
{
    const int red = int((rgb >> 16) & 0xFF), green = int((rgb >> 8) & 0xFF), blue = int(rgb & 0xFF);
    return std::max({red, green, blue}) - std::min({red, green, blue}) >= 24;
}

// Undo is off while the text goes in, so undoing cannot take the initial text away, and is on
// again when the document is returned.
std::unique_ptr<QTextDocument> buildScriptDocument(const FormattedText &text)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    bool first = true;
    for (const TextParagraph &paragraph : text.paragraphs) {
        QTextBlockFormat block;
        if (paragraph.alignment != ParagraphAlignment::Left)
            block.setAlignment(qtAlignment(paragraph.alignment));
        // A new document already has one empty block. The first paragraph reuses it, as inserting
        // another would leave a blank line on top; later ones pass an empty char format so nothing
        // carries over from the paragraph before.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        first = false;
        for (const TextRun &run : paragraph.runs)
            cursor.insertText(run.text, charFormat(run));
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    return document;
}

FormattedText formattedTextOf(const QTextDocument &document, SizeHandling sizes, double bodyPoints)
{
    // pointSizeF() is -1 for a font sized in pixels, so the base then comes from the pixels: 16
    // becomes 12.
    double base = document.defaultFont().pointSizeF();
    if (base <= 0)
        base = document.defaultFont().pixelSize() * 0.75;
    FormattedText text;
    DocumentWalker(sizes, base).frame(document.rootFrame(), text);
    if (sizes == SizeHandling::Keep)
        assignSizeSteps(text, bodyPoints);
    return text;
}

QVariant OfflineTextDocument::loadResource(int, const QUrl &) { return {}; }

// Works on copies of the formats, leaving the document as it is. A foreground equal to the
// script's colour is taken out first; a property that then remains, be it kOwnColourProperty or a
// size step, counts as own formatting.
bool hasOwnFormatting(const QTextDocument &document, const QColor &scriptColour)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().alignment() & ~(Qt::AlignLeft | Qt::AlignLeading | Qt::AlignAbsolute))
            return true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (format.foreground() == QBrush(scriptColour))
                format.clearForeground();
            if (!format.properties().isEmpty())
                return true;
        }
    }
    return false;
}

namespace {

// Gives every fragment `colour`, but those `keep` accepts keep theirs. One merge over the
// whole text, then the kept colours back: far cheaper than a change per fragment, as a
// script has many formatted fragments but few coloured ones (perf showed the per-change
// splitting on top).
template<typename Keep> void recolourAllBut(QTextDocument &document, const QColor &colour, Keep keep)
{
    struct Kept {
        int position, length;
        QBrush foreground;
    };
    std::vector<Kept> kept;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (keep(format))
                kept.push_back({fragment.position(), fragment.length(), format.foreground()});
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    QTextCharFormat all;
    all.setForeground(colour);
    // Merging changes the foreground alone: bold, size steps and kOwnColourProperty stay. As no
    // text is added or removed, the positions stored above still fit.
    cursor.mergeCharFormat(all);
    for (const Kept &piece : kept) {
        QTextCharFormat back;
        back.setForeground(piece.foreground);
        cursor.setPosition(piece.position);
        cursor.setPosition(piece.position + piece.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(back);
    }
    cursor.endEditBlock();
}

} // namespace

// Goes by the mark alone: a foreground without kOwnColourProperty is painted over, whatever its
// colour.
void giveScriptColour(QTextDocument &document, const QColor &colour)
{
    recolourAllBut(document, colour,
                   [](const QTextCharFormat &format) { return format.hasProperty(kOwnColourProperty); });
}

// The mark is tested first, so a text's own colour survives even when it equals the script's. Text
// with no foreground is not kept and gets the box colour explicitly.
void takeScriptColourOff(QTextDocument &document, const QColor &scriptColour, const QColor &boxColour)
{
    recolourAllBut(document, boxColour, [&](const QTextCharFormat &format) {
        return format.hasProperty(kOwnColourProperty)
            || (format.hasProperty(QTextFormat::ForegroundBrush)
                && format.foreground().color() != scriptColour);
    });
}

} // namespace tellora
