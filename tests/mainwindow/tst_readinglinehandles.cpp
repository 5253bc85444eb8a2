/*
 * Drives ReadingLineHandles with mouse events on a reduced main window built from plain widgets.
 * The drag tests build their own window, wait until it is exposed and send press, moves and
 * release to the native window, so that Qt itself finds the widget under the pointer. Positions
 * are window pixels while geometry is in twips, 15 to a pixel. Results are read back from the
 * controls through Top, Height and MousePointer, and from the dragOutline band while the drag
 * lasts.
 */
#include "mainwindow/readinglinehandles.h"
#include "platform/control.h"

#include <QRubberBand>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace tellora;

namespace {

// The main window as the layout leaves it, in twips chosen as whole pixels: picBack from
// x 105 (7 px) over the handles, the script covering its top 100 px, the move handle at
// 2310 (154 px) 420 high, the resize handle 45 (3 px) below it, the panel underneath.
struct MainWindow {
    // Creation order is stacking order: picBack comes after the handles and covers them from pixel
    // 7 on, which leaves a strip 7 px wide where they can be grabbed. All controls exist before
    // ReadingLineHandles gets their pointers, and show() comes last because children made after it
    // would stay hidden.
    MainWindow()
    {
        window.resize(592, 431);
        picMove = makeChild(&window, "picMove", -9990, 2310, 18975, 420);
        picResize = makeChild(&window, "picResize", -9990, 2730, 18975, 45);
        picBack = makeChild(&window, "picBack", 105, 0, 8880, 4965);
        rtDoc = makeChild(picBack, "rtDoc", 0, 0, 8880, 1500);
        // Mouse events pass through the script to picBack, yet the drag must still tell the two
        // apart: their rows expect different pointers.
        rtDoc->setAttribute(Qt::WA_TransparentForMouseEvents);
        picLine = makeChild(picBack, "picLine", 30, 2260, 8880, 465);
        picLine->hide();
        makeChild(&window, "picPanel", 0, 5010, 8880, 915);
        handles = std::make_unique<ReadingLineHandles>(&window, picBack, picMove, picResize, picLine);
        window.show();
    }

    static QWidget *makeChild(QWidget *parent, const char *name, float left, float top, float width,
                              float height)
    {
        auto *child = new QWidget(parent);
        child->setObjectName(QLatin1String(name));
        Move(child, left, top, width, height);
        return child;
    }

    QWidget *control(const QString &name) const { return window.findChild<QWidget *>(name); }

    QWidget window;
    QWidget *picBack = nullptr;
    QWidget *rtDoc = nullptr;
    QWidget *picLine = nullptr;
    QWidget *picMove = nullptr;
    QWidget *picResize = nullptr;
    // Last member, so destroyed first, while the window and the controls it was given still exist.
    std::unique_ptr<ReadingLineHandles> handles;
};

struct Geometry {
    float moveTop, moveHeight, resizeTop, lineTop, lineHeight;
};

} // namespace

Q_DECLARE_METATYPE(Geometry)

class TestReadingLineHandles : public QObject {
    Q_OBJECT

private slots:
    void initialPointers();
    void drag_data();
    void drag();
    void outline();
};

void TestReadingLineHandles::initialPointers()
{
    MainWindow w;
    QCOMPARE(MousePointer(w.picMove), 5);
    QCOMPARE(MousePointer(w.picResize), 7);
}

void TestReadingLineHandles::drag_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<QPoint>>("path"); // window pixels: press, moves, release
    QTest::addColumn<Geometry>("expected");
    QTest::addColumn<int>("pointer"); // the dragged handle's pointer afterwards

    const int left = int(Qt::LeftButton);
    const int none = int(Qt::NoModifier);
    const Geometry same {2310, 420, 2730, 2260, 465};
    // x 3 lies in the uncovered strip; y 160 is inside the move handle (154 to 181) and y 183
    // inside the resize handle (182 to 184).
    const QPoint onMove(3, 160);
    const QPoint onResize(3, 183);
    const QPoint onBack(300, 200);
    const QPoint onScript(300, 50);

    // The release at 60 px is 900 twips from the window's top, and the handle lands 200 above
    // that, at 700.
    QTest::newRow("move onto the window strip")
        << left << none << QList<QPoint> {onMove, QPoint(3, 100), QPoint(3, 60)}
        << Geometry {700, 420, 1120, 650, 465} << 15;
    QTest::newRow("move with the right button and modifiers")
        << int(Qt::RightButton) << int(Qt::ShiftModifier | Qt::ControlModifier)
        << QList<QPoint> {onMove, QPoint(3, 60)} << Geometry {700, 420, 1120, 650, 465} << 15;
    // Pixel 332 is in the gap from 331 to 333 between picBack and the panel: 4980 - 200 = 4780,
    // and the height shrinks to 4965 - 4780 = 185.
    QTest::newRow("move into the gap below the prompter area")
        << left << none << QList<QPoint> {onMove, QPoint(3, 332)} << Geometry {4780, 185, 4965, 4730, 230}
        << 15;
    // Released 16 px below the handle's top, so it moves down by 240 to 2550; where it was grabbed
    // does not count.
    QTest::newRow("move onto itself") << left << none << QList<QPoint> {QPoint(3, 156), QPoint(3, 170)}
                                      << Geometry {2550, 420, 2970, 2500, 465} << 15;
    QTest::newRow("resize onto the window") << left << none << QList<QPoint> {onResize, QPoint(3, 250)}
                                            << Geometry {2310, 1440, 3750, 2260, 1485} << 7;
    QTest::newRow("resize above the move handle's top is ignored")
        << left << none << QList<QPoint> {onResize, QPoint(3, 100)} << same << 7;
    QTest::newRow("resize onto the move handle shrinks it")
        << left << none << QList<QPoint> {onResize, QPoint(3, 160)} << Geometry {2310, 90, 2400, 2260, 135}
        << 7;
    QTest::newRow("move onto picBack: pointer back to size-all")
        << left << none << QList<QPoint> {onMove, onBack} << same << 15;
    QTest::newRow("resize onto picBack: pointer back to north-south")
        << left << none << QList<QPoint> {onResize, onBack} << same << 7;
    // picBack sets 12 while it is crossed and the script changes nothing, so 12 remains after the
    // drop.
    QTest::newRow("move onto the script keeps no-drop from crossing picBack")
        << left << none << QList<QPoint> {onMove, onBack, onScript} << same << 12;
    QTest::newRow("move onto the resize handle")
        << left << none << QList<QPoint> {onMove, onResize} << same << 15;
    // Nothing is moved here, yet the pointer ends at 15 and not at its initial 5, so the drag
    // itself changes it.
    QTest::newRow("move onto the panel")
        << left << none << QList<QPoint> {onMove, QPoint(300, 360)} << same << 15;
    QTest::newRow("move outside the window")
        << left << none << QList<QPoint> {onMove, QPoint(3, 100), QPoint(700, 100)} << same << 15;
}

void TestReadingLineHandles::drag()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QList<QPoint>, path);
    QFETCH(Geometry, expected);
    QFETCH(int, pointer);

    MainWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    for (const char *name : {"picBack", "rtDoc", "picLine", "picMove", "picResize", "picPanel"})
        QVERIFY2(w.control(QLatin1String(name)), name);
    QWindow *win = w.window.windowHandle();
    const auto b = Qt::MouseButton(button);
    const auto m = Qt::KeyboardModifiers(modifiers);
    // Looked up before the drag, since afterwards the handle may no longer lie under the first
    // point.
    QWidget *source = w.window.childAt(path.first());
    QVERIFY(source == w.picMove || source == w.picResize);

    QTest::mousePress(win, b, m, path.first());
    for (qsizetype i = 1; i < path.size(); ++i)
        QTest::mouseMove(win, path.at(i));
    QTest::mouseRelease(win, b, m, path.last());

    QVERIFY(!w.handles->dragging());
    QCOMPARE(Top(w.picMove), expected.moveTop);
    QCOMPARE(Height(w.picMove), expected.moveHeight);
    QCOMPARE(Top(w.picResize), expected.resizeTop);
    QCOMPARE(Height(w.picResize), 45.0f);
    QCOMPARE(Top(w.picLine), expected.lineTop);
    QCOMPARE(Height(w.picLine), expected.lineHeight);
    QCOMPARE(MousePointer(source), pointer);
}

// While dragging, a band of the handle's height crosses the window where it was grabbed.
void TestReadingLineHandles::outline()
{
    MainWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    auto *band = w.window.findChild<QRubberBand *>(QStringLiteral("dragOutline"));
    QVERIFY(band);
    QVERIFY(!band->isVisible());
    QWindow *win = w.window.windowHandle();

    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(3, 160)); // 6 px below the handle's top
    QTest::mouseMove(win, QPoint(3, 100));
    QVERIFY(w.handles->dragging());
    QVERIFY(band->isVisible());
    // Grabbed 6 px below its top, the handle gives a band at 100 - 6 = 94, 420 / 15 = 28 high and
    // as wide as the window; the pointer's x has no effect.
    QCOMPARE(band->geometry(), QRect(0, 94, 592, 28));
    QTest::mouseMove(win, QPoint(300, 250));
    QCOMPARE(band->geometry(), QRect(0, 244, 592, 28));
    QCOMPARE(MousePointer(w.picMove), 12);
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(300, 250));
    QVERIFY(!band->isVisible());
}

QTEST_MAIN(TestReadingLineHandles)
#include "tst_readinglinehandles.moc"
