/*
 * Checks that wheel events anywhere inside one viewport become scroll steps, while a panel beside
 * it stays unaffected. Synthetic wheel events are sent to widgets of a small window; the scroller
 * under test reports steps and focus requests through two callbacks, which the fixture records.
 * Other tests cover the state without a wheel and the decision, from a list of device types,
 * whether a wheel is present.
 */
#include "commands/wheelscroller.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

using namespace tellora;

namespace {

// A window with the viewport picBack (the script and a text box inside it, one control
// added after the scroller was made) and a panel beside it.
struct Viewport {
    Viewport()
    {
        window.resize(400, 300);
        picBack = new QWidget(&window);
        picBack->setObjectName(QStringLiteral("picBack"));
        picBack->setGeometry(7, 0, 393, 200);
        auto *rtDoc = new QWidget(picBack);
        rtDoc->setObjectName(QStringLiteral("rtDoc"));
        rtDoc->setGeometry(0, 0, 393, 100);
        auto *panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("picPanel"));
        panel->setGeometry(0, 220, 400, 60);

        // Made before the text box and the nested widget below, so these can show that controls
        // added afterwards are covered too. Both callbacks hold this, which ties them to the
        // address of the fixture.
        scroller = std::make_unique<WheelScroller>(
            picBack, [this](int iDir) { scrolls.append(iDir); }, [this] { ++focusCalls; });

        auto *textBox = new QTextEdit(picBack);
        textBox->setObjectName(QStringLiteral("rtMirror"));
        textBox->setGeometry(0, 100, 200, 60);
        // Far more lines than fit into 60 pixels, so the box would scroll if it got the wheel
        // itself. Otherwise the check that its scroll bar stays at 0 would prove nothing.
        textBox->setPlainText(QString(QStringLiteral("line\n")).repeated(200));
        // Two levels below picBack, so watching only its direct children would miss this widget.
        auto *later = new QWidget(new QWidget(picBack));
        later->setObjectName(QStringLiteral("later"));
    }

    QWidget *named(const QString &name) const
    {
        // In a QTextEdit the mouse is over its inner viewport widget, so that is where a real
        // wheel event arrives.
        if (name == QLatin1String("rtMirror"))
            return window.findChild<QTextEdit *>(name)->viewport();
        return window.findChild<QWidget *>(name);
    }

    // Declared before the scroller and therefore destroyed after it: the scroller goes while the
    // widgets it watches still exist.
    QWidget window;
    QWidget *picBack = nullptr;
    std::unique_ptr<WheelScroller> scroller;
    QList<int> scrolls;
    int focusCalls = 0;
};

bool sendWheel(QWidget *target, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF pos(5, 5);
    // The pixel delta is left empty, so only the angle delta carries movement. sendEvent delivers
    // at once, which allows the event to live on the stack.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    return QApplication::sendEvent(target, &event);
}

} // namespace

class TestWheelScroller : public QObject {
    Q_OBJECT

private slots:
    void scrolls_data();
    void scrolls();
    void withoutWheel();
    void presence_data();
    void presence();
};

void TestWheelScroller::scrolls_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("focusCalls");

    const int none = int(Qt::NoModifier);
    // The sign flips on the way: a positive delta, away from the user, gives step -1, which means
    // back.
    QTest::newRow("notch away over picBack goes back")
        << "picBack" << QList<int> {120} << none << QList<int> {-1} << 1;
    QTest::newRow("notch toward over the script goes forward")
        << "rtDoc" << QList<int> {-120} << none << QList<int> {1} << 1;
    // 8 x 15 = 120 makes a single step, but focus is requested for each of the eight events.
    QTest::newRow("eight small deltas are one step")
        << "rtDoc" << QList<int> {15, 15, 15, 15, 15, 15, 15, 15} << none << QList<int> {-1} << 8;
    // Two notches arrive as two callbacks of 1, not as one callback of 2.
    QTest::newRow("two notches in one event")
        << "picBack" << QList<int> {-240} << none << QList<int> {1, 1} << 1;
    // The reversal drops the first 60, and the two -60 then make one step forward. All three
    // events request focus.
    QTest::newRow("mixed signs: the reversal starts afresh")
        << "picBack" << QList<int> {60, -60, -60} << none << QList<int> {1} << 3;
    QTest::newRow("shift makes no difference")
        << "picBack" << QList<int> {120} << int(Qt::ShiftModifier) << QList<int> {-1} << 1;
    QTest::newRow("ctrl makes no difference")
        << "rtDoc" << QList<int> {-120} << int(Qt::ControlModifier) << QList<int> {1} << 1;
    QTest::newRow("over a text box inside picBack")
        << "rtMirror" << QList<int> {-120, -120} << none << QList<int> {1, 1} << 2;
    QTest::newRow("over a control added later")
        << "later" << QList<int> {120} << none << QList<int> {-1} << 1;
    // The panel is a sibling of picBack, not a child, so neither a step nor a focus request may
    // come from it.
    QTest::newRow("over the panel nothing moves")
        << "picPanel" << QList<int> {120, -120} << none << QList<int> {} << 0;
}

void TestWheelScroller::scrolls()
{
    QFETCH(QString, target);
    QFETCH(QList<int>, deltas);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, expected);
    QFETCH(int, focusCalls);

    Viewport view;
    // Set explicitly so that the result does not depend on the devices of the machine running the
    // test.
    view.scroller->setWheelPresent(true);
    QWidget *widget = view.named(target);
    QVERIFY(widget);
    for (int delta : deltas)
        sendWheel(widget, QPoint(0, delta), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(view.scrolls, expected);
    QCOMPARE(view.focusCalls, focusCalls);
    // The wheel never scrolls a box inside picBack by itself.
    QCOMPARE(view.window.findChild<QTextEdit *>(QStringLiteral("rtMirror"))->verticalScrollBar()->value(), 0);
}

void TestWheelScroller::withoutWheel()
{
    Viewport view;
    view.scroller->setWheelPresent(false);
    // Without a wheel the event must still be reported as handled while no step, no focus request
    // and no scrolling of the text box follows.
    QVERIFY(sendWheel(view.named(QStringLiteral("rtDoc")), QPoint(0, 120)));
    QVERIFY(sendWheel(view.named(QStringLiteral("rtMirror")), QPoint(0, -120)));
    QVERIFY(view.scrolls.isEmpty());
    QCOMPARE(view.focusCalls, 0);
    QCOMPARE(view.window.findChild<QTextEdit *>(QStringLiteral("rtMirror"))->verticalScrollBar()->value(), 0);

    // Alt may turn the wheel sideways; it still counts once a wheel is present.
    view.scroller->setWheelPresent(true);
    // The movement is in x here and must count like the same amount in y: 120 gives -1.
    sendWheel(view.named(QStringLiteral("rtDoc")), QPoint(120, 0), Qt::AltModifier);
    QCOMPARE(view.scrolls, QList<int> {-1});
}

void TestWheelScroller::presence_data()
{
    using Type = QInputDevice::DeviceType;
    QTest::addColumn<QList<QInputDevice::DeviceType>>("types");
    QTest::addColumn<bool>("present");

    // One mouse or touchpad in the list is enough, whatever its position.
    QTest::newRow("mouse") << QList<Type> {Type::Keyboard, Type::Mouse} << true;
    QTest::newRow("touchpad") << QList<Type> {Type::TouchPad, Type::Keyboard} << true;
    QTest::newRow("keyboard and touchscreen only")
        << QList<Type> {Type::Keyboard, Type::TouchScreen} << false;
    // An empty list tells nothing about the hardware, so a wheel is assumed; otherwise scrolling
    // would be off on platforms that do not list devices.
    QTest::newRow("platform lists nothing") << QList<Type> {} << true;
}

void TestWheelScroller::presence()
{
    QFETCH(QList<QInputDevice::DeviceType>, types);
    QFETCH(bool, present);
    QCOMPARE(WheelScroller::wheelPresentAmong(types), present);
}

// Widgets need a QApplication, hence not the GUI-less main of the other command tests.
QTEST_MAIN(TestWheelScroller)
#include "tst_wheelscroller.moc"
