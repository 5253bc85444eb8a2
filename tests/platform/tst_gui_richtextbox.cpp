/*
 * Exercises a rich text box widget: offsets and lengths that count a line break as the two
 * characters CR LF, geometry in twips at 15 to the pixel, and line counts taken from the wrapped
 * layout. Qt Test runs a test once for each row of its _data slot, and each test builds its own
 * widgets, so no state passes between them. A test drives the box through its setters, then
 * compares what it reports with its document, cursor, scroll bar or painted pixels. WrappingScript
 * supplies text whose wrapped line count can be computed; its width has to be measured after the
 * font is set.
 */
#include "../files/filetesting.h"
#include "boxtesting.h"
#include "core/colourvalue.h"
#include "core/documentmeasure.h"
#include "platform/heightfinder.h"
#include "platform/richtextbox.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tellora;
using tellora::test::colourAt;

namespace {

// A script of several lines of different lengths, one of them empty.
const QString kScript = QStringLiteral("First line\r\n"
                                       "Second, longer line of the script\r\n"
                                       "\r\n"
                                       "Fourth\r\n"
                                       "Fifth line: the marked words are here\r\n"
                                       "Sixth and last");

// A container (picBack) with a box in it, shown offscreen.
struct Scene {
    explicit Scene(RichTextBox::Mode mode = RichTextBox::Mode::Display)
    {
        back.setObjectName(QStringLiteral("picBack"));
        back.resize(400, 300);
        // The box is a child of back, which deletes it, so the raw pointer is valid only as long
        // as the Scene lives.
        box = new RichTextBox(mode, &back);
        box->setObjectName(QStringLiteral("rtDoc"));
        // Move takes twips, so 400 * 15 by 300 * 15 fills the 400 x 300 px container exactly.
        box->Move(0, 0, 400 * 15, 300 * 15);
        back.show();
    }
    QWidget back;
    RichTextBox *box = nullptr;
};

// Scans row by row and stops at the first pixel whose grey value is below 100 of 255, which tells
// dark glyph strokes from a light background. An empty image gives false.
bool hasDarkPixels(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

// Monospaced paragraphs of 30 words "abcd"; a box exactly wide enough for `wordsPerLine`
// of them wraps each paragraph into 30 / wordsPerLine lines.
struct WrappingScript {
    static constexpr int kParagraphs = 200;
    static constexpr int kWords = 30;
    QString text;
    BoxFont font;
    WrappingScript()
    {
        const QStringList families = QFontDatabase::families();
        const auto fixed = std::find_if(families.begin(), families.end(),
                                        [](const QString &f) { return QFontDatabase::isFixedPitch(f); });
        // Without a fixed-pitch family the name keeps its default. The tests that compute line
        // counts check the name again and skip, because the arithmetic holds only when each
        // character has the same advance.
        if (fixed != families.end())
            font.name = *fixed;
        font.size = 12;
        QStringList words;
        for (int i = 0; i < kWords; ++i)
            words << QStringLiteral("abcd");
        QStringList paragraphs;
        for (int i = 0; i < kParagraphs; ++i)
            paragraphs << words.join(QLatin1Char(' '));
        // The separator goes between paragraphs only, with no break at the end. A trailing CR LF
        // would add an empty last line and shift the expected counts by one.
        text = paragraphs.join(QStringLiteral("\r\n"));
    }
    // Width in twips that fits exactly `wordsPerLine` words (5 characters each with the
    // space, the last without), with half a character to spare, plus the 4 px margins.
    float widthFor(const RichTextBox &box, int wordsPerLine) const
    {
        // Measures the font the box really uses, so SetFont must come before this call; a width
        // taken under another font would wrap at a different word.
        const qreal charWidth = QFontMetricsF(box.qtFont()).horizontalAdvance(QLatin1Char('a'));
        // For 10 words this gives 49 + 2.5 = 51.5 characters. Ten words need 49 and eleven would
        // need 54, so the slack absorbs rounding without letting another word onto the line.
        const qreal textWidth = (wordsPerLine * 5 - 1 + 2.5) * charWidth;
        // The margin is counted for both sides, and the sum is rounded up to a whole pixel before
        // it becomes twips, so that no fraction of the text width is lost.
        return float(std::ceil(textWidth + 2 * box.document()->documentMargin()) * 15);
    }
};

} // namespace

class TstRichTextBox : public QObject {
    Q_OBJECT

private slots:
    void textLengthCountsCrLf_data();
    void textLengthCountsCrLf();
    void selectionOnLineFiveSurvivesCopy();
    void selectAllReachesLastCharacter();
    void selectionIsClamped_data();
    void selectionIsClamped();
    void selColorColoursOnlyTheSelection();
    void textInColourReplacesLaidOutText();
    void copyIsIndependentOfLaterChanges();
    void sharedDocumentIsTheSameDocument();
    void sharedEarlyKeepsTheLendersWrapping();
    void sharedAgainTakesTheLendersShownFont_data();
    void sharedAgainTakesTheLendersShownFont();
    void lineCountFollowsWrapping();
    void lineCountRightAfterSetText();
    void measurementGrowsWithNarrowerBoxAndLargerFont();
    void loadFileRejectsBadInput_data();
    void loadFileRejectsBadInput();
    void loadFileDecodesText();
    void fontFallsBackButKeepsName();
    void geometryKeepsFractionsAndFarOffsets();
    void contentOffsetReachesBeyondText();
    void displayBoxHasNoUndoAndNoInput();
    void typedLineBreakIsCrLf_data();
    void typedLineBreakIsCrLf();
};

// Whatever the break style of the input, the expected text has CR LF. In the mixed row, four
// letters and three breaks come back as 4 + 3 * 2 = 10 characters.
void TstRichTextBox::textLengthCountsCrLf_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("text");

    QTest::newRow("CR LF") << QStringLiteral("ab\r\ncd\r\n") << QStringLiteral("ab\r\ncd\r\n");
    QTest::newRow("LF only") << QStringLiteral("ab\ncd\n") << QStringLiteral("ab\r\ncd\r\n");
    QTest::newRow("CR only") << QStringLiteral("ab\rcd\r") << QStringLiteral("ab\r\ncd\r\n");
    QTest::newRow("mixed") << QStringLiteral("a\rb\nc\r\nd") << QStringLiteral("a\r\nb\r\nc\r\nd");
    QTest::newRow("empty") << QString() << QString();
}

// The length must agree with the text as returned, not as given: "ab\ncd\n" has 6 characters but
// counts as 8 once both breaks are CR LF.
void TstRichTextBox::textLengthCountsCrLf()
{
    QFETCH(QString, given);
    QFETCH(QString, text);
    Scene s;
    s.box->SetText(given);
    QCOMPARE(s.box->Text(), text);
    QCOMPARE(s.box->TextLength(), text.size());
}

void TstRichTextBox::selectionOnLineFiveSurvivesCopy()
{
    Scene s;
    // A stack widget with s.back as parent has to be declared after s. It is then destroyed first
    // and leaves the parent's child list; otherwise the parent would try to delete an object it
    // did not allocate.
    RichTextBox other(RichTextBox::Mode::SelectOnly, &s.back);
    s.box->SetText(kScript);
    const QString text = s.box->Text();
    // The offset is looked up in Text(), where breaks take two characters, because SetSelStart
    // uses the same counting. Here it is 73: 57 characters in the first four lines plus 16 in the
    // fifth.
    const qint32 start = qint32(text.indexOf(QStringLiteral("marked words")));
    QVERIFY(start > 0);
    s.box->SetSelStart(start);
    s.box->SetSelLength(12);
    QCOMPARE(s.box->SelText(), QStringLiteral("marked words"));
    s.box->SetSelColor(kMarkerColour);

    other.SetTextRTF(s.box->TextRTF());
    QCOMPARE(other.Text(), text);
    other.SetSelStart(start);
    other.SetSelLength(12);
    QCOMPARE(other.SelText(), QStringLiteral("marked words"));
    QCOMPARE(other.SelStart(), start);
    QCOMPARE(other.SelLength(), 12);
    // The colour travelled with the characters.
    const int docStart = other.textCursor().selectionStart();
    QCOMPARE(colourAt(other, docStart), QColor(0, 0, 255));
    // The marked words are 12 characters long, so docStart + 11 is the last of them. Checking both
    // ends catches a run that is shifted or cut short.
    QCOMPARE(colourAt(other, docStart + 11), QColor(0, 0, 255));
}

void TstRichTextBox::selectAllReachesLastCharacter()
{
    Scene s;
    s.box->SetText(kScript);
    s.box->SetSelStart(0);
    // The length counts both characters of each break, 110 in all. If the box took it as document
    // positions, or converted it wrongly, the selection would stop short or run past the end.
    s.box->SetSelLength(s.box->TextLength());
    QCOMPARE(s.box->SelText(), kScript);
    QVERIFY(s.box->SelText().endsWith(QLatin1String("last")));
}

// The expected values are what the box reports after correcting the request. The start is
// corrected first and the length then counts from there, so -5 with length 3 becomes 0 with length
// 3, not a selection that ends at -2.
void TstRichTextBox::selectionIsClamped_data()
{
    QTest::addColumn<qint32>("start");
    QTest::addColumn<qint32>("length");
    QTest::addColumn<qint32>("selStart");
    QTest::addColumn<qint32>("selLength");

    // kScript is 110 characters long.
    QTest::newRow("nominal: inside") << 12 << 6 << 12 << 6;
    QTest::newRow("robustness: negative start") << -5 << 3 << 0 << 3;
    QTest::newRow("robustness: start beyond the end") << 500 << 3 << 110 << 0;
    QTest::newRow("robustness: length beyond the end") << 100 << 1000 << 100 << 10;
    // Adding 100 to the largest qint32 does not fit in 32 bits, so the end has to be limited
    // without forming that sum in qint32. The 10 characters from 100 to 110 remain.
    QTest::newRow("robustness: largest length selects to the end") << 100 << qint32(INT32_MAX) << 100 << 10;
    QTest::newRow("robustness: negative length") << 10 << -4 << 10 << 0;
    QTest::newRow("edge: zero length") << 10 << 0 << 10 << 0;
    // "First line" fills offsets 0 to 9, with CR at 10 and LF at 11. A document has no position
    // between the two, so 11 moves back to 10, and the length 2 then covers the whole break.
    QTest::newRow("edge: start between CR and LF counts as end of line") << 11 << 2 << 10 << 2;
}

void TstRichTextBox::selectionIsClamped()
{
    QFETCH(qint32, start);
    QFETCH(qint32, length);
    QFETCH(qint32, selStart);
    QFETCH(qint32, selLength);
    Scene s;
    s.box->SetText(kScript);
    // Guards the data rows, which contain 110 as a literal: if kScript is edited, this fails
    // before the less obvious comparisons below.
    QCOMPARE(s.box->TextLength(), 110);
    s.box->SetSelStart(start);
    s.box->SetSelLength(length);
    QCOMPARE(s.box->SelStart(), selStart);
    QCOMPARE(s.box->SelLength(), selLength);
    // A corrected length of 0 must also leave the cursor without a selection, so the reported
    // value and the cursor's state cannot drift apart.
    QCOMPARE(s.box->textCursor().hasSelection(), selLength > 0);
}

void TstRichTextBox::selColorColoursOnlyTheSelection()
{
    Scene s;
    s.box->SetText(QStringLiteral("abc\r\ndefgh\r\nij"));
    // Asking for a line number forces the layout, so the page size read next is the one in force
    // before the whole text is recoloured.
    s.box->GetLineFromChar(0); // laid out
    const QSizeF pageSize = s.box->document()->pageSize();
    s.box->SetSelStart(0);
    s.box->SetSelLength(s.box->TextLength());
    s.box->SetSelColor(rgbValue(0, 128, 0));
    QCOMPARE(s.box->document()->pageSize(), pageSize); // laid out afresh at the same width
    QCOMPARE(s.box->GetLineFromChar(s.box->TextLength()), 2);
    // Offset 7 is "abc" (3), the break (2) and "de" (2).
    s.box->SetSelStart(7); // "fg" of the second line
    s.box->SetSelLength(2);
    s.box->SetSelColor(kMarkerColour);

    const QString plain = s.box->document()->toPlainText();
    // toPlainText gives one '\n' for each paragraph break, so i is also a document position and
    // can go to colourAt unchanged. The break itself is skipped because it has no visible colour
    // to compare.
    for (int i = 0; i < plain.size(); ++i) {
        if (plain.at(i) == QLatin1Char('\n'))
            continue;
        const bool marked = plain.at(i) == QLatin1Char('f') || plain.at(i) == QLatin1Char('g');
        QCOMPARE(colourAt(*s.box, i), marked ? QColor(0, 0, 255) : QColor(0, 128, 0));
    }
}

void TstRichTextBox::copyIsIndependentOfLaterChanges()
{
    Scene s;
    RichTextBox first(RichTextBox::Mode::Display, &s.back);
    RichTextBox second(RichTextBox::Mode::Display, &s.back);
    s.box->SetText(kScript);
    // The content is taken once and used twice. Changing the box that received it, and then the
    // box it came from, must not alter what the second receiver gets.
    const RichContent content = s.box->TextRTF();
    first.SetTextRTF(content);
    first.SetText(QStringLiteral("changed"));
    s.box->SetText(QStringLiteral("changed too"));
    second.SetTextRTF(content);
    QCOMPARE(second.Text(), kScript);
}

void TstRichTextBox::sharedDocumentIsTheSameDocument()
{
    Scene s;
    RichTextBox mirror(RichTextBox::Mode::SelectOnly, &s.back);
    mirror.Move(0, 0, 400 * 15, 300 * 15);
    s.box->SetText(kScript);
    // Sharing differs from the TextRTF copy: both boxes then hold the same QTextDocument, so
    // colour set through one is seen through the other. Each box still keeps a selection of its
    // own.
    mirror.ShareDocumentOf(*s.box);
    QCOMPARE(mirror.document(), s.box->document());
    mirror.SetSelStart(0);
    mirror.SetSelLength(5);
    mirror.SetSelColor(kMarkerColour);
    QCOMPARE(colourAt(*s.box, 0), QColor(0, 0, 255));
    QCOMPARE(mirror.Font().name, s.box->Font().name);
}

// The marking copy shares the script's document from the start, hidden and elsewhere; its
// own geometry must never re-wrap the script, before or after it is shown.
void TstRichTextBox::sharedEarlyKeepsTheLendersWrapping()
{
    Scene s;
    RichTextBox mirror(RichTextBox::Mode::SelectOnly, &s.back);
    // In pixels this is a box of 71 x 39 at (86, 256). It is much narrower than the lender, so if
    // its width ever drove the layout, the line count below would rise.
    mirror.Move(1290, 3840, 1065, 585);
    mirror.SetVisible(false);
    mirror.ShareDocumentOf(*s.box); // while empty
    s.box->SetText(QString(QStringLiteral("Words that wrap in a narrow box, over and over. ")).repeated(40));
    s.box->SetWidth(300 * 15); // the window became narrower
    // The line of the text's end is the index of the last wrapped line. Requiring more than 3
    // proves that the text really wraps, without which the later comparisons could not fail.
    const qint32 lines = s.box->GetLineFromChar(s.box->TextLength());
    QVERIFY(lines > 3);

    mirror.Move(s.box->Left(), s.box->Top(), s.box->Width(), s.box->Height());
    mirror.SetVisible(true);
    // Sharing a second time, now visible and with the lender's geometry, must keep the same
    // document and leave its line count alone.
    mirror.ShareDocumentOf(*s.box);
    QCOMPARE(mirror.document(), s.box->document());
    QCOMPARE(s.box->GetLineFromChar(s.box->TextLength()), lines);
    mirror.SetVisible(false);
    // Going back to the narrow geometry is the other half of the check, since a resize after
    // sharing could also set the width of the common document.
    mirror.Move(1290, 3840, 1065, 585);
    QCOMPARE(s.box->GetLineFromChar(s.box->TextLength()), lines);
}

void TstRichTextBox::sharedAgainTakesTheLendersShownFont_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("shown");
    // The limit caps only the size shown: 60 under a limit of 40 shows as 40, while 30 stays 30.
    QTest::newRow("beyond the lender's size limit") << 60.0 << 40.0 << 40.0;
    QTest::newRow("within it") << 30.0 << 40.0 << 30.0;
}

// The copy shares early, before the lender's font and size limit are known; sharing again
// gives it the font as the lender shows it, and leaves the lender's document as it was.
void TstRichTextBox::sharedAgainTakesTheLendersShownFont()
{
    QFETCH(double, size);
    QFETCH(double, limit);
    QFETCH(double, shown);
    Scene s;
    RichTextBox mirror(RichTextBox::Mode::SelectOnly, &s.back);
    // This first share happens while the lender still has its default font, so what the mirror
    // knows about the font is out of date once SetFont and SetDisplaySizeLimit have run.
    mirror.ShareDocumentOf(*s.box);
    s.box->SetText(QString(QStringLiteral("Words that wrap in a narrow box, over and over. ")).repeated(20));
    BoxFont font = s.box->Font();
    font.size = size;
    s.box->SetFont(font);
    s.box->SetDisplaySizeLimit(limit);
    QCOMPARE(s.box->DisplaySize(), shown);
    const qint32 lines = s.box->GetLineFromChar(s.box->TextLength());

    mirror.ShareDocumentOf(*s.box);
    QCOMPARE(mirror.DisplaySize(), shown);
    // The mirror takes over the requested size as well as the shown one: in the first row
    // Font().size is 60 while DisplaySize() is 40.
    QCOMPARE(mirror.Font().size, size);
    // The document belongs to both boxes, so sharing must not write the uncapped size into it.
    // That would enlarge the lender's text and change its wrapping, which the line count below
    // would reveal.
    QCOMPARE(s.box->document()->defaultFont().pointSizeF(), shown);
    QCOMPARE(s.box->GetLineFromChar(s.box->TextLength()), lines);
}

void TstRichTextBox::lineCountFollowsWrapping()
{
    Scene s;
    const WrappingScript script;
    if (!QFontDatabase::isFixedPitch(script.font.name))
        QSKIP("no fixed-pitch font installed");
    // The font goes in before widthFor, which measures the box's current font.
    s.box->SetFont(script.font);
    s.box->SetText(script.text);
    const qint32 end = s.box->TextLength();
    const int paragraphs = WrappingScript::kParagraphs;

    s.box->SetWidth(script.widthFor(*s.box, 10));
    // Thirty words at 10 to a line make 3 lines per paragraph, 600 in all, and the last has index
    // 599.
    QCOMPARE(s.box->GetLineFromChar(end), paragraphs * 3 - 1);
    QCOMPARE(s.box->GetLineFromChar(0), 0);
    // The first word of the second line of paragraph 2 (0-based 1): line 4.
    const qint32 paragraph1 = qint32(WrappingScript::kWords * 5 - 1 + 2);
    QCOMPARE(s.box->GetLineFromChar(paragraph1 + 50), 4);

    s.box->SetWidth(script.widthFor(*s.box, 5));
    QCOMPARE(s.box->GetLineFromChar(end), paragraphs * 6 - 1);

    // Returning to the first width must bring back the first count, so a result kept from the
    // narrower layout would show up here.
    s.box->SetWidth(script.widthFor(*s.box, 10));
    QCOMPARE(s.box->GetLineFromChar(end), paragraphs * 3 - 1);
}

void TstRichTextBox::textInColourReplacesLaidOutText()
{
    Scene s;
    const WrappingScript script;
    if (!QFontDatabase::isFixedPitch(script.font.name))
        QSKIP("no fixed-pitch font installed");
    s.box->SetFont(script.font);
    s.box->SetWidth(script.widthFor(*s.box, 6));
    s.box->SetText(kScript);
    // Leaves a selection in the old text on purpose. Replacing the text has to drop it, or its
    // offsets would refer to characters that are gone.
    s.box->SetSelStart(3);
    s.box->SetSelLength(4);
    s.box->GetLineFromChar(s.box->TextLength()); // laid out, as a shown script is
    const QSizeF pageSize = s.box->document()->pageSize();

    s.box->SetTextInColour(script.text, rgbValue(0, 128, 0));
    QCOMPARE(s.box->Text(), script.text);
    QCOMPARE(s.box->SelLength(), 0);
    QCOMPARE(s.box->document()->pageSize(), pageSize); // wraps at the box's width again
    // Six words to a line give 5 lines per paragraph, so 1000 lines and a last index of 999.
    QCOMPARE(s.box->GetLineFromChar(s.box->TextLength()), WrappingScript::kParagraphs * 5 - 1);
    const QString plain = s.box->document()->toPlainText();
    for (int i = 0; i < plain.size(); ++i) {
        if (plain.at(i) != QChar::ParagraphSeparator && plain.at(i) != QLatin1Char('\n'))
            QCOMPARE(colourAt(*s.box, i), QColor(0, 128, 0));
    }

    // The editing box can still undo what is typed afterwards.
    Scene editor(RichTextBox::Mode::Editable);
    editor.box->SetTextInColour(QStringLiteral("abc"), rgbValue(0, 0, 0));
    QVERIFY(editor.box->document()->isUndoRedoEnabled());
}

void TstRichTextBox::lineCountRightAfterSetText()
{
    // The layout runs lazily; the count must not depend on how far it got.
    Scene s;
    const WrappingScript script;
    if (!QFontDatabase::isFixedPitch(script.font.name))
        QSKIP("no fixed-pitch font installed");
    s.box->SetFont(script.font);
    s.box->SetWidth(script.widthFor(*s.box, 6));
    s.box->SetText(script.text);
    QCOMPARE(s.box->GetLineFromChar(s.box->TextLength()), WrappingScript::kParagraphs * 5 - 1);
    // One more paragraph of a single word adds one line, so the last index goes from 999 to 1000.
    // Asking straight after the second SetText also shows that no count from the previous text is
    // reused.
    s.box->SetText(script.text + QStringLiteral("\r\nabcd"));
    QCOMPARE(s.box->GetLineFromChar(s.box->TextLength()), WrappingScript::kParagraphs * 5);
}

void TstRichTextBox::measurementGrowsWithNarrowerBoxAndLargerFont()
{
    Scene s;
    // The label is owned by s.back. As a child added after its parent was shown, it stays hidden
    // until something shows it, which the isVisible check below depends on.
    auto *label = new QLabel(&s.back);
    label->setObjectName(QStringLiteral("lblHeightFinder"));
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Line %1 of a script that is long enough to wrap in a narrow box").arg(i);
    s.box->SetText(lines.join(QStringLiteral("\r\n")));
    BoxFont font;
    font.size = 12;
    s.box->SetFont(font);
    const float viewport = 300 * 15;

    // Captures by reference, so each call measures with the font and width the box has at that
    // moment. The height combines the height of one line with the index of the last wrapped line.
    auto measure = [&] {
        const float lineHeight = MeasureLineHeight(label, *s.box);
        return documentHeightFor(lineHeight, s.box->GetLineFromChar(s.box->TextLength()), viewport);
    };

    s.box->SetWidth(1280 * 15);
    const float wide = measure();
    QVERIFY(!label->isVisible());
    QVERIFY(wide > viewport);
    s.box->SetWidth(300 * 15);
    const float narrow = measure();
    QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 <= %2").arg(narrow).arg(wide)));

    font.size = 20;
    s.box->SetFont(font);
    const float larger = measure();
    QVERIFY2(larger > narrow, qPrintable(QStringLiteral("%1 <= %2").arg(larger).arg(narrow)));

    // A bold script measures like the regular one.
    const float regularLine = MeasureLineHeight(label, *s.box);
    font.bold = true;
    font.italic = true;
    s.box->SetFont(font);
    QCOMPARE(MeasureLineHeight(label, *s.box), regularLine);
    QCOMPARE(label->text(), QStringLiteral("Some Text"));
}

void TstRichTextBox::loadFileRejectsBadInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: do not create

    QTest::newRow("robustness: missing file") << QStringLiteral("missing.txt") << QByteArray();
    QTest::newRow("robustness: directory") << QStringLiteral("folder") << QByteArray();
    QTest::newRow("robustness: binary file")
        << QStringLiteral("program.txt") << QByteArray("MZ\x90\0\x03\0\0\0", 8);
    QTest::newRow("robustness: unreadable file") << QStringLiteral("locked.txt") << QByteArray("secret");
    QTest::newRow("robustness: empty path") << QString() << QByteArray();
}

void TstRichTextBox::loadFileRejectsBadInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    if (!content.isEmpty())
        QVERIFY(test::writeBytes(path, content));
    // Permissions are removed after the content is written. Some accounts can open the file
    // regardless, in which case the failure cannot be provoked and the row is skipped.
    if (name == QLatin1String("locked.txt")) {
        QFile::setPermissions(path, QFileDevice::Permissions());
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
    }
    Scene s;
    s.box->SetText(kScript);
    // LoadFile returns the error as text, and an empty string means success. The message has to
    // name the file, except in the empty path row, which has no name to look for.
    const QString error = s.box->LoadFile(path);
    QVERIFY2(!error.isEmpty(), "a failure must be reported");
    if (!name.isEmpty())
        QVERIFY2(error.contains(name), qPrintable(error));
    // A failed load must leave the previous text in place instead of an empty or half-filled box.
    QCOMPARE(s.box->Text(), kScript);
}

void TstRichTextBox::loadFileDecodesText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    // The byte E9 followed by CR is not valid UTF-8, so the content has to be read as
    // Windows-1252. The second break is a lone LF and still comes back as CR LF.
    QVERIFY(test::writeBytes(path, "caf\xE9\r\n\x93quoted\x94\nend")); // Windows-1252, mixed line ends
    Scene s;
    QCOMPARE(s.box->LoadFile(path), QString());
    QCOMPARE(s.box->Text(), QStringLiteral(u"café\r\n\u201Cquoted\u201D\r\nend"));
}

void TstRichTextBox::fontFallsBackButKeepsName()
{
    Scene s;
    BoxFont font;
    font.name = QStringLiteral("MS Sans Serif");
    font.size = 10.5;
    font.underline = true;
    s.box->SetFont(font);
    // Font() reports the name that was asked for, while qtFont() must resolve to an installed
    // family. Reading the name back from the resolved font would lose the request.
    QCOMPARE(s.box->Font().name, QStringLiteral("MS Sans Serif"));
    QCOMPARE(s.box->Font().size, 10.5);
    QCOMPARE(s.box->qtFont().pointSizeF(), 10.5);
    QVERIFY(s.box->qtFont().underline());
    QVERIFY2(QFontDatabase::families().contains(QFontInfo(s.box->qtFont()).family()),
             qPrintable(QFontInfo(s.box->qtFont()).family()));
    QCOMPARE(s.box->document()->defaultFont(), s.box->qtFont());

    const QString real = QFontDatabase::families().constFirst();
    font.name = real;
    s.box->SetFont(font);
    QCOMPARE(QFontInfo(s.box->qtFont()).family(), real);
}

void TstRichTextBox::geometryKeepsFractionsAndFarOffsets()
{
    Scene s;
    // These values are exactly representable as float, so the comparisons below can ask for
    // equality. Rounding to whole pixels inside the box would lose the .5 and .25.
    s.box->Move(7.5f, -3000000.5f, 6000.25f, 100000000.0f);
    QCOMPARE(s.box->Left(), 7.5f);
    QCOMPARE(s.box->Top(), -3000000.5f);
    QCOMPARE(s.box->Width(), 6000.25f);
    QCOMPARE(s.box->Height(), 100000000.0f);
    // Only the part inside the container is a widget.
    QCOMPARE(s.box->geometry(), QRect(0, 0, 400, 300));
    // 3000000 twips above the container are 200000 px. The widget stays at the container's top
    // edge, and this offset says how far into the content it begins.
    QCOMPARE(s.box->contentOffset(), QPoint(0, 200000));

    s.box->SetTop(s.box->Top() + 100000000.0f); // far below the container
    QVERIFY(!s.box->isVisible());
    // Visible() reports what was asked for and isVisible() what Qt shows. A box outside the
    // container is hidden without losing the request, so it reappears when it moves back in.
    QVERIFY(s.box->Visible());
    s.box->SetTop(1500); // 100 px down: the widget itself moves
    QVERIFY(s.box->isVisible());
    // Starting at 100 px, only 200 of the container's 300 px are left for the widget, although the
    // box itself is far taller.
    QCOMPARE(s.box->geometry(), QRect(0, 100, 400, 200));
    s.box->SetVisible(false);
    QVERIFY(!s.box->isVisible());
    s.box->Move(0, 0, -300, -15); // negative sizes show as nothing
    QCOMPARE(s.box->Width(), -300.0f);
    QVERIFY(!s.box->isVisible());
}

void TstRichTextBox::contentOffsetReachesBeyondText()
{
    Scene s;
    BoxFont font;
    font.size = 28;
    s.box->SetFont(font);
    s.box->SetText(QStringLiteral("WWWW WWWW"));
    // The height reaches far below the container, so the box still covers it after moving up and
    // only the content offset changes.
    s.box->Move(0, 0, 400 * 15, 100000000.0f);
    QVERIFY(QTest::qWaitForWindowExposed(&s.back));
    QVERIFY(hasDarkPixels(s.back.grab(QRect(0, 0, 400, 60)).toImage()));

    s.box->SetTop(-500 * 15); // the text now lies 500 px above the container
    // One line of text is much shorter than 500 px, so the scroll range must extend past the end
    // of the text. A range limited to the text's height would stop earlier and leave the words in
    // view.
    QCOMPARE(s.box->verticalScrollBar()->value(), 500);
    QVERIFY(!hasDarkPixels(s.back.grab(QRect(0, 0, 400, 60)).toImage()));

    s.box->SetTop(-20 * 15); // 20 px up: the text is partly visible at the top
    QCOMPARE(s.box->verticalScrollBar()->value(), 20);
    QVERIFY(hasDarkPixels(s.back.grab(QRect(0, 0, 400, 30)).toImage()));

    // Selecting far from the visible part must not scroll the content.
    s.box->SetText(QString(QStringLiteral("line\r\n")).repeated(400));
    s.box->SetSelStart(s.box->TextLength());
    QCOMPARE(s.box->verticalScrollBar()->value(), 20);
}

void TstRichTextBox::displayBoxHasNoUndoAndNoInput()
{
    Scene s;
    RichTextBox body(RichTextBox::Mode::Editable);
    s.box->SetText(kScript);
    s.box->SetSelStart(0);
    s.box->SetSelLength(5);
    s.box->SetSelColor(kMarkerColour);
    // Undo must still be off after text and colour were set, as neither call may switch it on as a
    // side effect.
    QVERIFY(!s.box->document()->isUndoRedoEnabled());
    QVERIFY(!s.box->document()->isUndoAvailable());
    QVERIFY(s.box->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(s.box->focusPolicy(), Qt::NoFocus);
    QVERIFY(body.document()->isUndoRedoEnabled());
    QVERIFY(!body.isReadOnly());
}

void TstRichTextBox::typedLineBreakIsCrLf_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("nominal: Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // In Qt's text editing, Shift+Return inserts a line separator inside the paragraph instead of
    // starting a new one. Text() has to turn both kinds of break into CR LF.
    QTest::newRow("edge: Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("edge: Shift+Enter on the keypad")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::KeypadModifier);
}

// Every break the user types must come back from Text() as CR LF, or a saved script
// keeps two lines as one.
void TstRichTextBox::typedLineBreakIsCrLf()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QWidget window;
    auto *body = new RichTextBox(RichTextBox::Mode::Editable, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    body->setFocus();
    QTest::keyClicks(body, QStringLiteral("ab"));
    QTest::keyClick(body, Qt::Key(key), modifiers);
    QTest::keyClicks(body, QStringLiteral("cd"));
    QCOMPARE(body->Text(), QStringLiteral("ab\r\ncd"));
    QCOMPARE(body->TextLength(), 6);
    // The caret is after "cd": two letters, CR LF and two letters make 6, although the document
    // counts the break as one position.
    QCOMPARE(body->SelStart(), 6);
}

QTEST_MAIN(TstRichTextBox)
#include "tst_gui_richtextbox.moc"
