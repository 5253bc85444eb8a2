// Marking mode, Mark/Cancel, Unmark, Jump To and Clear All on real rich text boxes.

#include "core/colourvalue.h"
#include "markers/cmarkers.h"
#include "markers/dlgselectmarker.h"
#include "markers/markinghost.h"
#include "markers/markingworkflow.h"
#include "platform/control.h"
#include "platform/listview.h"
#include "platform/richtextbox.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <memory>

using namespace tellora;

namespace {

// The colour given to unmarked text. colourMask shows it as '.' and foreColor() hands it to the
// workflow, so a stretch that is unmarked or cleared must come back in exactly this value.
constexpr qint32 kForeColor = rgbValue(0x20, 0x30, 0x40);
constexpr float kLineHeight = 292.5f; // twips; the .5 makes the rounding of T visible

// A main window stand-in: picBack holding rtDoc and rtMirror, the two panels, the markers.
class FakeHost : public MarkingHost {
public:
    // The widgets are made with window or picBack as parent, so Qt deletes them with window; the
    // raw pointers below own nothing.
    FakeHost()
    {
        // resize takes pixels, Move takes twips. At 15 twips a pixel, picBack's 9000 by 3000 is
        // 600 by 200 pixels and fits in the window.
        window.resize(640, 480);
        picBack = new QWidget(&window);
        picBack->setObjectName(QStringLiteral("picBack"));
        Move(picBack, 0, 0, 9000, 3000);
        rtDoc = new RichTextBox(RichTextBox::Mode::Display, picBack);
        rtDoc->setObjectName(QStringLiteral("rtDoc"));
        rtMirror = new RichTextBox(RichTextBox::Mode::SelectOnly, picBack);
        rtMirror->setObjectName(QStringLiteral("rtMirror"));
        // With picMark hidden below as well, the host starts outside marking mode. Workflow rows
        // that never begin marking check this same state at their end.
        rtMirror->SetVisible(false);
        picPanel = new QWidget(&window);
        picPanel->setObjectName(QStringLiteral("picPanel"));
        Move(picPanel, 0, 3000, 9000, 900);
        picMark = new QWidget(&window);
        picMark->setObjectName(QStringLiteral("picMark"));
        // Deliberately a different rectangle from picPanel's, so the later check that the two are
        // equal shows that BeginMarking moved it.
        Move(picMark, 300, 300, 1500, 450);
        picMark->setVisible(false);

        // Font and background are set on rtDoc alone; the mirror has to receive them through
        // BeginMarking.
        BoxFont font;
        font.name = QStringLiteral("DejaVu Sans");
        font.size = 12;
        rtDoc->SetFont(font);
        rtDoc->SetBackColor(rgbValue(0xFF, 0xFF, 0xE0));
    }

    // Replaces the script and gives it the normal colour, as the appearance does.
    void setScript(const QString &text)
    {
        // The text goes in first because paint needs the new TextLength. Existing entries in
        // oMarkers are left alone, so after a shorter script they can point beyond its end.
        rtDoc->SetText(text);
        paint(0, rtDoc->TextLength(), kForeColor);
        // The height of 60000 twips holds the longest script used here: 200 lines of 292.5 twips
        // are 58500. Top is passed through, so a scroll position survives.
        rtDoc->Move(0, rtDoc->Top(), 9000, 60000);
    }

    // Colours through the selection, as the box offers it, then collapses the selection again,
    // since the tests expect SelLength 0 in rtDoc afterwards. No marker is added.
    void paint(qint32 start, qint32 length, qint32 colour)
    {
        rtDoc->SetSelStart(start);
        rtDoc->SetSelLength(length);
        rtDoc->SetSelColor(colour);
        rtDoc->SetSelLength(0);
    }

    RichTextBox *documentBox() override { return rtDoc; }
    RichTextBox *mirrorBox() override { return rtMirror; }
    QWidget *controlPanel() override { return picPanel; }
    QWidget *markingPanel() override { return picMark; }
    // The height of picBack decides which lines count as visible in a jump; jumpTo changes it row
    // by row.
    QWidget *viewport() override { return picBack; }
    CMarkers &markers() override { return oMarkers; }
    // A fixed height instead of one measured from the font keeps the expected jump positions the
    // same whatever fonts are installed.
    float lineHeight() const override { return kLineHeight; }
    qint32 foreColor() const override { return kForeColor; }
    // Records each call with its argument, so a test can tell one plain update from none at all.
    void updateProgress(bool bSmooth) override { progressCalls.append(bSmooth); }
    QWidget *dialogOwner() override { return &window; }

    // Held by value and parent of everything else, the selection dialog included. The tests
    // declare the workflow after the host, so it is destroyed before this window.
    QWidget window;
    QWidget *picBack;
    RichTextBox *rtDoc;
    RichTextBox *rtMirror;
    QWidget *picPanel;
    QWidget *picMark;
    // Shared with the workflow by reference: tests put markers in directly or read what the
    // workflow left.
    CMarkers oMarkers;
    QList<bool> progressCalls;
};

// The colours of a box, one character per text position: '.' normal, 'B' marker blue,
// '?' anything else, '|' for the two positions of a line break.
QString colourMask(const RichTextBox &box)
{
    // Built so that an index into the mask equals a text position. A line break counts as two
    // positions (\r\n), though the document stores it as a block boundary, hence the two '|'
    // between blocks. An empty line adds no fragment, just its separator.
    QString mask;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        if (block != box.document()->begin())
            mask += QStringLiteral("||");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QColor colour = fragment.charFormat().foreground().color();
            // Rebuilt with rgbValue so that it is in the same packed form as the two constants it
            // is compared with.
            const qint32 value = rgbValue(colour.red(), colour.green(), colour.blue());
            const QChar code = value == kForeColor ? u'.' : value == kMarkerColour ? u'B' : u'?';
            mask += QString(fragment.length(), code);
        }
    }
    return mask;
}

QString listing(const CMarkers &markers)
{
    // Items count from 1. Rows keep the collection's order, so this also checks where a new marker
    // lands; no markers give an empty string.
    QStringList rows;
    for (qint32 i = 1; i <= markers.Count(); ++i) {
        const auto m = markers.Item(i);
        rows << QStringLiteral("%1+%2:%3").arg(m->lStartFrom).arg(m->lLength).arg(m->sText);
    }
    return rows.join(u'/');
}

// Answers the next showing of the selection dialog: picks a 1-based row and clicks
// Select, or clicks Cancel for -1. Whatever happens, the dialog is closed so a fault
// cannot hang the test.
void answerDialog(MarkingWorkflow &workflow, int row)
{
    // The dialog call blocks until the dialog closes, so the answer must be queued before it. The
    // zero timer then fires in the dialog's own event loop. workflow is captured by reference and
    // has to be alive at that moment.
    QTimer::singleShot(0, [&workflow, row] {
        DlgSelectMarker *dialog = workflow.selectionDialog();
        if (!dialog || !dialog->isVisible())
            return;
        auto *lvw = dialog->findChild<ListView *>(QStringLiteral("lvwMarkers"));
        auto *select = dialog->findChild<QPushButton *>(QStringLiteral("cmdSelect"));
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        if (lvw && select && cancel) {
            // Any row outside the list goes to Cancel, not just -1: with two markers, row 3
            // cancels too.
            if (row > 0 && row <= lvw->topLevelItemCount()) {
                // Rows count from 1 but tree items from 0, so row 2 is topLevelItem(1). It must be
                // current before Select is clicked.
                lvw->setCurrentItem(lvw->topLevelItem(row - 1));
                select->click();
            } else {
                cancel->click();
            }
        }
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

// Positions used by the rows: line one is 0 to 18, the break 19 and 20, line two starts at 21,
// "lazy" is at 36, and the whole text has 44.
const QString kScript = QStringLiteral("The quick brown fox\r\njumps over the lazy dog");
QString mask(const QString &line1, const QString &line2) { return line1 + QStringLiteral("||") + line2; }
const QString kLine1 = QString(19, u'.');
const QString kLine2 = QString(23, u'.');

enum class Op {
    Mark, // a, b: the stretch selected in the mirror, then Mark
    MarkNothing, // marking mode, no selection, Mark
    CancelSelection, // a, b selected in the mirror, then Cancel
    Unmark, // a: the row chosen in the dialog (-1: cancel)
    ClearAll,
    Paint, // a, b coloured blue directly, as left from an earlier script
    ReplaceScript, // text: the new script
};

// One action of a test row; which of a, b and text count depends on op, as noted at each Op value.
struct Step {
    // Not explicit and with defaults throughout, so that a row can write {Op::ClearAll} or
    // {Op::Mark, 4, 5} straight into a Steps list.
    Step(Op o = Op::ClearAll, int x = 0, int y = 0, QString t = {})
        : op(o), a(x), b(y), text(std::move(t)) { }
    Op op;
    int a;
    int b;
    QString text;
};
using Steps = QList<Step>;

// 200 lines "line 000".."line 199": line n starts at position 10 n, the text has 1998.
QString numberedLines()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i, 3, 10, QChar(u'0'));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Lets a Steps value travel through QTest's addColumn and QFETCH, which store it as a metatype.
Q_DECLARE_METATYPE(Steps)

class TstMarkingWorkflow : public QObject {
    Q_OBJECT

private slots:
    void workflow_data();
    void workflow();
    void beginMarkingPutsMirrorInDocumentsPlace();
    void jumpTo_data();
    void jumpTo();
    void jumpToCancelledChangesNothing();
    void dialogIsKeptAndListsTheCollectionAfterUnmark();

private:
    // Kept out of the slots, or QTest would take it for a test function.
    void run(MarkingWorkflow &workflow, FakeHost &host, const Step &step);
};

void TstMarkingWorkflow::run(MarkingWorkflow &workflow, FakeHost &host, const Step &step)
{
    switch (step.op) {
    case Op::Mark:
    case Op::CancelSelection:
        // Must come before the selection is set: BeginMarking fills the mirror afresh and leaves
        // it with no selection.
        workflow.BeginMarking();
        host.rtMirror->SetSelStart(step.a);
        host.rtMirror->SetSelLength(step.b);
        if (step.op == Op::Mark)
            workflow.cmdMark_Click();
        else
            workflow.cmdCancel_Click();
        break;
    case Op::MarkNothing:
        workflow.BeginMarking();
        host.rtMirror->SetSelLength(0);
        workflow.cmdMark_Click();
        break;
    case Op::Unmark:
        // Queued first, because UnmarkMarker returns only after the dialog has been answered.
        answerDialog(workflow, step.a);
        workflow.UnmarkMarker();
        break;
    case Op::ClearAll:
        workflow.ClearAllMarkers();
        break;
    case Op::Paint:
        // Blue without an entry in oMarkers, so colour and collection can be made to disagree on
        // purpose.
        host.paint(step.a, step.b, kMarkerColour);
        break;
    case Op::ReplaceScript:
        host.setScript(step.text);
        break;
    }
}

void TstMarkingWorkflow::workflow_data()
{
    // The steps run in order on one host; the other columns are the state after the last step.
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("colours"); // rtDoc afterwards
    QTest::addColumn<QString>("listed"); // oMarkers afterwards
    QTest::addColumn<bool>("marking");

    QTest::newRow("nominal: mark colours the stretch and lists it")
        << Steps {{Op::Mark, 4, 5}} << mask(QStringLiteral("....BBBBB.........."), kLine2)
        << QStringLiteral("4+5:quick") << false;
    // Equal stretches are neither merged nor refused.
    QTest::newRow("nominal: the same stretch twice gives two entries")
        << Steps {{Op::Mark, 4, 5}, {Op::Mark, 4, 5}} << mask(QStringLiteral("....BBBBB.........."), kLine2)
        << QStringLiteral("4+5:quick/4+5:quick") << false;
    // 16+9 covers 16 to 24: three characters of "fox", two positions of the break, four of
    // "jumps". The stored text keeps the \r\n.
    QTest::newRow("nominal: a stretch across a line break")
        << Steps {{Op::Mark, 16, 9}}
        << mask(QStringLiteral("................BBB"), QStringLiteral("BBBB..................."))
        << QStringLiteral("16+9:fox\r\njump") << false;
    // The list follows the order of marking, not the position in the script: 36 stays before 0.
    QTest::newRow("nominal: a new marker is listed last")
        << Steps {{Op::Mark, 36, 4}, {Op::Mark, 0, 3}}
        << mask(QStringLiteral("BBB................"), QStringLiteral("...............BBBB...."))
        << QStringLiteral("36+4:lazy/0+3:The") << false;
    // The first covers 4 to 14, the second 10 to 18. Unmarking the first turns 10 to 14 normal as
    // well, so just 15 to 18 stay blue, while the second's entry still says 10+9.
    QTest::newRow("nominal: unmark the first of two overlapping, shared part too")
        << Steps {{Op::Mark, 4, 11}, {Op::Mark, 10, 9}, {Op::Unmark, 1}}
        << mask(QStringLiteral("...............BBBB"), kLine2) << QStringLiteral("10+9:brown fox") << false;
    // The other way round: 10 to 18 turn normal and 4 to 9 stay blue.
    QTest::newRow("nominal: unmark the second of two overlapping")
        << Steps {{Op::Mark, 4, 11}, {Op::Mark, 10, 9}, {Op::Unmark, 2}}
        << mask(QStringLiteral("....BBBBBB........."), kLine2) << QStringLiteral("4+11:quick brown") << false;
    QTest::newRow("nominal: unmark cancelled in the dialog changes nothing")
        << Steps {{Op::Mark, 4, 5}, {Op::Unmark, -1}} << mask(QStringLiteral("....BBBBB.........."), kLine2)
        << QStringLiteral("4+5:quick") << false;
    QTest::newRow("nominal: clear all, first character included")
        << Steps {{Op::Mark, 0, 3}, {Op::Mark, 36, 4}, {Op::ClearAll}} << mask(kLine1, kLine2) << QString()
        << false;
    // Clearing works on the whole text and not marker by marker, so blue that no marker accounts
    // for goes too.
    QTest::newRow("nominal: clear all without markers recolours everything")
        << Steps {{Op::Paint, 0, 44}, {Op::ClearAll}} << mask(kLine1, kLine2) << QString() << false;
    QTest::newRow("nominal: cancel keeps markers and colours")
        << Steps {{Op::Mark, 0, 3}, {Op::CancelSelection, 4, 5}}
        << mask(QStringLiteral("BBB................"), kLine2) << QStringLiteral("0+3:The") << false;
    // The one row that ends with marking true: the mode is left by a successful mark or by Cancel.
    QTest::newRow("robustness: mark without a selection goes on marking")
        << Steps {{Op::MarkNothing}} << mask(kLine1, kLine2) << QString() << true;
    // The marker starts at 36 and the new text has 5 characters. Its entry is removed and no
    // colour changes, not even at the end of the text.
    QTest::newRow("robustness: unmark a marker wholly beyond a replaced script")
        << Steps {{Op::Mark, 36, 4},
                  {Op::ReplaceScript, 0, 0, QStringLiteral("short")},
                  {Op::Paint, 0, 5},
                  {Op::Unmark, 1}}
        << QStringLiteral("BBBBB") << QString() << false;
    // The marker covers 2 to 11, of which 2 to 4 still exist. Those three turn normal; 0 and 1
    // keep their blue.
    QTest::newRow("robustness: unmark a marker partly beyond a replaced script")
        << Steps {{Op::Mark, 2, 10},
                  {Op::ReplaceScript, 0, 0, QStringLiteral("short")},
                  {Op::Paint, 0, 5},
                  {Op::Unmark, 1}}
        << QStringLiteral("BB...") << QString() << false;
}

void TstMarkingWorkflow::workflow()
{
    QFETCH(Steps, steps);
    QFETCH(QString, colours);
    QFETCH(QString, listed);
    QFETCH(bool, marking);

    FakeHost host;
    host.setScript(kScript);
    // Needed for the visibility checks: a child's isVisible() is false while its window is hidden.
    host.window.show();
    MarkingWorkflow workflow(host);

    for (const Step &step : steps)
        run(workflow, host, step);

    QCOMPARE(colourMask(*host.rtDoc), colours);
    QCOMPARE(listing(host.oMarkers), listed);
    QCOMPARE(workflow.marking(), marking);
    // Document and control panel show together, mirror and marking panel show together, and the
    // two pairs are opposites.
    QCOMPARE(host.rtDoc->Visible(), !marking);
    QCOMPARE(host.rtMirror->Visible(), marking);
    QCOMPARE(host.picPanel->isVisible(), !marking);
    QCOMPARE(host.picMark->isVisible(), marking);
    QCOMPARE(host.rtDoc->SelLength(), 0);
}

void TstMarkingWorkflow::beginMarkingPutsMirrorInDocumentsPlace()
{
    FakeHost host;
    host.setScript(numberedLines());
    host.paint(50, 8, kMarkerColour); // an earlier marker's blue
    // Scrolled 1500 twips down, so a mirror or caret placed at the start of the script would be
    // noticed.
    host.rtDoc->SetTop(-1500);
    host.window.show();
    // A widget reports focus only in an active window, and the focus check and key events below
    // depend on that.
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    MarkingWorkflow workflow(host);

    // The second round meets what the first left behind: a three-character selection in the mirror
    // and new blue in the document.
    for (int round = 0; round < 2; ++round) {
        workflow.BeginMarking();
        QVERIFY(workflow.marking());
        QVERIFY(!host.rtDoc->Visible());
        QVERIFY(host.rtMirror->Visible());
        QVERIFY(!host.picPanel->isVisible());
        QVERIFY(host.picMark->isVisible());

        QCOMPARE(host.rtMirror->Text(), host.rtDoc->Text());
        QCOMPARE(colourMask(*host.rtMirror), colourMask(*host.rtDoc));
        QCOMPARE(host.rtMirror->Font().name, host.rtDoc->Font().name);
        QCOMPARE(host.rtMirror->Font().size, host.rtDoc->Font().size);
        QCOMPARE(host.rtMirror->BackColor(), host.rtDoc->BackColor());
        QCOMPARE(host.rtMirror->Left(), host.rtDoc->Left());
        QCOMPARE(host.rtMirror->Top(), host.rtDoc->Top());
        QCOMPARE(host.rtMirror->Width(), host.rtDoc->Width());
        QCOMPARE(host.rtMirror->Height(), host.rtDoc->Height());
        QCOMPARE(TwipsRect(host.picMark), TwipsRect(host.picPanel));
        // Retried, since focus may arrive only after further events have been handled.
        QTRY_VERIFY(host.rtMirror->hasFocus());
        // No selection left from the last round; the caret on the first line shown.
        QCOMPARE(host.rtMirror->SelLength(), 0);
        // The boxes lay out real font lines, so this is measured and not kLineHeight; 15 turns
        // pixels into twips.
        const double lineTwips = QFontMetricsF(host.rtDoc->qtFont()).lineSpacing() * 15;
        const int caretLine = host.rtMirror->GetLineFromChar(host.rtMirror->SelStart());
        QVERIFY2(qAbs(caretLine * lineTwips - 1500) <= lineTwips + 60,
                 qPrintable(QString::number(caretLine)));

        // Typing must not shift the mirror's positions against rtDoc's.
        const QString before = host.rtMirror->Text();
        QTest::keyClicks(host.rtMirror, QStringLiteral("xy"));
        QTest::keyClick(host.rtMirror, Qt::Key_Delete);
        QCOMPARE(host.rtMirror->Text(), before);

        // Select three characters with the keyboard, then Mark.
        host.rtMirror->SetSelStart(100 + round * 20);
        host.rtMirror->SetSelLength(0);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(host.rtMirror, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(host.rtMirror->SelLength(), 3);
        workflow.cmdMark_Click();
        QVERIFY(!workflow.marking());
        // One marker a round, added last, so its 1-based index is round + 1.
        QCOMPARE(host.oMarkers.Count(), round + 1);
        const auto marker = host.oMarkers.Item(round + 1);
        QCOMPARE(marker->lStartFrom, 100 + round * 20);
        QCOMPARE(marker->sText, host.rtDoc->Text().mid(100 + round * 20, 3));
        QCOMPARE(colourMask(*host.rtDoc).mid(100 + round * 20, 3), QStringLiteral("BBB"));
        // The document stays where it was; the next round's mirror must show the new blue.
        QCOMPARE(host.rtDoc->Top(), -1500.0f);
    }
}

void TstMarkingWorkflow::jumpTo_data()
{
    QTest::addColumn<qint32>("start");
    QTest::addColumn<qint32>("length");
    // Top of rtDoc inside picBack: zero at the start of the script, negative once scrolled down.
    QTest::addColumn<float>("topBefore");
    QTest::addColumn<float>("viewportHeight");
    QTest::addColumn<float>("topAfter");
    QTest::addColumn<qint32>("selStart");
    QTest::addColumn<qint32>("selLength");

    // T = 292.5 * line, to the nearest twip, halves to even.
    QTest::newRow("nominal: visible marker, no move") << 30 << 4 << 0.0f << 3000.0f << 0.0f << 30 << 4;
    QTest::newRow("nominal: far below, its line to the top (T 44167.5 -> 44168)")
        << 1510 << 8 << 0.0f << 3000.0f << -44168.0f << 1510 << 8;
    QTest::newRow("nominal: above the view, its line to the top (T 292.5 -> 292)")
        << 10 << 4 << -20000.0f << 3000.0f << -292.0f << 10 << 4;
    QTest::newRow("edge: line at the bottom edge exactly stays")
        << 100 << 4 << 0.0f << 2925.0f << 0.0f << 100 << 4;
    QTest::newRow("edge: line one twip below the bottom edge moves")
        << 100 << 4 << 0.0f << 2924.0f << -2925.0f << 100 << 4;
    QTest::newRow("edge: line at the top edge exactly stays")
        << 100 << 4 << -2925.0f << 3000.0f << -2925.0f << 100 << 4;
    // With Top at -2926 the line starts at -1, just out of view, and the move is a single twip.
    QTest::newRow("edge: line one twip above the top edge moves")
        << 100 << 4 << -2926.0f << 3000.0f << -2925.0f << 100 << 4;
    QTest::newRow("robustness: beyond a replaced script, clamped to its last line (T 58207.5 -> 58208)")
        << 100000 << 5 << 0.0f << 3000.0f << -58208.0f << 1998 << 0;
}

void TstMarkingWorkflow::jumpTo()
{
    QFETCH(qint32, start);
    QFETCH(qint32, length);
    QFETCH(float, topBefore);
    QFETCH(float, viewportHeight);
    QFETCH(float, topAfter);
    QFETCH(qint32, selStart);
    QFETCH(qint32, selLength);

    FakeHost host;
    host.setScript(numberedLines());
    // The positions in the data rows rest on this length, so a change to numberedLines fails here
    // first.
    QCOMPARE(host.rtDoc->TextLength(), 1998);
    SetHeight(host.picBack, viewportHeight);
    host.rtDoc->SetTop(topBefore);
    host.window.show();
    // A first marker at position 0, so that choosing row 2 shows that the chosen entry is used and
    // not simply the first.
    auto other = std::make_shared<CMarker>();
    other->lStartFrom = 0;
    other->lLength = 1;
    host.oMarkers.Add(other);
    auto marker = std::make_shared<CMarker>();
    marker->lStartFrom = start;
    marker->lLength = length;
    marker->sText = QStringLiteral("chosen");
    host.oMarkers.Add(marker);
    MarkingWorkflow workflow(host);

    answerDialog(workflow, 2);
    workflow.JumpToMarker();

    QCOMPARE(host.rtDoc->Top(), topAfter);
    QCOMPARE(host.rtDoc->SelStart(), selStart);
    QCOMPARE(host.rtDoc->SelLength(), selLength);
    // Exactly one update, not smooth, even when the marker was already visible and nothing moved.
    QCOMPARE(host.progressCalls, QList<bool> {false});
    QCOMPARE(host.oMarkers.Count(), 2);
}

void TstMarkingWorkflow::jumpToCancelledChangesNothing()
{
    FakeHost host;
    host.setScript(numberedLines());
    host.rtDoc->SetTop(-20000);
    host.window.show();
    auto marker = std::make_shared<CMarker>();
    marker->lStartFrom = 10;
    marker->lLength = 4;
    host.oMarkers.Add(marker);
    MarkingWorkflow workflow(host);

    answerDialog(workflow, -1);
    workflow.JumpToMarker();

    QCOMPARE(host.rtDoc->Top(), -20000.0f);
    QCOMPARE(host.rtDoc->SelLength(), 0);
    QVERIFY(host.progressCalls.isEmpty());
}

void TstMarkingWorkflow::dialogIsKeptAndListsTheCollectionAfterUnmark()
{
    FakeHost host;
    host.setScript(kScript);
    host.window.show();
    MarkingWorkflow workflow(host);
    // The dialog is created on first use, so there is none yet.
    QVERIFY(!workflow.selectionDialog());
    for (const Step &step : Steps {{Op::Mark, 0, 3}, {Op::Mark, 4, 5}, {Op::Mark, 10, 5}})
        run(workflow, host, step);

    QStringList rowsSeen;
    QString captionSeen;
    // Reads the dialog while it is open. It runs twice, hence the clear(). A failed QVERIFY leaves
    // only the lambda, not the test.
    auto inspect = [&] {
        DlgSelectMarker *dialog = workflow.selectionDialog();
        QVERIFY(dialog);
        auto *lvw = dialog->findChild<ListView *>(QStringLiteral("lvwMarkers"));
        auto *select = dialog->findChild<QPushButton *>(QStringLiteral("cmdSelect"));
        QVERIFY(lvw && select);
        rowsSeen.clear();
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            rowsSeen << lvw->topLevelItem(i)->text(1);
        captionSeen = select->text();
    };

    // Queued ahead of the answer: zero timers fire in the order they were started, and the answer
    // closes the dialog.
    QTimer::singleShot(0, inspect);
    answerDialog(workflow, 1);
    workflow.UnmarkMarker();
    QCOMPARE(rowsSeen,
             (QStringList {QStringLiteral("The"), QStringLiteral("quick"), QStringLiteral("brown")}));
    QCOMPARE(captionSeen, QStringLiteral("Unmark"));
    // Kept hidden after use; the pointer is compared below to show that Jump To gets the same
    // dialog with new rows and caption.
    DlgSelectMarker *first = workflow.selectionDialog();
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    QCOMPARE(first->parentWidget(), &host.window);

    QTimer::singleShot(0, inspect);
    answerDialog(workflow, -1);
    workflow.JumpToMarker();
    QCOMPARE(rowsSeen, (QStringList {QStringLiteral("quick"), QStringLiteral("brown")}));
    QCOMPARE(captionSeen, QStringLiteral("Jump To"));
    QCOMPARE(workflow.selectionDialog(), first);
    // "The" is normal again after the unmark, and the cancelled jump left the other two blue.
    QCOMPARE(colourMask(*host.rtDoc), mask(QStringLiteral("....BBBBB.BBBBB...."), kLine2));
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TstMarkingWorkflow)
#include "tst_gui_markingworkflow.moc"
