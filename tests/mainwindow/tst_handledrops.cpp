/*
 * Checks, against fixed figures, how dragging one of the two handles changes the reading line's
 * geometry and the mouse pointer. A drop row starts from the same centred line and passes source,
 * target and y to applyDrop, which edits the geometry in place and returns whether it changed,
 * plus an optional pointer. Two smaller tables cover the pointer during a drag, from
 * dragOverPointer, and the mapping of control names to drag sources by dragSourceNamed. No row
 * depends on another.
 */
#include "mainwindow/handledrops.h"

#include <QTest>

using namespace tellora;

Q_DECLARE_METATYPE(tellora::DragSource)
Q_DECLARE_METATYPE(tellora::DropTarget)
Q_DECLARE_METATYPE(tellora::HandleGeometry)

namespace {

// The line centred in a prompter area 4960 high: move handle 415 + resize handle 45.
HandleGeometry centredLine()
{
    // The values belong together: the resize handle starts where the move handle ends (2310 + 415
    // = 2725), the line starts 50 above the move handle (2260) and is as high as both handles (415
    // + 45 = 460). Every expected geometry below keeps these relations.
    HandleGeometry g;
    g.moveTop = 2310;
    g.moveHeight = 415;
    g.resizeTop = 2725;
    g.resizeHeight = 45;
    g.lineTop = 2260;
    g.lineHeight = 460;
    g.backTop = 0;
    g.backHeight = 4960;
    return g;
}

HandleGeometry moved(float moveTop, float moveHeight, float resizeTop, float lineTop, float lineHeight)
{
    HandleGeometry g = centredLine();
    g.moveTop = moveTop;
    g.moveHeight = moveHeight;
    g.resizeTop = resizeTop;
    g.lineTop = lineTop;
    g.lineHeight = lineHeight;
    return g;
}

} // namespace

class TestHandleDrops : public QObject {
    Q_OBJECT

private slots:
    void drop_data();
    void drop();
    void dragOver_data();
    void dragOver();
    void sourceName_data();
    void sourceName();
};

void TestHandleDrops::drop_data()
{
    QTest::addColumn<DragSource>("source");
    QTest::addColumn<DropTarget>("target");
    QTest::addColumn<float>("y");
    QTest::addColumn<HandleGeometry>("expected");
    QTest::addColumn<int>("pointer"); // -1: the drop sets none

    const HandleGeometry same = centredLine();
    const auto M = DragSource::Move;
    const auto R = DragSource::Resize;
    const auto O = DragSource::Other;

    // On the window, y counts from the window's top and the handle lands 200 above it: 1000 - 200
    // = 800, so the resize handle goes to 800 + 415 = 1215 and the line to 750.
    QTest::newRow("nominal: move on window at 1000")
        << M << DropTarget::Window << 1000.0f << moved(800, 415, 1215, 750, 460) << -1;
    // The lower edge is held at 4960, so the handle gives up height: 5000 - 200 = 4800 leaves 160,
    // and the line becomes 160 + 45 = 205.
    QTest::newRow("nominal: move on window at 5000 meets the prompter bottom")
        << M << DropTarget::Window << 5000.0f << moved(4800, 160, 4960, 4750, 205) << -1;
    QTest::newRow("nominal: move on window at 100 goes above the top unlimited")
        << M << DropTarget::Window << 100.0f << moved(-100, 415, 315, -150, 460) << -1;
    // 5200 is already below 4960, so the difference is -240 and the height stops at 0; only the
    // resize handle's 45 is left for the line.
    QTest::newRow("robustness: move on window far below the prompter area keeps height 0")
        << M << DropTarget::Window << 5400.0f << moved(5200, 0, 5200, 5150, 45) << -1;
    // A resize keeps the move top and takes y as the new lower edge, without the 200: 3000 - 2310
    // = 690.
    QTest::newRow("nominal: resize on window at 3000")
        << R << DropTarget::Window << 3000.0f << moved(2310, 690, 3000, 2260, 735) << -1;
    QTest::newRow("nominal: resize on window just below the move top")
        << R << DropTarget::Window << 2311.0f << moved(2310, 1, 2311, 2260, 46) << -1;
    QTest::newRow("limit: resize on window at the move top is ignored")
        << R << DropTarget::Window << 2310.0f << same << -1;
    QTest::newRow("limit: resize on window above the move top is ignored")
        << R << DropTarget::Window << 1000.0f << same << -1;
    QTest::newRow("nominal: other source on window") << O << DropTarget::Window << 1000.0f << same << -1;
    // Over the move handle, y counts from the handle's own top, so 100 is the new height itself
    // and the resize handle goes to 2310 + 100 = 2410.
    QTest::newRow("nominal: resize on move handle at 100")
        << R << DropTarget::MoveHandle << 100.0f << moved(2310, 100, 2410, 2260, 145) << -1;
    // Again relative to the handle, and without the 200 of a window drop: 2310 + 100 = 2410.
    QTest::newRow("nominal: move on itself at 100")
        << M << DropTarget::MoveHandle << 100.0f << moved(2410, 415, 2825, 2360, 460) << -1;
    // Unlike a resize on the window above the move top, which is ignored, this one is applied,
    // with the height raised from -15 to 0.
    QTest::newRow("robustness: resize on move handle above its top keeps height 0")
        << R << DropTarget::MoveHandle << -15.0f << moved(2310, 0, 2310, 2260, 45) << -1;
    QTest::newRow("nominal: other source on move handle")
        << O << DropTarget::MoveHandle << 100.0f << same << -1;
    QTest::newRow("nominal: move on picBack sets size-all")
        << M << DropTarget::BackSurface << 1000.0f << same << kPointerSizeAll;
    QTest::newRow("nominal: resize on picBack sets north-south")
        << R << DropTarget::BackSurface << 1000.0f << same << kPointerSizeNS;
    QTest::newRow("nominal: other source on picBack")
        << O << DropTarget::BackSurface << 1000.0f << same << -1;
    QTest::newRow("nominal: move elsewhere") << M << DropTarget::Other << 1000.0f << same << -1;
    QTest::newRow("nominal: resize elsewhere") << R << DropTarget::Other << 3000.0f << same << -1;
}

void TestHandleDrops::drop()
{
    QFETCH(DragSource, source);
    QFETCH(DropTarget, target);
    QFETCH(float, y);
    QFETCH(HandleGeometry, expected);
    QFETCH(int, pointer);

    const HandleGeometry before = centredLine();
    HandleGeometry g = before;
    const DropOutcome outcome = applyDrop(g, source, target, y);

    QCOMPARE(g.moveTop, expected.moveTop);
    QCOMPARE(g.moveHeight, expected.moveHeight);
    QCOMPARE(g.resizeTop, expected.resizeTop);
    QCOMPARE(g.lineTop, expected.lineTop);
    QCOMPARE(g.lineHeight, expected.lineHeight);
    QCOMPARE(g.resizeHeight, before.resizeHeight);
    QCOMPARE(g.backHeight, before.backHeight);
    // Derived from the row, so an ignored drop such as a resize at 2310 must also report that
    // nothing changed.
    QCOMPARE(outcome.geometryChanged, !(expected == before));
    QCOMPARE(outcome.pointer.value_or(-1), pointer);
    QVERIFY(g.moveHeight >= 0);
}

void TestHandleDrops::dragOver_data()
{
    QTest::addColumn<DragSource>("source");
    QTest::addColumn<DropTarget>("target");
    QTest::addColumn<int>("pointer"); // -1: unchanged

    QTest::newRow("move over window") << DragSource::Move << DropTarget::Window << kPointerSizeAll;
    QTest::newRow("resize over window") << DragSource::Resize << DropTarget::Window << kPointerSizeNS;
    QTest::newRow("other over window") << DragSource::Other << DropTarget::Window << -1;
    QTest::newRow("move over itself") << DragSource::Move << DropTarget::MoveHandle << kPointerSizeAll;
    QTest::newRow("resize over move handle")
        << DragSource::Resize << DropTarget::MoveHandle << kPointerSizeNS;
    // Over picBack the no-drop pointer applies to every source, even Other, which leaves the
    // pointer alone over the window.
    QTest::newRow("move over picBack") << DragSource::Move << DropTarget::BackSurface << kPointerNoDrop;
    QTest::newRow("resize over picBack") << DragSource::Resize << DropTarget::BackSurface << kPointerNoDrop;
    QTest::newRow("other over picBack") << DragSource::Other << DropTarget::BackSurface << kPointerNoDrop;
    QTest::newRow("move over script") << DragSource::Move << DropTarget::Other << -1;
    QTest::newRow("resize over script") << DragSource::Resize << DropTarget::Other << -1;
}

void TestHandleDrops::dragOver()
{
    QFETCH(DragSource, source);
    QFETCH(DropTarget, target);
    QFETCH(int, pointer);
    QCOMPARE(dragOverPointer(source, target).value_or(-1), pointer);
}

void TestHandleDrops::sourceName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<DragSource>("source");

    QTest::newRow("move handle") << QStringLiteral("picMove") << DragSource::Move;
    QTest::newRow("resize handle") << QStringLiteral("picResize") << DragSource::Resize;
    // The match is exact: a difference in case or a trailing space makes the name count as Other.
    QTest::newRow("case differs") << QStringLiteral("picmove") << DragSource::Other;
    QTest::newRow("trailing space") << QStringLiteral("picResize ") << DragSource::Other;
    QTest::newRow("line") << QStringLiteral("picLine") << DragSource::Other;
    QTest::newRow("empty") << QString() << DragSource::Other;
}

void TestHandleDrops::sourceName()
{
    QFETCH(QString, name);
    QFETCH(DragSource, source);
    QCOMPARE(dragSourceNamed(name), source);
}

QTEST_GUILESS_MAIN(TestHandleDrops)
#include "tst_handledrops.moc"
