/*
 * Checks the controls and helper functions laid over Qt widgets: colour values, geometry in twips,
 * pointer codes, toolbar, slider, progress bar, list view and tool images. Much of it sets a value
 * through the layer, then compares what the layer reads back with what the Qt widget underneath
 * received, which may be rounded, clamped or resolved to a palette colour. Geometry converts at 15
 * twips to the pixel. Each test builds its own controls; only the application palette is shared,
 * and the test that changes it puts it back.
 */
#include "core/colourvalue.h"
#include "platform/control.h"
#include "platform/imagelist.h"
#include "platform/listview.h"
#include "platform/progressbar.h"
#include "platform/slider.h"
#include "platform/systemcolours.h"
#include "platform/toolbar.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tellora;

namespace {

// Serves as button keys, captions and image keys. The order matters, because toolbarButtons
// compares the whole list with the toolbar's own.
const QStringList kKeys = {QStringLiteral("Start"),   QStringLiteral("Stop"),     QStringLiteral("Reset"),
                           QStringLiteral("Up"),      QStringLiteral("Down"),     QStringLiteral("Plus"),
                           QStringLiteral("Minus"),   QStringLiteral("Mark"),     QStringLiteral("Unmark"),
                           QStringLiteral("JumpTo"),  QStringLiteral("ClearAll"), QStringLiteral("Edit"),
                           QStringLiteral("Options"), QStringLiteral("Exit")};

// Every role a distinct colour, so a wrong mapping cannot pass by coincidence.
QPalette distinctPalette()
{
    QPalette p;
    // The counter runs on through all three groups, so one role also differs between groups. Red
    // alone tells the colours apart: 3 and 256 share no factor, so n * 3 % 256 repeats only after
    // 256 steps, far more than are taken here.
    int n = 1;
    for (int g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int r = 0; r < QPalette::NColorRoles; ++r, ++n)
            p.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                       QColor(n * 3 % 256, n * 7 % 256, n * 11 % 256));
    }
    return p;
}

} // namespace

class TstControls : public QObject {
    Q_OBJECT

private slots:
    void systemColours_data();
    void systemColours();
    void plainColoursRoundTrip();
    void geometryReadsBackFractions();
    void backColorKeepsSystemValue();
    void mousePointerCodes_data();
    void mousePointerCodes();
    void toolbarButtons();
    void toolbarWrapsWhenNarrow();
    void sliderChangeAndScroll();
    void progressKeepsFractions_data();
    void progressKeepsFractions();
    void listViewReport();
    void toolImagesHaveEveryKey();
};

void TstControls::systemColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");

    QTest::newRow("5 window background") << 5 << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("8 window text") << 8 << int(QPalette::Active) << int(QPalette::Text);
    QTest::newRow("13 highlight") << 13 << int(QPalette::Active) << int(QPalette::Highlight);
    QTest::newRow("14 highlighted text") << 14 << int(QPalette::Active) << int(QPalette::HighlightedText);
    QTest::newRow("15 button face") << 15 << int(QPalette::Active) << int(QPalette::Button);
    // The only row from the disabled group, and the reason the table needs a group column.
    QTest::newRow("17 grey text") << 17 << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("18 button text") << 18 << int(QPalette::Active) << int(QPalette::ButtonText);
    QTest::newRow("24 tooltip background") << 24 << int(QPalette::Active) << int(QPalette::ToolTipBase);
    // An index outside the mapping must still give a usable colour.
    QTest::newRow("robustness: unknown 99 gives window text")
        << 99 << int(QPalette::Active) << int(QPalette::WindowText);
}

void TstControls::systemColours()
{
    QFETCH(int, index);
    QFETCH(int, group);
    QFETCH(int, role);
    const QPalette saved = QApplication::palette();
    const QPalette p = distinctPalette();
    QApplication::setPalette(p);
    // The colour has to be resolved while the test palette is in force.
    const QColor got = toQColor(systemColour(index));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the test palette to the tests that follow.
    QApplication::setPalette(saved);
    QCOMPARE(got, p.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
}

void TstControls::plainColoursRoundTrip()
{
    QCOMPARE(toQColor(kMarkerColour), QColor(0, 0, 255));
    // Red is in the low byte: 12648447 is 0xC0FFFF, so red is 0xFF, green 0xFF and blue 0xC0,
    // which is 192.
    QCOMPARE(toQColor(12648447), QColor(255, 255, 192));
    QCOMPARE(fromQColor(QColor(0, 192, 0)), 49152);
    // Three different bytes, so any swap in one direction shows. The same swap in both directions
    // would cancel out here, and the fixed pairs above catch that.
    QCOMPARE(fromQColor(toQColor(0x123456)), 0x123456);
}

void TstControls::geometryReadsBackFractions()
{
    QWidget parent;
    auto *picLine = new QWidget(&parent);
    Move(picLine, 3777.5f, -22.25f, 1000.75f, -30.0f);
    QCOMPARE(Left(picLine), 3777.5f);
    QCOMPARE(Top(picLine), -22.25f);
    QCOMPARE(Width(picLine), 1000.75f);
    QCOMPARE(Height(picLine), -30.0f);
    // In pixels, 3777.5 / 15 = 251.8 becomes 252, -22.25 / 15 = -1.5 becomes -1 and 1000.75 / 15 =
    // 66.7 becomes 67. The negative height is 0 on the widget although Height still returns -30.
    QCOMPARE(picLine->geometry(), QRect(252, -1, 67, 0));
    // Setting one side must not recompute the others from pixels: the left edge would then come
    // back as 252 * 15 = 3780 instead of 3777.5.
    SetHeight(picLine, 450.5f);
    QCOMPARE(Height(picLine), 450.5f);
    QCOMPARE(Left(picLine), 3777.5f);
    // Moved by someone else (a layout): the widget's own place counts again.
    picLine->setGeometry(10, 20, 30, 40);
    // The remembered fractions no longer apply, so the result is the pixel geometry times 15: 10,
    // 20, 30, 40 give 150, 300, 450, 600.
    QCOMPARE(TwipsRect(picLine), QRectF(150, 300, 450, 600));
}

void TstControls::backColorKeepsSystemValue()
{
    QWidget picBack;
    SetBackColor(&picBack, systemColour(15));
    // The system value itself comes back, not the plain colour it stands for at the moment.
    QCOMPARE(BackColor(&picBack), systemColour(15));
    // A plain child widget does not paint its palette background unless this is on, so the colour
    // would be set but not seen.
    QVERIFY(picBack.autoFillBackground());
    QCOMPARE(picBack.palette().color(picBack.backgroundRole()), toQColor(systemColour(15)));
    SetBackColor(&picBack, 12648447);
    QCOMPARE(picBack.palette().color(picBack.backgroundRole()), QColor(255, 255, 192));
    // The tag is text, so a number stored in it returns with the same digits.
    SetTag(&picBack, QStringLiteral("-2147483630"));
    QCOMPARE(Tag(&picBack), QStringLiteral("-2147483630"));
}

void TstControls::mousePointerCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shape");

    QTest::newRow("1 arrow") << 1 << int(Qt::ArrowCursor);
    QTest::newRow("2 cross") << 2 << int(Qt::CrossCursor);
    QTest::newRow("3 I-beam") << 3 << int(Qt::IBeamCursor);
    QTest::newRow("7 north-south") << 7 << int(Qt::SizeVerCursor);
    QTest::newRow("9 west-east") << 9 << int(Qt::SizeHorCursor);
    QTest::newRow("11 hourglass") << 11 << int(Qt::WaitCursor);
    QTest::newRow("12 no drop") << 12 << int(Qt::ForbiddenCursor);
    QTest::newRow("15 size all") << 15 << int(Qt::SizeAllCursor);
}

void TstControls::mousePointerCodes()
{
    QFETCH(int, code);
    QFETCH(int, shape);
    QWidget parent;
    // A shape that no row uses, so the container's pointer cannot be mistaken for one set by code.
    parent.setCursor(Qt::PointingHandCursor);
    auto *w = new QWidget(&parent);
    SetMousePointer(w, code);
    QCOMPARE(int(w->cursor().shape()), shape);
    QCOMPARE(MousePointer(w), code);
    // 0 is the default: the container's pointer shows again.
    SetMousePointer(w, 0);
    // The child must have no cursor of its own left; setting an arrow for code 0 would hide the
    // container's hand.
    QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(MousePointer(w), 0);
}

void TstControls::toolbarButtons()
{
    // Declared before the toolbar, which is given a pointer to it, so that it is destroyed after
    // the toolbar.
    ImageList images;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    // Only one of the keys gets an image. The others must still produce buttons, just with a null
    // icon, as the check on Exit shows.
    images.Add(QStringLiteral("Start"), QIcon(pixmap));
    Toolbar tlbMain;
    tlbMain.SetImageList(&images);
    for (const QString &key : kKeys) {
        tlbMain.AddButton(key, key + QStringLiteral(" caption"), key);
        tlbMain.SetToolTipText(key, key + QStringLiteral(" tip"));
    }
    QCOMPARE(tlbMain.keys(), kKeys);
    // The key doubles as the object name of the button, which is what findChild looks for.
    QToolButton *start = tlbMain.findChild<QToolButton *>(QStringLiteral("Start"));
    QVERIFY(start);
    QCOMPARE(start->text(), QStringLiteral("Start caption"));
    QCOMPARE(start->toolTip(), QStringLiteral("Start tip"));
    QVERIFY(!start->icon().isNull());
    QVERIFY(tlbMain.button(QStringLiteral("Exit"))->icon().isNull());

    QSignalSpy clicks(&tlbMain, &Toolbar::ButtonClick);
    QToolButton *mark = tlbMain.findChild<QToolButton *>(QStringLiteral("Mark"));
    QVERIFY(mark);
    mark->click();
    QCOMPARE(clicks.count(), 1);
    // The signal carries the key of the button, so one handler can serve the whole toolbar.
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("Mark"));
}

void TstControls::toolbarWrapsWhenNarrow()
{
    Toolbar tlbMain;
    for (const QString &key : kKeys)
        tlbMain.AddButton(key, key, key);
    // Far wider than all the buttons need, so they stand in one row and ButtonHeight gives the
    // height of a single row.
    const int wide = 20 * tlbMain.sizeHint().width();
    tlbMain.resize(wide, tlbMain.heightForWidth(wide));
    const float oneRow = tlbMain.ButtonHeight();
    QVERIFY(oneRow > 0);
    // The size hint is in pixels and ButtonHeightForWidth takes twips, hence the factor 15. A
    // third of the hint must need at least three rows.
    const float narrowWidth = float(tlbMain.sizeHint().width()) / 3 * 15;
    QVERIFY(tlbMain.ButtonHeightForWidth(narrowWidth) >= 3 * oneRow);
    tlbMain.resize(tlbMain.sizeHint().width() / 3, tlbMain.heightForWidth(tlbMain.sizeHint().width() / 3));
    // The height predicted for a width must match the height after really resizing to it. The two
    // widths may differ slightly, as the resize drops the fraction: a hint of 100 gives 33 pixels
    // there but 500 twips, or 33.3 pixels, here.
    QCOMPARE(tlbMain.ButtonHeight(), tlbMain.ButtonHeightForWidth(narrowWidth));
    tlbMain.show();
    for (const QString &key : kKeys) {
        QToolButton *b = tlbMain.button(key);
        // Wrapping must leave each button entirely inside the toolbar, with none cut off at the
        // edge.
        QVERIFY2(tlbMain.rect().contains(b->geometry()), qPrintable(key));
    }
}

void TstControls::sliderChangeAndScroll()
{
    Slider sldSpeed;
    QCOMPARE(sldSpeed.Min(), 1);
    QCOMPARE(sldSpeed.Max(), 16);
    QCOMPARE(sldSpeed.Value(), 1);
    QSignalSpy changes(&sldSpeed, &Slider::Change);
    QSignalSpy scrolls(&sldSpeed, &Slider::Scroll);
    // A value set by code raises Change but not Scroll, which is kept for moves by the user.
    sldSpeed.SetValue(5);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(scrolls.count(), 0);

    int valueSeenByScroll = 0;
    // Reads the slider from inside the signal, to make sure the new value is already in place when
    // Scroll handlers run.
    connect(&sldSpeed, &Slider::Scroll, this, [&] { valueSeenByScroll = sldSpeed.Value(); });
    sldSpeed.show();
    QTest::keyClick(&sldSpeed, Qt::Key_Right);
    QCOMPARE(sldSpeed.Value(), 6);
    // The counts run on from the SetValue call: that one change plus the key press make two, while
    // the key press alone scrolled.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(scrolls.count(), 1);
    QCOMPARE(valueSeenByScroll, 6);
}

// The bar works in hundredths of a percent from 0 to 10000, so 33.3333 is shown as 3333. Values
// out of range are clamped for display only.
void TstControls::progressKeepsFractions_data()
{
    QTest::addColumn<float>("given");
    QTest::addColumn<int>("shown");

    QTest::newRow("nominal: fraction") << 33.3333f << 3333;
    QTest::newRow("nominal: full") << 100.0f << 10000;
    QTest::newRow("robustness: above 100") << 150.5f << 10000;
    QTest::newRow("robustness: negative") << -4.0f << 0;
}

void TstControls::progressKeepsFractions()
{
    QFETCH(float, given);
    QFETCH(int, shown);
    ProgressBar prgDoc;
    prgDoc.SetValue(given);
    // Value returns the number exactly as given, even 150.5 or -4, while the lower-case value
    // below is the integer the Qt bar displays.
    QCOMPARE(prgDoc.Value(), given);
    QCOMPARE(prgDoc.value(), shown);
}

void TstControls::listViewReport()
{
    ListView lvwMarkers;
    // A width of 0 hides the column, though it still counts and still holds text.
    lvwMarkers.AddColumnHeader(QStringLiteral("Pos"), QStringLiteral("Position"), 0);
    lvwMarkers.AddColumnHeader(QStringLiteral("Text"), QStringLiteral("Marked text"), 3000);
    QCOMPARE(lvwMarkers.columnCount(), 2);
    QVERIFY(lvwMarkers.isColumnHidden(0));
    QVERIFY(!lvwMarkers.isColumnHidden(1));
    // 3000 twips / 15 = 200 pixels.
    QCOMPARE(lvwMarkers.columnWidth(1), 200);
    QCOMPARE(lvwMarkers.headerItem()->text(1), QStringLiteral("Marked text"));

    QTreeWidgetItem *second = lvwMarkers.AddListItem(1, QStringLiteral("40"));
    lvwMarkers.AddListSubItem(second, QStringLiteral("second marker"));
    // Positions start at 1, so inserting at 1 again pushes the earlier item down to second place.
    QTreeWidgetItem *first = lvwMarkers.AddListItem(1, QStringLiteral("7"));
    lvwMarkers.AddListSubItem(first, QStringLiteral("first marker"));
    QCOMPARE(lvwMarkers.ListItemCount(), 2);
    QCOMPARE(lvwMarkers.topLevelItem(0)->text(1), QStringLiteral("first marker"));
    QCOMPARE(lvwMarkers.topLevelItem(1)->text(0), QStringLiteral("40"));
    // 0 means nothing is selected, which is why rows count from 1 here; adding items must not
    // select one.
    QCOMPARE(lvwMarkers.SelectedIndex(), 0);

    lvwMarkers.resize(300, 200);
    lvwMarkers.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lvwMarkers));
    QSignalSpy doubleClicks(&lvwMarkers, &ListView::DblClick);
    // Row rectangles are in viewport coordinates and need the list laid out, hence the wait for
    // the window and the clicks sent to the viewport.
    const QRect rowRect = lvwMarkers.visualItemRect(lvwMarkers.topLevelItem(1));
    QTest::mouseClick(lvwMarkers.viewport(), Qt::LeftButton, {}, rowRect.center());
    // Row 1 of the Qt tree is item 2 in this counting.
    QCOMPARE(lvwMarkers.SelectedIndex(), 2);
    QTest::mouseDClick(lvwMarkers.viewport(), Qt::LeftButton, {}, rowRect.center());
    QCOMPARE(doubleClicks.count(), 1);

    lvwMarkers.ClearListItems();
    QCOMPARE(lvwMarkers.SelectedIndex(), 0);
    lvwMarkers.ClearColumnHeaders();
    lvwMarkers.AddColumnHeader(QStringLiteral("Only"), QStringLiteral("Only"), 1500);
    QCOMPARE(lvwMarkers.columnCount(), 1);
    // The old first column was hidden, and that state must not pass to the new column that takes
    // its place.
    QVERIFY(!lvwMarkers.isColumnHidden(0));
}

void TstControls::toolImagesHaveEveryKey()
{
    const ImageList tools = ImageList::toolImages();
    for (const char *key : {"Stop",       "Help",  "Plus",  "Minus", "Cancel", "JumpTo", "Unmark",
                            "ClearAll",   "Edit",  "Mark",  "Exit",  "Down",   "Up",     "Options",
                            "FullScreen", "Start", "Reset", "Open",  "Save",   "Clear",  "Done"})
        QVERIFY2(tools.contains(QString::fromLatin1(key)), key);
    // An unknown key gives an empty icon, so a caller can ask without checking contains first.
    QVERIFY(tools.ExtractIcon(QStringLiteral("NoSuchKey")).isNull());
}

QTEST_MAIN(TstControls)
#include "tst_gui_controls.moc"
