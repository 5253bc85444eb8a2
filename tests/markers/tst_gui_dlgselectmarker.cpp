// The marker selection dialog: its window, its rows on every showing and its result.

#include "core/twips.h"
#include "markers/cmarkers.h"
#include "markers/dlgselectmarker.h"
#include "platform/listview.h"
#include "platform/platform.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tellora;

namespace {

using Action = std::function<void(DlgSelectMarker &)>;

// Pointers into the dialog, which keeps ownership; each is null if the named control is missing.
// init() checks all three, so the tests use them unchecked.
struct Parts {
    ListView *lvw = nullptr;
    QPushButton *select = nullptr;
    QPushButton *cancel = nullptr;
};

Parts partsOf(DlgSelectMarker &dialog)
{
    return {dialog.findChild<ListView *>(QStringLiteral("lvwMarkers")),
            dialog.findChild<QPushButton *>(QStringLiteral("cmdSelect")),
            dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))};
}

// The start is spread by the count, giving 0, 10 and 20 for the first three markers. The length is
// in UTF-16 units, so an emoji outside the basic plane counts as 2.
void addMarker(CMarkers &markers, const QString &text)
{
    auto marker = std::make_shared<CMarker>();
    marker->lStartFrom = markers.Count() * 10;
    marker->lLength = qint32(text.size());
    marker->sText = text;
    markers.Add(marker);
}

// Shows the dialog modally the way the workflow does, runs `action` inside the showing
// and returns lSelectedIndex. A dialog still open after the action is closed, and
// reported through `leftOpen`, so that a fault cannot hang the test.
qint32 showAndAnswer(DlgSelectMarker &dialog, QWidget &owner, const QString &sAction, const Action &action,
                     bool *leftOpen = nullptr)
{
    dialog.sAction = sAction;
    bool open = false;
    // ShowModal does not return until the dialog is closed, so the action has to be queued
    // beforehand. The timer of 0 ms fires once the event loop inside ShowModal runs, when the
    // dialog is already visible.
    QTimer::singleShot(0, &dialog, [&] {
        action(dialog);
        // Read before the forced reject(), so it tells whether the action itself closed the
        // dialog.
        open = dialog.isVisible();
        if (open)
            dialog.reject();
    });
    ShowModal(&dialog, &owner);
    if (leftOpen)
        *leftOpen = open;
    return dialog.lSelectedIndex;
}

QStringList rowsOf(const ListView &lvw)
{
    QStringList rows;
    // Joins both columns with a bar. The index column is empty, so a row reads "|alpha".
    for (int i = 0; i < lvw.topLevelItemCount(); ++i)
        rows << lvw.topLevelItem(i)->text(0) + u'|' + lvw.topLevelItem(i)->text(1);
    return rows;
}

// The events of a real double-click; QTest::mouseDClick alone sends only the last one.
void doubleClick(QWidget *widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// row counts from 1, like lSelectedIndex, while the list counts from 0. A row past the end gives a
// null item, which leaves no row current, and the select button then does nothing.
void pick(DlgSelectMarker &dialog, int row)
{
    ListView *lvw = partsOf(dialog).lvw;
    lvw->setCurrentItem(lvw->topLevelItem(row - 1));
}

} // namespace

Q_DECLARE_METATYPE(Action)

class TstDlgSelectMarker : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and every data row, so each
    // gets a new owner and dialog.
    void init();
    void cleanup();
    void windowAndControls_data();
    void windowAndControls();
    void columns();
    void rowsAndCaptionOnEveryShowing();
    void result_data();
    void result();
    void rowText_data();
    void rowText();
    void toolTipShowsWholeTextAsPlainText();

private:
    std::unique_ptr<QWidget> m_owner;
    DlgSelectMarker *m_dialog = nullptr;
    // Shared by all tests, since one object runs them all; init() empties it. The dialog is given
    // only its address, so changes made here show up at its next showing.
    CMarkers m_markers;
};

void TstDlgSelectMarker::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(800, 600);
    m_owner->show();
    // Owned by m_owner as its parent, so m_dialog is never deleted directly.
    m_dialog = new DlgSelectMarker(m_owner.get());
    m_dialog->oMarkers = &m_markers;
    m_markers.Clear();
    QVERIFY(partsOf(*m_dialog).lvw);
    QVERIFY(partsOf(*m_dialog).select);
    QVERIFY(partsOf(*m_dialog).cancel);
}

void TstDlgSelectMarker::cleanup()
{
    m_owner.reset(); // takes the dialog with it
    m_dialog = nullptr;
}

void TstDlgSelectMarker::windowAndControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");

    // Rectangles are left, top, width and height in twips. The list has no caption, and its empty
    // one is not compared.
    QTest::newRow("list") << QStringLiteral("lvwMarkers") << QRect(90, 90, 4485, 2325) << QString();
    QTest::newRow("select button") << QStringLiteral("cmdSelect") << QRect(900, 2550, 1305, 435)
                                   << QStringLiteral("&Select");
    QTest::newRow("cancel button") << QStringLiteral("cmdCancel") << QRect(2460, 2550, 1305, 435)
                                   << QStringLiteral("&Cancel");
}

void TstDlgSelectMarker::windowAndControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);

    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Select Marker"));
    QCOMPARE(m_dialog->size(), QSize(twipsToPixels(4680), twipsToPixels(3090)));
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    QVERIFY(!(m_dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(m_dialog->windowFlags() & Qt::WindowCloseButtonHint);

    auto *control = m_dialog->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                   twipsToPixels(twips.height())));
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pointSizeF(), 8.25);
    }
}

void TstDlgSelectMarker::columns()
{
    ListView *lvw = partsOf(*m_dialog).lvw;
    QCOMPARE(lvw->columnCount(), 2);
    QCOMPARE(lvw->headerItem()->text(0), QStringLiteral("Index"));
    QCOMPARE(lvw->headerItem()->text(1), QStringLiteral("Marker"));
    // The index column exists but takes no width, so only the marker text is seen.
    QCOMPARE(lvw->columnWidth(0), 0);
    // 4405 is 80 less than the list's width of 4485.
    QCOMPARE(lvw->columnWidth(1), twipsToPixels(4405));

    // Set up once: showings do not add columns.
    addMarker(m_markers, QStringLiteral("one"));
    showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Unmark"), [](DlgSelectMarker &) {});
    showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Unmark"), [](DlgSelectMarker &) {});
    QCOMPARE(lvw->columnCount(), 2);
}

void TstDlgSelectMarker::rowsAndCaptionOnEveryShowing()
{
    addMarker(m_markers, QStringLiteral("alpha"));
    addMarker(m_markers, QStringLiteral("beta"));
    addMarker(m_markers, QStringLiteral("alpha"));
    QStringList rows;
    QString caption;
    bool visibleDuring = false;
    // One action for all three showings. It first records what is visible, then tries row 3 and
    // the select button, which closes the dialog only if that row exists.
    const Action look = [&](DlgSelectMarker &dialog) {
        visibleDuring = dialog.isVisible() && dialog.isModal();
        rows = rowsOf(*partsOf(dialog).lvw);
        caption = partsOf(dialog).select->text();
        pick(dialog, 3);
        partsOf(dialog).select->click();
    };

    // Rows 1 and 3 have the same text, so 3 shows that the position is returned and not a match by
    // text.
    QCOMPARE(showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Unmark"), look), 3);
    QVERIFY(visibleDuring);
    QCOMPARE(rows,
             (QStringList {QStringLiteral("|alpha"), QStringLiteral("|beta"), QStringLiteral("|alpha")}));
    QCOMPARE(caption, QStringLiteral("Unmark"));
    QVERIFY(!m_dialog->isVisible());

    // After an unmark the next showing lists one row fewer, later rows moved up.
    m_markers.Remove(1);
    // Only two rows remain, so picking row 3 selects nothing, the button leaves the dialog open
    // and the forced close gives -1.
    QCOMPARE(showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Jump To"), look), -1);
    QCOMPARE(rows, (QStringList {QStringLiteral("|beta"), QStringLiteral("|alpha")}));
    QCOMPARE(caption, QStringLiteral("Jump To"));

    // An empty collection gives an empty list.
    m_markers.Clear();
    QCOMPARE(showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Unmark"), look), -1);
    QVERIFY(rows.isEmpty());
}

void TstDlgSelectMarker::result_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<qint32>("expected");
    QTest::addColumn<bool>("leftOpen");

    // Action(...) wraps each lambda because a row value must have exactly the column's type.
    QTest::newRow("nominal: select button with row 2") << Action([](DlgSelectMarker &d) {
        pick(d, 2);
        partsOf(d).select->click();
    }) << 2 << false;
    QTest::newRow("nominal: double-click on row 3 chooses at once") << Action([](DlgSelectMarker &d) {
        ListView *lvw = partsOf(d).lvw;
        // visualItemRect is in viewport coordinates, so the clicks go to the viewport. Item 2,
        // counted from 0, is row 3.
        const QRect rect = lvw->visualItemRect(lvw->topLevelItem(2));
        doubleClick(lvw->viewport(), rect.center());
    }) << 3 << false;
    QTest::newRow("nominal: cancel button") << Action([](DlgSelectMarker &d) {
        // A list row is current here and in the next two cases, so -1 shows that cancelling
        // discards the selection.
        pick(d, 1);
        partsOf(d).cancel->click();
    }) << -1 << false;
    QTest::newRow("nominal: close box counts as cancel") << Action([](DlgSelectMarker &d) {
        pick(d, 1);
        d.close();
    }) << -1 << false;
    QTest::newRow("nominal: Esc counts as cancel") << Action([](DlgSelectMarker &d) {
        pick(d, 1);
        QTest::keyClick(&d, Qt::Key_Escape);
    }) << -1 << false;
    // The expected -1 comes from the forced close; true in the last column records that the button
    // did nothing.
    QTest::newRow("robustness: select with no row selected stays open")
        << Action([](DlgSelectMarker &d) { partsOf(d).select->click(); }) << -1 << true;
    QTest::newRow("robustness: double-click below the rows stays open") << Action([](DlgSelectMarker &d) {
        ListView *lvw = partsOf(d).lvw;
        // 3 px above the viewport's lower edge, where the three rows do not reach.
        doubleClick(lvw->viewport(), QPoint(20, lvw->viewport()->height() - 3));
    }) << -1 << true;
}

void TstDlgSelectMarker::result()
{
    QFETCH(Action, action);
    QFETCH(qint32, expected);
    QFETCH(bool, leftOpen);

    addMarker(m_markers, QStringLiteral("same"));
    addMarker(m_markers, QStringLiteral("same"));
    addMarker(m_markers, QStringLiteral("other"));
    // A result from an earlier showing must not be reused.
    m_dialog->lSelectedIndex = 1;

    bool open = false;
    QCOMPARE(showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Jump To"), action, &open), expected);
    QCOMPARE(open, leftOpen);
    QVERIFY(!m_dialog->isVisible());
}

void TstDlgSelectMarker::rowText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("row");

    const QString pilcrow(QChar(0x00B6));
    QTest::newRow("nominal: one line unchanged")
        << QStringLiteral("Hello world") << QStringLiteral("Hello world");
    // A CR LF pair counts as one break, and the symbol gets a space on either side.
    QTest::newRow("nominal: CR LF breaks shown as a symbol")
        << QStringLiteral("first\r\nsecond")
        << QStringLiteral("first ") + pilcrow + QStringLiteral(" second");
    QTest::newRow("nominal: a blank line between paragraphs is one symbol")
        << QStringLiteral("first\r\n\r\nsecond")
        << QStringLiteral("first ") + pilcrow + QStringLiteral(" second");
    QTest::newRow("nominal: paragraph and line separators")
        << QStringLiteral("a") + QChar::ParagraphSeparator + QStringLiteral("b") + QChar::LineSeparator
            + QStringLiteral("c")
        << QStringLiteral("a ") + pilcrow + QStringLiteral(" b ") + pilcrow + QStringLiteral(" c");
    QTest::newRow("edge: breaks at both ends are dropped")
        << QStringLiteral("\r\nmiddle\r\n") << QStringLiteral("middle");
    QTest::newRow("edge: tabs and runs of spaces become one space")
        << QStringLiteral("a\t\tb    c") << QStringLiteral("a b c");
    // Breaks at the ends are dropped, but here nothing else would remain, so one symbol stands for
    // the text.
    QTest::newRow("edge: nothing but a line break still shows") << QStringLiteral("\r\n") << pilcrow;
    // Cut after 255 units, so with the ellipsis the row has 256.
    QTest::newRow("robustness: very long text cut with an ellipsis")
        << QString(100000, u'x') << QString(255, u'x') + QChar(0x2026);
    // The first emoji fills units 255 and 256; a cut after 255 would keep half of it, so the whole
    // pair goes and 254 units remain.
    QTest::newRow("robustness: cut never splits a surrogate pair") << QString(254, u'x')
            + QStringLiteral("\U0001F600").repeated(10) << QString(254, u'x') + QChar(0x2026);
}

void TstDlgSelectMarker::rowText()
{
    QFETCH(QString, text);
    QFETCH(QString, row);

    QCOMPARE(DlgSelectMarker::RowText(text), row);

    // And the list shows exactly that as the marker's one row.
    addMarker(m_markers, text);
    QString shown;
    showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Unmark"),
                  [&](DlgSelectMarker &d) { shown = partsOf(d).lvw->topLevelItem(0)->text(1); });
    QCOMPARE(shown, row);
}

void TstDlgSelectMarker::toolTipShowsWholeTextAsPlainText()
{
    addMarker(m_markers, QStringLiteral("<b>bold?</b>\r\nsecond line & more"));
    QString tip;
    showAndAnswer(*m_dialog, *m_owner, QStringLiteral("Unmark"),
                  [&](DlgSelectMarker &d) { tip = partsOf(d).lvw->topLevelItem(0)->toolTip(1); });

    // The tip is read back as rich text, the way Qt draws a tool tip that looks like markup: if
    // the marker's own bold tags were not escaped, they would vanish from the plain text. The CR
    // LF comes back as a single line feed.
    QTextDocument rendered;
    rendered.setHtml(tip);
    QCOMPARE(rendered.toPlainText(), QStringLiteral("<b>bold?</b>\nsecond line & more"));
}

QTEST_MAIN(TstDlgSelectMarker)
#include "tst_gui_dlgselectmarker.moc"
