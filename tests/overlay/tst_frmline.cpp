#include "core/colourvalue.h"
#include "overlay/frmline.h"
#include "platform/control.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tellora;

namespace {

constexpr qint32 kRed = 0x0000FF; // colour values: red in the low byte
constexpr qint32 kWhite = 0xFFFFFF;

// Counts the band's paint events.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A main window 592 x 431 pixels: picBack 7 pixels in from the left with a white script
// area, the hidden line rectangle picLine inside it, and the band over it.
struct Prompter {
    Prompter()
    {
        window.resize(592, 431);
        picBack = new QWidget(&window);
        picBack->setObjectName(QStringLiteral("picBack"));
        Move(picBack, 105, 0, 8880, 4965);
        SetBackColor(picBack, kWhite);
        rtDoc = new QLabel(QStringLiteral("██ ██"), picBack);
        rtDoc->setObjectName(QStringLiteral("rtDoc"));
        Move(rtDoc, 0, 0, 8880, 4965);
        rtDoc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        rtDoc->setStyleSheet(QStringLiteral("color: black; font-size: 40px"));
        picLine = new QWidget(picBack);
        picLine->setObjectName(QStringLiteral("picLine"));
        Move(picLine, 30, 2265, 8880, 465);
        SetBackColor(picLine, kRed);
        picLine->hide();
        line = std::make_unique<FrmLine>(picBack, picLine);
        line->installEventFilter(&counter);
        window.show();
    }

    QTimer *timer() const { return line->findChild<QTimer *>(QStringLiteral("timResize")); }
    QRect bandInWindow() const { return QRect(line->mapTo(&window, QPoint(0, 0)), line->size()); }
    QImage screen() { return window.grab().toImage(); }

    QWidget window;
    QWidget *picBack = nullptr;
    QLabel *rtDoc = nullptr;
    QWidget *picLine = nullptr;
    std::unique_ptr<FrmLine> line;
    PaintCounter counter;
};

bool nextTick(const Prompter &prompter)
{
    QSignalSpy tick(prompter.timer(), &QTimer::timeout);
    return tick.wait(1000);
}

bool isBlendOfRedOverWhite(QColor c)
{
    return c.red() == 255 && qAbs(c.green() - 127) <= 2 && qAbs(c.blue() - 127) <= 2;
}

} // namespace

class TestFrmLine : public QObject {
    Q_OBJECT

private slots:
    void initial();
    void follows_data();
    void follows();
    void translucent();
    void staysAboveScript();
    void unchangedTicksCostNoPaint();
};

void TestFrmLine::initial()
{
    Prompter p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QVERIFY(p.timer());
    QCOMPARE(p.timer()->interval(), 10);
    QVERIFY(p.timer()->isActive());
    QCOMPARE(p.line->objectName(), QStringLiteral("frmLine"));
    // Line at 30, 2265, 8880, 465 in picBack (105 from the window's left): 60 narrower.
    QCOMPARE(p.bandInWindow(), QRect(9, 151, 588, 31));
    // Input goes through the band to what lies under it.
    QCOMPARE(p.line->focusPolicy(), Qt::NoFocus);
    QVERIFY(p.window.childAt(p.bandInWindow().center()) != p.line.get());
}

void TestFrmLine::follows_data()
{
    QTest::addColumn<QRectF>("back"); // picBack in the window, twips
    QTest::addColumn<QRectF>("lineRect"); // picLine in picBack, twips
    QTest::addColumn<QRect>("expected"); // band in the window, pixels

    QTest::newRow("drag moves the line up")
        << QRectF(105, 0, 8880, 4965) << QRectF(30, 990, 8880, 465) << QRect(9, 66, 588, 31);
    QTest::newRow("drag makes it taller")
        << QRectF(105, 0, 8880, 4965) << QRectF(30, 2265, 8880, 1500) << QRect(9, 151, 588, 100);
    QTest::newRow("line dragged above the top")
        << QRectF(105, 0, 8880, 4965) << QRectF(30, -150, 8880, 465) << QRect(9, -10, 588, 31);
    QTest::newRow("layout after a resize")
        << QRectF(105, 0, 6000, 3000) << QRectF(30, 1290, 6000, 465) << QRect(9, 86, 396, 31);
    QTest::newRow("full screen re-centres the line")
        << QRectF(105, 0, 8880, 6420) << QRectF(30, 2985, 8880, 465) << QRect(9, 199, 588, 31);
}

void TestFrmLine::follows()
{
    QFETCH(QRectF, back);
    QFETCH(QRectF, lineRect);
    QFETCH(QRect, expected);

    Prompter p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    Move(p.picBack, float(back.x()), float(back.y()), float(back.width()), float(back.height()));
    Move(p.picLine, float(lineRect.x()), float(lineRect.y()), float(lineRect.width()),
         float(lineRect.height()));
    QVERIFY(nextTick(p));
    QCOMPARE(p.bandInWindow(), expected);
}

// The script shows through the band: over white the band is half red, over the black
// text darker, and the line colour follows a change by the next tick.
void TestFrmLine::translucent()
{
    Prompter p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    const QRect band = p.bandInWindow();
    // The text row lies above the band; move the band over it.
    Move(p.picLine, 30, 0, 8880, 600);
    QVERIFY(nextTick(p));
    QImage shot = p.screen();
    const QRect over = p.bandInWindow();
    QVERIFY(over != band);
    int blended = 0;
    int darker = 0;
    for (int x = over.left(); x <= over.right() && x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, over.center().y());
        blended += isBlendOfRedOverWhite(c) ? 1 : 0;
        darker += (c.red() < 200 && c.red() > 60 && c.green() < 60) ? 1 : 0;
    }
    QVERIFY2(blended > 0, "no white under the band shows through");
    QVERIFY2(darker > 0, "no text under the band shows through");

    SetBackColor(p.picLine, rgbValue(0, 0, 255));
    QVERIFY(nextTick(p));
    shot = p.screen();
    const QColor c = shot.pixelColor(400, over.center().y());
    QVERIFY2(c.blue() == 255 && qAbs(c.red() - 127) <= 2 && qAbs(c.green() - 127) <= 2, qPrintable(c.name()));
}

// A control shown later inside picBack (the marking copy) must not cover the band.
void TestFrmLine::staysAboveScript()
{
    Prompter p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    auto *rtMirror = new QWidget(p.picBack);
    rtMirror->setObjectName(QStringLiteral("rtMirror"));
    Move(rtMirror, 0, 0, 8880, 4965);
    SetBackColor(rtMirror, kWhite);
    rtMirror->show();
    QVERIFY(nextTick(p));
    const QRect band = p.bandInWindow();
    QVERIFY(isBlendOfRedOverWhite(p.screen().pixelColor(band.center())));
}

void TestFrmLine::unchangedTicksCostNoPaint()
{
    Prompter p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QTRY_VERIFY(p.counter.paints > 0);
    QVERIFY(nextTick(p));
    QCoreApplication::processEvents();
    const int before = p.counter.paints;
    const QRect band = p.bandInWindow();
    QSignalSpy ticks(p.timer(), &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 10);
    QCoreApplication::processEvents();
    QCOMPARE(p.counter.paints, before);
    QCOMPARE(p.bandInWindow(), band);

    // The count does move when something changes.
    SetBackColor(p.picLine, rgbValue(0, 0, 255));
    QTRY_VERIFY(p.counter.paints > before);
}

QTEST_MAIN(TestFrmLine)
#include "tst_frmline.moc"
