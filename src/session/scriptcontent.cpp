/*
 * Copies the script between the text box and SessionData. captureScript() walks the document's
 * fragments and stores text, style runs, paragraph alignments and colour runs; restoreScript()
 * rebuilds the box from them. Runs are stored in box positions, where a line break counts as two,
 * while QTextDocument counts it as one, so capturing adds the breaks and restoring takes them off
 * through Positions. Colours marked with kOwnColourProperty travel inside the style runs, other
 * differing colours in a list of their own.
 */
#include "session/scriptcontent.h"

#include "core/colourvalue.h"
#include "formats/scriptdocument.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "session/sessiondata.h"
#include "settings/conversions.h"
#include "settings/readablescript.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tellora {

namespace {

using Alignment = SessionData::Alignment;

// Tests single bits because the value is a set of flags and can carry others besides the
// horizontal one. Whatever matches none of them counts as left.
Alignment alignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return Alignment::Centre;
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return Alignment::Right;
    if (alignment & Qt::AlignJustify)
        return Alignment::Justify;
    return Alignment::Left;
}

Qt::Alignment qtAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Justify:
        return Qt::AlignJustify;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The script's colour is held in the box's Tag; a Tag that yields no number counts as 0.
QColor scriptColour(const RichTextBox &doc) { return toQColor(toInt32(doc.Tag()).value_or(0)); }

// Appends, or lengthens the last run when it ends here and looks the same.
template<typename Run> void appendRun(QList<Run> &runs, Run run)
{
    // The probe borrows the last run's start and length, so the comparison is left with the looks
    // alone. Bold runs 0+5 and 5+3 become 0+8. Runs on either side of a line break stay apart,
    // because the break leaves a gap of two positions between them.
    if (!runs.isEmpty()) {
        Run &last = runs.last();
        Run probe = run;
        probe.start = last.start;
        probe.length = last.length;
        if (last.start + last.length == run.start && probe == last) {
            last.length += run.length;
            return;
        }
    }
    runs.append(run);
}

// Box positions count every earlier line break twice (CR LF), the document's once.
class Positions {
public:
    // Stores where each CR stands, in ascending order, which the binary search in
    // documentPosition() depends on.
    explicit Positions(const QString &text)
    {
        for (qsizetype i = text.indexOf(QLatin1String("\r\n")); i >= 0;
             i = text.indexOf(QLatin1String("\r\n"), i + 2))
            m_breaks.push_back(qint32(i));
    }
    // Takes off one for each break that starts before the position. In "ab\r\ncd" the break is at
    // 2, so box position 4, the "c", becomes 3 in the document.
    int documentPosition(qint32 boxPosition) const
    {
        const auto before = std::lower_bound(m_breaks.begin(), m_breaks.end(), boxPosition);
        return int(boxPosition - (before - m_breaks.begin()));
    }

private:
    std::vector<qint32> m_breaks;
};

} // namespace

void captureScript(const RichTextBox &doc, SessionData &session)
{
    session.text = doc.Text();
    session.styles.clear();
    session.alignments.clear();
    session.colours.clear();
    const QColor text = scriptColour(doc);
    // Shown in black or white only because the chosen colour is unreadable here: not a
    // colour of the script's own, it is worked out again at the next start.
    const QColor substitute
        = toQColor(ReadableScript::shownScriptColour(toInt32(doc.Tag()).value_or(0), doc.BackColor()));
    const QTextDocument *document = doc.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const Alignment alignment = alignmentOf(block.blockFormat().alignment());
        // Left is not stored, as it is what a paragraph gets on restoring when nothing else is
        // listed for it.
        if (alignment != Alignment::Left)
            session.alignments.append({block.blockNumber(), alignment});
        // The block number equals the number of line breaks before this block, which is what turns
        // a document position into a box position: the "c" of "ab\r\ncd" is at 3 in block 1, so it
        // is stored as 4.
        const qint32 breaks = block.blockNumber();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const qint32 start = fragment.position() + breaks;
            const QColor colour = format.foreground().color();
            const bool ownColour = format.hasProperty(kOwnColourProperty);
            SessionData::StyleRun style;
            style.start = start;
            style.length = fragment.length();
            // Weights from DemiBold up are saved simply as bold and come back as QFont::Bold.
            style.bold
                = format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold;
            style.italic = format.fontItalic();
            style.underline = format.fontUnderline();
            style.strike = format.fontStrikeOut();
            style.sizeStep = format.intProperty(QTextFormat::FontSizeAdjustment);
            if (ownColour)
                style.colour = fromQColor(colour);
            // Plain fragments are left out, so an unformatted script has no style runs and
            // restoreScript() can take its short path.
            if (style.bold || style.italic || style.underline || style.strike || style.sizeStep != 0
                || style.colour)
                appendRun(session.styles, style);
            // The brush must really be set, since foreground() on a format without one gives a
            // default brush whose colour means nothing here. The script's own colour is skipped
            // because it comes back from the Tag.
            if (!ownColour && format.hasProperty(QTextFormat::ForegroundBrush) && colour != text
                && colour != substitute)
                appendRun(session.colours,
                          SessionData::ColourRun {start, fragment.length(), fromQColor(colour)});
        }
    }
}

// The Tag must already hold the script's colour, since both branches take it from there.
void restoreScript(const SessionData &session, RichTextBox &doc)
{
    const QColor colour = scriptColour(doc);
    if (session.styles.isEmpty() && session.alignments.isEmpty()) {
        // Text and colour in one edit: colouring a laid-out script re-lays all of it.
        doc.SetTextInColour(session.text, toInt32(doc.Tag()).value_or(0));
    } else {
        // The formatting is applied to a separate document first, so the box receives the finished
        // script in one call.
        QTextDocument content;
        QString plain = session.text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        content.setPlainText(plain);
        // Built from session.text and not from plain, where the CR LF pairs it looks for have been
        // replaced.
        const Positions positions(session.text);
        // characterCount() includes the closing paragraph separator, so the last valid cursor
        // position is one less; for an empty text that is 0.
        const int end = content.characterCount() - 1;
        for (const SessionData::StyleRun &run : session.styles) {
            QTextCursor cursor(&content);
            // QTextCursor refuses a position outside the document, so a run that reaches beyond
            // the text is cut at its end.
            cursor.setPosition(std::clamp(positions.documentPosition(run.start), 0, end));
            cursor.setPosition(std::clamp(positions.documentPosition(run.start + run.length), 0, end),
                               QTextCursor::KeepAnchor);
            QTextCharFormat format;
            if (run.bold)
                format.setFontWeight(QFont::Bold);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            format.setFontStrikeOut(run.strike);
            if (run.sizeStep != 0)
                format.setProperty(QTextFormat::FontSizeAdjustment, run.sizeStep);
            if (run.colour) {
                format.setForeground(toQColor(*run.colour));
                // Without this mark the next captureScript() would no longer recognise the colour
                // as the run's own and would leave it out of the styles.
                format.setProperty(kOwnColourProperty, true);
            }
            cursor.mergeCharFormat(format);
        }
        for (const SessionData::ParagraphAlignment &paragraph : session.alignments) {
            const QTextBlock block = content.findBlockByNumber(paragraph.paragraph);
            // A paragraph number beyond the end of the text is skipped.
            if (!block.isValid())
                continue;
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setAlignment(qtAlignment(paragraph.alignment));
            cursor.setBlockFormat(format);
        }
        giveScriptColour(content, colour);
        doc.SetFormattedText(content);
    }
    // Comes after both branches, because each of them replaces the box's contents. These runs are
    // already in box positions and need no conversion.
    for (const SessionData::ColourRun &run : session.colours) {
        doc.SetSelStart(run.start);
        doc.SetSelLength(run.length);
        doc.SetSelColor(run.colour);
    }
    // Clears the selection that the last colour run left behind.
    doc.SetSelLength(0);
}

} // namespace tellora
