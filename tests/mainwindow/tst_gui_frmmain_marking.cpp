// Marking through the real main window: F5, the panels' places, commands ignored while
// marking, Cancel and Esc, keys moving the hidden script, Mark, and Jump To / Unmark through
// the real selection dialog; the size the script is shown at.

#include "core/colourvalue.h"
#include "core/documentmeasure.h"
#include "core/millisecondclock.h"
#include "core/rounding.h"
#include "mainwindow/frmmain.h"
#include "markers/cmarkers.h"
#include "markers/dlgselectmarker.h"
#include "platform/control.h"
#include "platform/listview.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "platform/toolbar.h"
#include "windowtesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace tellora;
using namespace tellora::test;

namespace {

// The line number is zero-padded to three digits, so every line has the same length for up to 999
// lines and tests can compute a position by multiplying. One line is 53 characters and each break
// counts as two, so line k (from 0) starts at 55 * k. The last line has no break after it.
QString longScript(int lines)
{
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("Line %1 of the script that the presenter reads aloud")
                    .arg(i + 1, 3, 10, QChar(u'0'));
    return text.join(QStringLiteral("\r\n"));
}

// The colour the box draws the character at box position `position` in (positions count
// a line break as two characters, the document as one).
QRgb colourAt(const RichTextBox &box, qint32 position)
{
    // QTextCursor::charFormat() gives the format of the character before the cursor, hence the +
    // 1. Example with longScript: box position 110, the start of the third line, has two breaks
    // before it, so the character is at document position 108 and the cursor goes to 109.
    const QString text = box.Text();
    const int breaksBefore = int(text.left(position).count(QStringLiteral("\r\n")));
    QTextCursor cursor(box.document());
    cursor.setPosition(position - breaksBefore + 1);
    return cursor.charFormat().foreground().color().rgb();
}

// Whether every character of [start, start + length) is drawn in `colour`.
bool stretchIs(const RichTextBox &box, qint32 start, qint32 length, QRgb colour)
{
    // Stops at the first character in another colour. A length of 0 gives true, so callers must
    // pass a real length for the check to mean anything.
    for (qint32 p = start; p < start + length; ++p)
        if (colourAt(box, p) != colour)
            return false;
    return true;
}

// Builds a marker by hand, without going through marking: it colours the stretch in the box and
// records the same stretch in the list. Both halves are needed, because the tests check the colour
// and the record separately.
void addMarker(CMarkers &markers, RichTextBox &rtDoc, qint32 start, qint32 length)
{
    rtDoc.SetSelStart(start);
    rtDoc.SetSelLength(length);
    rtDoc.SetSelColor(kMarkerColour);
    auto marker = std::make_shared<CMarker>();
    marker->lStartFrom = start;
    marker->lLength = length;
    // The text has to be read while the stretch is still selected. The next line empties the
    // selection, so tests that later expect SelLength() 0 or a new selection start from a known
    // state.
    marker->sText = rtDoc.SelText();
    rtDoc.SetSelLength(0);
    markers.Add(std::move(marker));
}

} // namespace

// Every test function and every data row gets its own FrmMain from init(), so marking, full
// screen, markers and scroll position never carry over. Only the configuration directory and the
// clock are shared between them.
class TestFrmMainMarking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void f5EntersAndLeaves_data();
    void f5EntersAndLeaves();
    void commandsIgnoredWhileMarking();
    void scrollKeysMoveHiddenScript_data();
    void scrollKeysMoveHiddenScript();
    void wheelScrollsTheMarkingCopy_data();
    void wheelScrollsTheMarkingCopy();
    void markSelectionFromMirror();
    void markWithoutSelectionGoesOn();
    void markingKeepsTheShownSize_data();
    void markingKeepsTheShownSize();
    void dialogCommands_data();
    void dialogCommands();

private:
    // Controls are looked up afresh in each test; the pointers belong to the window and die with
    // it in cleanup().
    template<typename T> T *control(const char *name) { return requireControl<T>(*m_window, name); }
    void pressF5();
    // Runs `command` and, once its selection dialog shows, picks `row` (1-based) and clicks
    // the select button, or cancels for row -1. Returns whether the dialog was found.
    bool runWithDialog(const QString &command, int row, QString *caption = nullptr);

    QTemporaryDir m_config;
    // Declared before m_window so that it is destroyed after the window that was given its
    // address. No test here moves it.
    ManualClock m_clock;
    std::unique_ptr<FrmMain> m_window;
};

void TestFrmMainMarking::initTestCase()
{
    // Without a valid directory the path below would be empty. The variable must be set before the
    // first window is made, so that configuration kept under XDG_CONFIG_HOME goes to the temporary
    // directory and not to the user's own.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestFrmMainMarking::init()
{
    m_window = std::make_unique<FrmMain>(&m_clock);
    m_window->show();
    // Focus and geometry are only dependable once the window is really on screen, and most of the
    // tests rely on one or the other.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    control<RichTextBox>("rtDoc")->SetText(longScript(300));
    // The layout is redone for the new text before its height is read. The check after it makes
    // sure that the script is long enough to scroll well past one viewport; if it fails, the test
    // function is not run.
    m_window->ArrangeControls();
    QVERIFY(m_window->documentHeight() > 3 * m_window->viewportHeight());
}

// Qt Test calls this even when a check has ended the test early, so a window left in marking or
// full screen does not reach the next row.
void TestFrmMainMarking::cleanup() { m_window.reset(); }

void TestFrmMainMarking::pressF5()
{
    auto *txtFocus = control<QLineEdit>("txtFocus");
    // keyClick() delivers to the widget it is given whatever has the focus; setting the focus too
    // makes the state match that of a user typing there.
    txtFocus->setFocus();
    QTest::keyClick(txtFocus, Qt::Key_F5);
}

bool TestFrmMainMarking::runWithDialog(const QString &command, int row, QString *caption)
{
    bool found = false;
    // RunCommand() does not return while the modal dialog is open, so the answer has to be queued
    // beforehand. The zero timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        // The cast gives null both when no modal widget is up and when it is some other dialog;
        // `found` then stays false and the caller's check fails.
        auto *dialog = qobject_cast<DlgSelectMarker *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        found = true;
        auto *select = dialog->findChild<QPushButton *>(QStringLiteral("cmdSelect"));
        auto *list = dialog->findChild<ListView *>(QStringLiteral("lvwMarkers"));
        // The dialog must be closed on this path too, or RunCommand() would never return. `found`
        // is already true here, but the caption stays unset, so the caller's caption comparison
        // reports the failure.
        if (!select || !list || row > list->topLevelItemCount()) {
            dialog->reject();
            return;
        }
        // Read before the dialog is answered, and ahead of the cancel branch, so cancelled rows
        // check the caption as well.
        if (caption)
            *caption = select->text();
        if (row < 0) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            return;
        }
        // Rows are 1-based for the caller and 0-based in the list: row 2 is topLevelItem(1).
        list->setCurrentItem(list->topLevelItem(row - 1));
        QTest::mouseClick(select, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject(); // never hang the test on a dialog that stays open
    });
    m_window->RunCommand(command);
    return found;
}

// inMirror matters only in rows where byEsc is true; the Cancel button rows leave it false.
void TestFrmMainMarking::f5EntersAndLeaves_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("byEsc"); // else by the Cancel button
    QTest::addColumn<bool>("inMirror"); // Esc typed where the user selects
    QTest::newRow("normal window, Esc") << false << true << false;
    QTest::newRow("normal window, Esc in the marking copy") << false << true << true;
    QTest::newRow("normal window, Cancel button") << false << false << false;
    QTest::newRow("full screen, Esc") << true << true << false;
    QTest::newRow("full screen, Cancel button") << true << false << false;
}

void TestFrmMainMarking::f5EntersAndLeaves()
{
    QFETCH(bool, fullScreen);
    QFETCH(bool, byEsc);
    QFETCH(bool, inMirror);

    auto *rtDoc = control<RichTextBox>("rtDoc");
    auto *rtMirror = control<RichTextBox>("rtMirror");
    auto *picPanel = control<QWidget>("picPanel");
    auto *picMark = control<QWidget>("picMark");
    auto *tlbMain = control<QWidget>("tlbMain");
    if (fullScreen) {
        m_window->ToggleFullScreen(true);
        // The new size arrives through the event loop, so this polls until the layout has
        // followed. Setting the document top earlier could let the pending resize disturb it.
        QTRY_COMPARE(Height(control<QWidget>("picBack")), ClientHeight(m_window.get()) - 50);
    }
    m_window->setDocumentTop(-2400);
    addMarker(m_window->markers(), *rtDoc, 10, 5);
    // The prompter is started so that the check on running() below proves F5 stops it; on an idle
    // window that check would pass for nothing.
    m_window->RunCommand(QStringLiteral("Start"));

    pressF5();

    QVERIFY(m_window->marking());
    QVERIFY(!m_window->running());
    QVERIFY(rtMirror->Visible());
    QVERIFY(!rtDoc->Visible());
    // The copy has to lie exactly over the script's place, including the scrolled top, so that the
    // user sees no jump when one replaces the other.
    QCOMPARE(rtMirror->Left(), rtDoc->Left());
    QCOMPARE(rtMirror->Top(), rtDoc->Top());
    QCOMPARE(rtMirror->Width(), rtDoc->Width());
    QCOMPARE(rtMirror->Height(), rtDoc->Height());
    QCOMPARE(rtDoc->Top(), -2400.0f);
    QCOMPARE(rtMirror->Text(), rtDoc->Text());
    QVERIFY(stretchIs(*rtMirror, 10, 5, toQColor(kMarkerColour).rgb()));
    QCOMPARE(rtMirror->BackColor(), rtDoc->BackColor());
    QVERIFY(picMark->isVisible());
    QVERIFY(!picPanel->isVisible());
    // The marking panel takes over the place of the normal one, and only one of them is visible at
    // a time.
    QCOMPARE(TwipsRect(picMark), TwipsRect(picPanel));
    QVERIFY(picMark->geometry().bottom() < m_window->height());
    QCOMPARE(tlbMain->isVisible(), !fullScreen);

    if (byEsc && inMirror) {
        // Entering marking must itself have given the copy the focus. This is checked before the
        // key is sent, since keyClick() would deliver it there regardless.
        QCOMPARE(QApplication::focusWidget(), rtMirror);
        QTest::keyClick(rtMirror, Qt::Key_Escape);
    } else if (byEsc) {
        auto *txtFocus = control<QLineEdit>("txtFocus");
        txtFocus->setFocus();
        QTest::keyClick(txtFocus, Qt::Key_Escape);
    } else {
        QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    }

    QVERIFY(!m_window->marking());
    // Esc and Cancel end marking only; the window itself must stay open, and in full screen it
    // must stay in full screen.
    QVERIFY(m_window->isVisible());
    QVERIFY(rtDoc->Visible());
    QVERIFY(!rtMirror->Visible());
    QVERIFY(!picMark->isVisible());
    QVERIFY(picPanel->isVisible());
    QCOMPARE(tlbMain->isVisible(), !fullScreen);
    QCOMPARE(m_window->fullScreen(), fullScreen);
    QCOMPARE(rtDoc->Top(), -2400.0f);
    // Cancelling leaves the earlier marker and its colour alone, and the ten characters before it
    // still have the plain text colour.
    QCOMPARE(m_window->markers().Count(), 1);
    QVERIFY(stretchIs(*rtDoc, 10, 5, toQColor(kMarkerColour).rgb()));
    QVERIFY(stretchIs(*rtDoc, 0, 10, toQColor(m_window->foreColor()).rgb()));
}

void TestFrmMainMarking::commandsIgnoredWhileMarking()
{
    auto *rtDoc = control<RichTextBox>("rtDoc");
    // The marker gives ClearAll something to remove, and the scrolled top gives Reset something to
    // undo. Without them those clicks could take effect unnoticed.
    addMarker(m_window->markers(), *rtDoc, 0, 8);
    m_window->setDocumentTop(-1200);
    pressF5();
    QVERIFY(m_window->marking());

    // Through the toolbar, as the presenter would click them.
    auto *toolbar = control<Toolbar>("tlbMain");
    // Had they been obeyed, these clicks would show up in running(), the top, the marker count and
    // colour, or fullScreen(), all checked below.
    for (const char *key : {"Start", "Reset", "ClearAll", "Mark", "FullScreen"})
        QTest::mouseClick(toolbar->button(QLatin1String(key)), Qt::LeftButton);

    QVERIFY(m_window->marking());
    QVERIFY(!m_window->running());
    QVERIFY(!m_window->fullScreen());
    QCOMPARE(rtDoc->Top(), -1200.0f);
    QCOMPARE(m_window->markers().Count(), 1);
    QVERIFY(stretchIs(*rtDoc, 0, 8, toQColor(kMarkerColour).rgb()));
    QVERIFY(control<QWidget>("picMark")->isVisible());

    // Exit is the exception: while marking it ends marking, and the window stays open.
    QTest::mouseClick(toolbar->button(QStringLiteral("Exit")), Qt::LeftButton);
    QVERIFY(!m_window->marking());
    QVERIFY(m_window->isVisible());
}

void TestFrmMainMarking::scrollKeysMoveHiddenScript_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<float>("top"); // from -3000
    // A line step is 605, so Down gives -3000 - 605 = -3605 and Up gives -2395. Page Down moves
    // 3005, and Home goes to 0 from anywhere.
    QTest::newRow("Down") << int(Qt::Key_Down) << -3605.0f;
    QTest::newRow("Up") << int(Qt::Key_Up) << -2395.0f;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << -6005.0f;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0.0f;
}

void TestFrmMainMarking::wheelScrollsTheMarkingCopy_data()
{
    QTest::addColumn<int>("notches"); // positive: away from the user
    QTest::addColumn<float>("mirrorTop");
    // Each notch moves the copy by 605: two toward the user give -4210, one away gives -2395. Six
    // away would reach -3000 + 3630 = 630, but the top is held at 0.
    QTest::newRow("toward the user: on") << -2 << -3000.0f - 2 * 605;
    QTest::newRow("away: back") << 1 << -3000.0f + 605;
    QTest::newRow("away past the start stops there") << 6 << 0.0f;
}

// The wheel moves what the user sees while marking, the copy; the hidden script stays, so
// it has not jumped when marking ends.
void TestFrmMainMarking::wheelScrollsTheMarkingCopy()
{
    QFETCH(int, notches);
    QFETCH(float, mirrorTop);
    auto *rtDoc = control<RichTextBox>("rtDoc");
    auto *rtMirror = control<RichTextBox>("rtMirror");
    m_window->setDocumentTop(-3000);
    pressF5();
    QVERIFY(m_window->marking());
    QCOMPARE(rtMirror->Top(), -3000.0f);
    const QPoint centre = rtMirror->rect().center();
    for (int i = 0; i < std::abs(notches); ++i) {
        // One event is sent per notch, since 120 is Qt's angle for a single notch. The pixel delta
        // is left null, so only the angle can drive the scrolling. A scroll area receives wheel
        // events through its viewport, which is why the event goes there.
        QWheelEvent wheel(centre, rtMirror->mapToGlobal(centre), QPoint(),
                          QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(rtMirror->viewport(), &wheel);
    }
    QCOMPARE(rtMirror->Top(), mirrorTop);
    QCOMPARE(rtDoc->Top(), -3000.0f);
    control<QPushButton>("cmdCancel")->click();
    // The copy's scroll position is dropped on leaving; the script comes back where it was.
    QCOMPARE(rtDoc->Top(), -3000.0f);
}

void TestFrmMainMarking::scrollKeysMoveHiddenScript()
{
    QFETCH(int, key);
    QFETCH(float, top);

    auto *rtDoc = control<RichTextBox>("rtDoc");
    auto *rtMirror = control<RichTextBox>("rtMirror");
    m_window->setDocumentTop(-3000);
    pressF5();
    QVERIFY(m_window->marking());

    auto *txtFocus = control<QLineEdit>("txtFocus");
    // The key goes to txtFocus, not to the copy, where arrow keys work on the text instead.
    txtFocus->setFocus();
    QTest::keyClick(txtFocus, Qt::Key(key));
    QCOMPARE(rtDoc->Top(), top);
    // The opposite of the wheel: the key moves the hidden script while the copy stays put. After
    // Cancel the script appears at its new top, not at the copy's.
    QCOMPARE(rtMirror->Top(), -3000.0f);
    QVERIFY(m_window->marking());

    QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    QVERIFY(rtDoc->Visible());
    QCOMPARE(rtDoc->Top(), top);
    QCOMPARE(m_window->documentTop(), top);
}

void TestFrmMainMarking::markSelectionFromMirror()
{
    auto *rtDoc = control<RichTextBox>("rtDoc");
    auto *rtMirror = control<RichTextBox>("rtMirror");
    const QRgb fore = toQColor(m_window->foreColor()).rgb();
    const QRgb blue = toQColor(kMarkerColour).rgb();
    // Pins the marker colour to a literal value, so the colour checks below do not merely compare
    // the constant with itself.
    QCOMPARE(blue, qRgb(0, 0, 255));

    // Line 3 starts at 2 x (line length + 2): select "Line 003" with the keyboard.
    const qint32 lineLength = qint32(longScript(1).size());
    // With 53 characters per line this is 2 * 55 = 110, and the eight key presses below select 110
    // to 117.
    const qint32 start = 2 * (lineLength + 2);
    pressF5();
    QVERIFY(m_window->marking());
    const int speed = m_window->speed();
    rtMirror->setFocus();
    rtMirror->SetSelStart(start);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(rtMirror, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(rtMirror->SelText(), QStringLiteral("Line 003"));
    QCOMPARE(m_window->speed(), speed); // the keys selected; they did not reach the prompter

    QTest::mouseClick(control<QPushButton>("cmdMark"), Qt::LeftButton);

    QVERIFY(!m_window->marking());
    QVERIFY(rtDoc->Visible());
    QVERIFY(!rtMirror->Visible());
    QVERIFY(control<QWidget>("picPanel")->isVisible());
    QVERIFY(stretchIs(*rtDoc, start, 8, blue));
    // Positions start - 2 and start - 1 are the line break, so start - 3 is the last letter of the
    // line before. Together with the check at start + 8 this proves the colour stops exactly at
    // the selection's edges.
    QCOMPARE(colourAt(*rtDoc, start - 3), fore); // the end of the line before
    QCOMPARE(colourAt(*rtDoc, start + 8), fore);
    QCOMPARE(rtDoc->SelLength(), 0);
    QCOMPARE(m_window->markers().Count(), 1);
    // Item() counts from 1. The record must hold positions in the script's own counting, breaks as
    // two characters, just as they were selected in the copy.
    const CMarkers::Record marker = m_window->markers().Item(1);
    QCOMPARE(marker->lStartFrom, start);
    QCOMPARE(marker->lLength, 8);
    QCOMPARE(marker->sText, QStringLiteral("Line 003"));
}

void TestFrmMainMarking::markWithoutSelectionGoesOn()
{
    pressF5();
    auto *rtMirror = control<RichTextBox>("rtMirror");
    // Places the caret without selecting anything. Mark then adds no empty marker and keeps
    // marking open, so the user can still select.
    rtMirror->SetSelStart(40);
    QTest::mouseClick(control<QPushButton>("cmdMark"), Qt::LeftButton);
    QVERIFY(m_window->marking());
    QVERIFY(rtMirror->Visible());
    QCOMPARE(m_window->markers().Count(), 0);
}

void TestFrmMainMarking::markingKeepsTheShownSize_data()
{
    QTest::addColumn<bool>("capped"); // the font is larger than the prompter area allows
    QTest::addColumn<bool>("markStretch"); // else marking is cancelled
    QTest::newRow("capped font, Cancel") << true << false;
    QTest::newRow("capped font, Mark") << true << true;
    QTest::newRow("font within the cap, Cancel") << false << false;
    QTest::newRow("font within the cap, Mark") << false << true;
}

// The marking copy shows the script's own document: entering and leaving marking must
// not lay it out at another size, or the script jumps and its lines no longer fit.
void TestFrmMainMarking::markingKeepsTheShownSize()
{
    QFETCH(bool, capped);
    QFETCH(bool, markStretch);

    auto *rtDoc = control<RichTextBox>("rtDoc");
    auto *rtMirror = control<RichTextBox>("rtMirror");
    const double cap = largestFittingFontSize(m_window->viewportHeight());
    // Keeps the smaller font of the uncapped rows, cap - 20, above 10 points.
    QVERIFY2(cap > 30, qPrintable(QString::number(cap)));
    BoxFont font = rtDoc->Font();
    // Example: with a cap of 80 the capped rows ask for 140 and must be shown at 80, while the
    // others ask for 60 and are shown at 60.
    font.size = capped ? cap + 60 : cap - 20;
    rtDoc->SetFont(font);
    m_window->ArrangeControls();
    const double shown = capped ? cap : font.size;
    QCOMPARE(rtDoc->DisplaySize(), shown);
    // Checked on the document as well as the box, since the document's default font is what
    // decides the actual layout.
    QCOMPARE(rtDoc->document()->defaultFont().pointSizeF(), shown);
    m_window->setDocumentTop(-3000);
    // These measures are taken before F5 as the reference for everything after it. The index of
    // the last line counts wrapped lines, so it changes if the text is laid out at another size
    // even when the reported size looks right.
    const float lineHeight = m_window->lineHeight();
    const float documentHeight = m_window->documentHeight();
    const qint32 lastLine = rtDoc->GetLineFromChar(rtDoc->TextLength());
    QVERIFY(lastLine > 300); // the lines wrap, so a size change moves them

    pressF5();
    QVERIFY(m_window->marking());
    QCOMPARE(rtMirror->DisplaySize(), shown);
    QCOMPARE(rtMirror->document()->defaultFont().pointSizeF(), shown);
    QCOMPARE(rtMirror->GetLineFromChar(rtMirror->TextLength()), lastLine);

    if (markStretch) {
        rtMirror->SetSelStart(10);
        rtMirror->SetSelLength(8);
        QTest::mouseClick(control<QPushButton>("cmdMark"), Qt::LeftButton);
        QCOMPARE(m_window->markers().Count(), 1);
    } else {
        QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    }

    QVERIFY(!m_window->marking());
    // The size asked for and the size shown differ in the capped rows; marking must not write the
    // capped size back as the font's own.
    QCOMPARE(rtDoc->Font().size, font.size); // the size asked for is kept
    QCOMPARE(rtDoc->DisplaySize(), shown);
    QCOMPARE(rtDoc->document()->defaultFont().pointSizeF(), shown);
    QCOMPARE(rtDoc->GetLineFromChar(rtDoc->TextLength()), lastLine);
    QCOMPARE(m_window->documentTop(), -3000.0f);
    // Laid out again as the window would after any change: still the same.
    m_window->ArrangeControls();
    QCOMPARE(m_window->lineHeight(), lineHeight);
    QCOMPARE(m_window->documentHeight(), documentHeight);
    QCOMPARE(rtDoc->GetLineFromChar(rtDoc->TextLength()), lastLine);
}

void TestFrmMainMarking::dialogCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<float>("top"); // expected rtDoc Top; the view starts at -600
    // 1 or 2 means that marker's stretch must be selected; it is a marker number, not a text
    // position.
    QTest::addColumn<int>("selStart"); // -1: no selection expected
    QTest::addColumn<int>("count"); // markers left

    // Marker 1 lies in the visible part, marker 2 near the end of the script.
    QTest::newRow("Jump To a visible marker: no move, selected")
        << QStringLiteral("JumpTo") << 1 << QStringLiteral("Jump To") << -600.0f << 1 << 2;
    // 1.0f is only a sign that the test must work out the top itself: the tops expected here are
    // never positive, and the real value depends on the font and wrapping.
    QTest::newRow("Jump To a marker far below: its line at the top")
        << QStringLiteral("JumpTo") << 2 << QStringLiteral("Jump To") << 1.0f << 2 << 2;
    QTest::newRow("Jump To cancelled")
        << QStringLiteral("JumpTo") << -1 << QStringLiteral("Jump To") << -600.0f << -1 << 2;
    QTest::newRow("Unmark the far marker")
        << QStringLiteral("Unmark") << 2 << QStringLiteral("Unmark") << -600.0f << -1 << 1;
    QTest::newRow("Unmark cancelled")
        << QStringLiteral("Unmark") << -1 << QStringLiteral("Unmark") << -600.0f << -1 << 2;
}

void TestFrmMainMarking::dialogCommands()
{
    QFETCH(QString, command);
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(float, top);
    QFETCH(int, selStart);
    QFETCH(int, count);

    auto *rtDoc = control<RichTextBox>("rtDoc");
    // Unlike in the marking test, this length includes the line break, so it is 55. The markers
    // start at 2 * 55 + 5 = 115 and 250 * 55 + 5 = 13755, covering "003 of" and "251 of".
    const qint32 lineLength = qint32(longScript(1).size()) + 2;
    const qint32 nearLine = 2, farLine = 250; // lines of the script
    const qint32 starts[] = {nearLine * lineLength + 5, farLine * lineLength + 5};
    addMarker(m_window->markers(), *rtDoc, starts[0], 6);
    addMarker(m_window->markers(), *rtDoc, starts[1], 6);
    m_window->setDocumentTop(-600);
    // Started so that the check below proves that opening the dialog command stops the prompter,
    // whether it is then confirmed or cancelled.
    m_window->RunCommand(QStringLiteral("Start"));

    QString shownCaption;
    QVERIFY2(runWithDialog(command, row, &shownCaption), "no selection dialog");
    QCOMPARE(shownCaption, caption);
    QVERIFY(!m_window->running());

    // The far marker's line at the viewport's top: one font line per line above it.
    const double farT
        = roundHalfEven(double(m_window->lineHeight()) * double(rtDoc->GetLineFromChar(starts[1])));
    // With the top at -600 the visible part ends at 600 plus the viewport height. The far marker
    // has to lie below that, or Jump To would have no reason to move.
    QVERIFY(farT > 600 + double(m_window->viewportHeight()));
    const float expectedTop = top > 0 ? -float(farT) : top;
    QCOMPARE(rtDoc->Top(), expectedTop);
    QCOMPARE(m_window->markers().Count(), count);
    if (selStart > 0) {
        QCOMPARE(rtDoc->SelStart(), starts[selStart - 1]);
        QCOMPARE(rtDoc->SelLength(), 6);
    } else {
        QCOMPARE(rtDoc->SelLength(), 0);
    }
    const QRgb blue = toQColor(kMarkerColour).rgb();
    const QRgb fore = toQColor(m_window->foreColor()).rgb();
    QVERIFY(stretchIs(*rtDoc, starts[0], 6, blue));
    // Only the row that unmarks the far marker leaves a count of 1, and there its stretch must
    // return to the plain text colour. The near marker stays blue in every row.
    QVERIFY(stretchIs(*rtDoc, starts[1], 6, count == 2 ? blue : fore));
}

// Makes the QApplication the widgets need. The moc output is included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestFrmMainMarking)
#include "tst_gui_frmmain_marking.moc"
