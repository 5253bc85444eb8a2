// Moving the script box by a pixel copies what stays visible and repaints only what the
// move uncovers, also under the translucent reading-line band, without smearing the band.
#include "platform/richtextbox.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace tellora;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Collects the regions the box's viewport is asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    // Watches without interfering: returning false lets the viewport handle the event, so the box
    // still paints as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Regions are united, so a repaint split over several events gives the same result as
            // one event.
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

// A translucent band like the reading line's, or an opaque handle.
class Cover : public QWidget {
public:
    Cover(QWidget *parent, const QRect &geometry, const QColor &colour) : QWidget(parent), m_colour(colour)
    {
        setGeometry(geometry);
        show();
    }

protected:
    // Fills only the exposed rectangle. With a translucent colour, what lies beneath shows through
    // and must be painted again before the cover is.
    void paintEvent(QPaintEvent *event) override { QPainter(this).fillRect(event->rect(), m_colour); }

private:
    QColor m_colour;
};

// Builds a container with a long script and the given covers on top. The box starts 100 px above
// the container and reaches far below it, so a small move either way uncovers more of the box and
// not its edge.
struct Scene {
    explicit Scene(const QList<QRect> &covers)
    {
        back.resize(kWidth, kHeight);
        box = new RichTextBox(RichTextBox::Mode::Display, &back);
        box->setObjectName(QStringLiteral("rtDoc"));
        BoxFont font;
        font.size = 20;
        box->SetFont(font);
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("Line %1 of the script, read at an even pace.\r\n").arg(i);
        box->SetText(text);
        box->Move(0, -100 * 15, kWidth * 15, 100000000.0f);
        // Covers are created after the box and therefore stack above it. The width picks the kind:
        // a full-width cover is the translucent band, and a narrower one is the opaque handle.
        for (const QRect &r : covers)
            new Cover(&back, r, r.width() == kWidth ? QColor(0x80, 0xFF, 0x80, 128) : QColor(Qt::yellow));
        back.show();
    }
    // Reads the window's pixels from the screen. QWidget::grab would render the widgets anew and
    // hide mistakes in pixels that were only copied.
    QImage onScreen() const { return back.screen()->grabWindow(back.winId()).toImage(); }
    QWidget back;
    RichTextBox *box = nullptr;
};

// The bottom row is excluded: rows(99, 130) covers rows 99 to 129.
QRegion rows(int top, int bottom) { return QRegion(0, top, kWidth, bottom - top); }

} // namespace

class TstRichTextBoxScroll : public QObject {
    Q_OBJECT

private slots:
    void onePixelMoveRepaintsOnlyUncoveredRows_data();
    void onePixelMoveRepaintsOnlyUncoveredRows();
    void scrolledPixelsMatchAFreshPaint();
};

void TstRichTextBoxScroll::onePixelMoveRepaintsOnlyUncoveredRows_data()
{
    QTest::addColumn<QList<QRect>>("covers");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QRegion>("expected");

    const QRect band(0, 100, kWidth, 30);
    const QRect handle(0, 200, 12, 10);
    QTest::newRow("nothing above, up 1 px") << QList<QRect> {} << -1 << rows(kHeight - 1, kHeight);
    QTest::newRow("nothing above, down 1 px") << QList<QRect> {} << 1 << rows(0, 1);
    // The band covers rows 100 to 129. Copying one pixel up would carry its tint to row 99, so 99
    // to 129 are repainted, along with row 299, which the move uncovers.
    QTest::newRow("band, up 1 px") << QList<QRect> {band} << -1
                                   << (rows(99, 130) + rows(kHeight - 1, kHeight));
    QTest::newRow("band, down 1 px") << QList<QRect> {band} << 1 << (rows(0, 1) + rows(100, 131));
    // Moving up 3 px extends each cover's rows by 3 at the top: 97 to 129 and 197 to 209. The rows
    // are repainted in full width although the handle is only 12 px wide.
    QTest::newRow("band and handle, up 3 px")
        << QList<QRect> {band, handle} << -3 << (rows(97, 130) + rows(197, 210) + rows(kHeight - 3, kHeight));
}

void TstRichTextBoxScroll::onePixelMoveRepaintsOnlyUncoveredRows()
{
    QFETCH(QList<QRect>, covers);
    QFETCH(int, pixels);
    QFETCH(QRegion, expected);

    Scene s(covers);
    QVERIFY(QTest::qWaitForWindowExposed(&s.back));
    PaintRecorder recorder;
    s.box->viewport()->installEventFilter(&recorder);
    // Forces one full paint and waits for it, then clears the record. A late first paint would
    // otherwise be counted as part of the move.
    s.box->viewport()->update();
    QTRY_VERIFY(recorder.paints > 0); // the first full paint is behind us
    recorder.painted = QRegion();
    recorder.paints = 0;

    s.box->SetTop(s.box->Top() + float(pixels * 15));
    QTRY_VERIFY(recorder.paints > 0);
    // Handles events still queued after the first paint, so that any extra repaint is recorded
    // before the exact comparison.
    QCoreApplication::processEvents();
    QCOMPARE(recorder.painted, expected);
}

void TstRichTextBoxScroll::scrolledPixelsMatchAFreshPaint()
{
    const QList<QRect> covers {QRect(0, 100, kWidth, 30), QRect(0, 200, 12, 10)};
    Scene moved(covers);
    QVERIFY(QTest::qWaitForWindowExposed(&moved.back));
    // Many small moves, each painted, as the running prompter makes them.
    for (int i = 0; i < 40; ++i) {
        // The steps alternate between 37 and 53 twips, neither a whole number of pixels. Forty of
        // them add up to 1800 twips, or 120 px, so dropped fractions would build up into a visible
        // offset.
        moved.box->SetTop(moved.box->Top() - (i % 2 ? 53.0f : 37.0f));
        QCoreApplication::processEvents();
    }
    Scene fresh(covers);
    fresh.box->SetTop(moved.box->Top());
    QVERIFY(QTest::qWaitForWindowExposed(&fresh.back));
    QCoreApplication::processEvents();

    const QImage a = moved.onScreen();
    const QImage b = fresh.onScreen();
    QVERIFY(!a.isNull());
    // Row 115 lies inside the band, which covers 100 to 129, and row 0 lies outside it.
    QVERIFY(a.pixelColor(0, 0) != a.pixelColor(0, 115)); // the band shows, so does the text
    QVERIFY(std::any_of(a.constBits(), a.constBits() + a.sizeInBytes(), [](uchar c) { return c < 60; }));
    QCOMPARE(a.size(), b.size());
    QVERIFY2(a == b, "the copied pixels differ from a full paint at the same offset");
}

QTEST_MAIN(TstRichTextBoxScroll)
#include "tst_gui_richtextboxscroll.moc"
