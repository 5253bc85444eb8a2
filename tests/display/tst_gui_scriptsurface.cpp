#include "display/frameclock.h"
#include "display/scriptrenderer.h"
#include "display/scriptsurface.h"
#include "platform/control.h"
#include "platform/richtextbox.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace tellora;

namespace {

constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kBlack = 0x000000;
constexpr qint32 kRed = 0x0000FF; // colour values: red in the low byte

// picBack 400 x 300 pixels with rtDoc (60 lines of black text on white) at the top and
// the reading line picLine, hidden, out of the way until a test places it.
struct Prompter {
    Prompter()
    {
        window.resize(420, 320);
        picBack = new QWidget(&window);
        Move(picBack, 0, 0, 400 * 15, 300 * 15);
        SetBackColor(picBack, kWhite);
        rtDoc = new RichTextBox(RichTextBox::Mode::Display, picBack);
        rtDoc->SetFont(BoxFont {QStringLiteral("DejaVu Sans"), 14});
        rtDoc->SetBackColor(kWhite);
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines << QStringLiteral("Line %1 of the script, read aloud.").arg(i);
        rtDoc->SetText(lines.join(QStringLiteral("\r\n")));
        recolour(kBlack);
        rtDoc->Move(0, 0, 400 * 15, 100000);
        picLine = new QWidget(picBack);
        picLine->hide();
        Move(picLine, 30, 0, 0, 0);
        SetBackColor(picLine, kRed);
        surface = new ScriptSurface(rtDoc, picLine, picBack, [this] { return ms; });
        rtDoc->setPaintedElsewhere(true);
        window.show();
    }

    void recolour(qint32 colour)
    {
        rtDoc->SetSelStart(0);
        rtDoc->SetSelLength(rtDoc->TextLength());
        rtDoc->SetSelColor(colour);
        rtDoc->SetSelLength(0);
    }

    QImage shot() const { return surface->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    QWidget *picBack = nullptr;
    RichTextBox *rtDoc = nullptr;
    QWidget *picLine = nullptr;
    ScriptSurface *surface = nullptr;
    double ms = 0;
};

bool hasInk(const QImage &image, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// Rows [0, height - by) of `moved` against rows [by, height) of `still`.
bool shiftedUpBy(const QImage &moved, const QImage &still, int by)
{
    return moved.copy(0, 0, moved.width(), moved.height() - by)
        == still.copy(0, by, still.width(), still.height() - by);
}

} // namespace

class TestScriptSurface : public QObject {
    Q_OBJECT

private slots:
    void paintsTheBoxOwnDocument();
    void followsEditsAndColours();
    void jumpShowsAtOnce();
    void farJumpShowsCompleteAndDrawsAheadLater();
    void stepGlidesFromTheTopBeforeIt();
    void slowGlideIsPlacedBetweenPixels();
    void betweenPixelsBlendsOnlyWhatDiffers_data();
    void betweenPixelsBlendsOnlyWhatDiffers();
    void movingReusesTiles();
    void mirroredIsTheFlippedImage_data();
    void mirroredIsTheFlippedImage();
    void scrolledFramesShowWhatAFullPaintShows_data();
    void scrolledFramesShowWhatAFullPaintShows();
    void bandIsTranslucentAndMirrors();
    void markingCopyShowsBelowTheBand();
};

void TestScriptSurface::paintsTheBoxOwnDocument()
{
    Prompter p;
    QVERIFY(p.rtDoc->isHidden()); // the box paints nothing of its own
    QVERIFY(p.surface->renderer()->cachedTiles() == 0);
    const QImage image = p.shot();
    QCOMPARE(image.size(), QSize(400, 300));
    QVERIFY(hasInk(image, 0, 30));
    // The layout is the box's own: the first line's height as the box measures it.
    const QTextBlock first = p.rtDoc->document()->firstBlock();
    const int lineBottom = int(first.layout()->boundingRect().bottom()) + 4;
    QVERIFY(hasInk(image, 0, lineBottom));
    QVERIFY(p.surface->renderer()->cachedTiles() > 0);
}

void TestScriptSurface::followsEditsAndColours()
{
    Prompter p;
    const QImage before = p.shot();
    const int drawn = p.surface->renderer()->tilesDrawn();
    p.recolour(kWhite); // white on white: the text disappears
    const QImage white = p.shot();
    QVERIFY(!hasInk(white, 0, 300));
    QVERIFY(p.surface->renderer()->tilesDrawn() > drawn);
    p.recolour(kBlack);
    QCOMPARE(p.shot(), before);
    p.rtDoc->SetText(QString());
    QVERIFY(!hasInk(p.shot(), 0, 300));
}

void TestScriptSurface::jumpShowsAtOnce()
{
    Prompter p;
    const QImage start = p.shot();
    p.rtDoc->SetTop(-1500); // 100 pixels, as a key would move it
    p.surface->refresh();
    const QImage jumped = p.shot();
    QVERIFY(shiftedUpBy(jumped, start, 100));
    QCOMPARE(p.surface->shownTop(), -1500.0f);
}

// A jump to where no tile is drawn yet shows complete in its own frame, drawing only the
// tiles that show; those drawn ahead of it come with later paints, within their budget.
void TestScriptSurface::farJumpShowsCompleteAndDrawsAheadLater()
{
    Prompter unbudgeted;
    unbudgeted.surface->renderer()->setBudget(0, ScriptRenderer::Budgeted::Spares);
    unbudgeted.rtDoc->SetTop(-15.0f * 900);
    unbudgeted.surface->refresh();
    const QImage expected = unbudgeted.shot();

    Prompter p; // 1388 rows of text: tiles 0 to 5
    ScriptRenderer *renderer = p.surface->renderer();
    // On the budget's clock each tile takes `tileMs`.
    double tileMs = 0;
    renderer->setBudget(ScriptRenderer::kTileBudgetMs, ScriptRenderer::Budgeted::Spares,
                        [renderer, &tileMs] { return renderer->tilesDrawn() * tileMs; });
    p.shot(); // tiles 0 and 1, and 2 drawn ahead
    QCOMPARE(renderer->cachedTiles(), 3);
    tileMs = 4; // one tile drawn ahead per paint
    const int before = renderer->tilesDrawn();
    p.rtDoc->SetTop(-15.0f * 900); // rows 900 to 1200: tiles 3 and 4 show
    p.surface->refresh();
    QCOMPARE(p.shot(), expected);
    QCOMPARE(renderer->tilesDrawn() - before, 2);
    p.shot();
    QCOMPARE(renderer->tilesDrawn() - before, 3); // tile 5 ahead (tile 2 was kept)
    QCOMPARE(renderer->cachedTiles(), 4);
    QCOMPARE(p.shot(), expected);
    QCOMPARE(renderer->tilesDrawn() - before, 3);
}

void TestScriptSurface::stepGlidesFromTheTopBeforeIt()
{
    Prompter p;
    const QImage start = p.shot();
    p.surface->setRunning(true);
    p.rtDoc->SetTop(-150); // a step of 10 pixels
    p.surface->stepTaken(0, 0, -150);
    p.ms = 0;
    p.surface->refresh();
    QVERIFY(p.shot() == start); // the frame at the step shows the top before it
    p.ms = 10; // half the step's interval
    p.surface->refresh();
    QVERIFY(shiftedUpBy(p.shot(), start, 5));
    p.ms = 25;
    p.surface->refresh();
    QVERIFY(shiftedUpBy(p.shot(), start, 10));
    p.surface->setRunning(false);
}

// A step of one pixel per 20 ms is under a pixel a frame: half way, each row is the mean
// of the rows above and below it, neither image alone.
void TestScriptSurface::slowGlideIsPlacedBetweenPixels()
{
    Prompter p;
    const QImage start = p.shot();
    p.rtDoc->SetTop(-15);
    const QImage onePixel = p.shot();
    p.rtDoc->SetTop(0);
    p.surface->refresh();
    p.surface->setRunning(true);
    p.rtDoc->SetTop(-15);
    p.surface->stepTaken(0, 0, -15);
    p.ms = 10;
    p.surface->refresh();
    const QImage half = p.shot();
    QVERIFY(half != start && half != onePixel);
    int checked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const int a = qGray(start.pixel(x, y)), b = qGray(onePixel.pixel(x, y));
            if (qAbs(a - b) < 100)
                continue;
            QVERIFY2(qAbs(qGray(half.pixel(x, y)) - (a + b) / 2) <= 3,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            ++checked;
        }
    }
    QVERIFY(checked > 20);
    // Settled, the script is on whole pixels again.
    p.surface->setRunning(false);
    p.ms = 30;
    p.surface->refresh();
    QCOMPARE(p.shot(), onePixel);
}

void TestScriptSurface::betweenPixelsBlendsOnlyWhatDiffers_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("mirror");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QRect>("dirty");
    QTest::newRow("at the top") << 0 << int(MirrorMode::None) << 0.5 << QRect();
    QTest::newRow("a tile's last row over the next one's first")
        << -255 << int(MirrorMode::None) << 0.25 << QRect();
    QTest::newRow("across a tile, flipped both ways") << -300 << int(MirrorMode::Both) << 0.75 << QRect();
    QTest::newRow("upside down, near the end") << -1200 << int(MirrorMode::Vertical) << 0.5 << QRect();
    QTest::newRow("only a part") << -200 << int(MirrorMode::Horizontal) << 0.5 << QRect(0, 40, 400, 90);
}

// A frame between two pixels blends the image a pixel lower only where the two differ: it
// shows what blending all of it shows (within the rounding of a blend of equal pixels).
void TestScriptSurface::betweenPixelsBlendsOnlyWhatDiffers()
{
    QFETCH(int, top);
    QFETCH(int, mirror);
    QFETCH(double, fraction);
    QFETCH(QRect, dirty);
    Prompter p;
    ScriptRenderer renderer(*p.rtDoc);
    const QRect area(0, 0, 400, 300);
    const QRect box(0, top, 400, 6667);
    const auto frame = [&](bool whole) {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        renderer.paint(painter, area, box, 1, MirrorMode(mirror), dirty);
        if (whole) {
            painter.setOpacity(fraction);
            renderer.paint(painter, area, box.translated(0, 1), 1, MirrorMode(mirror), dirty);
        } else {
            renderer.paintBetween(painter, area, box, 1, MirrorMode(mirror), fraction, dirty);
        }
        return image;
    };
    const QImage expected = frame(true), blended = frame(false);
    int worst = 0, inked = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb a = expected.pixel(x, y), b = blended.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            inked += qGray(a) < 200;
        }
    }
    QVERIFY(inked > 200);
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

void TestScriptSurface::movingReusesTiles()
{
    Prompter p;
    // Time stands still on the budget's clock: the tiles ahead are all drawn with the
    // first paint, however busy the machine, and none is drawn again.
    p.surface->renderer()->setBudget(ScriptRenderer::kTileBudgetMs, ScriptRenderer::Budgeted::Spares,
                                     [] { return 0.0; });
    p.shot();
    const int drawn = p.surface->renderer()->tilesDrawn();
    for (int px = 1; px <= 40; ++px) {
        p.rtDoc->SetTop(-15.0f * px);
        p.surface->refresh();
        p.shot();
    }
    QCOMPARE(p.surface->renderer()->tilesDrawn(), drawn);
}

void TestScriptSurface::mirroredIsTheFlippedImage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << int(MirrorMode::Horizontal) << true << false;
    QTest::newRow("vertical") << int(MirrorMode::Vertical) << false << true;
    QTest::newRow("both") << int(MirrorMode::Both) << true << true;
}

void TestScriptSurface::mirroredIsTheFlippedImage()
{
    QFETCH(int, mode);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    Prompter p;
    Move(p.picLine, 30, 2265, 300 * 15, 465); // the band off-centre, so a flip shows
    p.rtDoc->SetTop(-1234);
    p.surface->refresh();
    const QImage plain = p.shot();
    p.surface->setMirror(MirrorMode(mode));
    QCOMPARE(p.shot(), plain.mirrored(horizontal, vertical));
    p.surface->setMirror(MirrorMode::None);
    QCOMPARE(p.shot(), plain);
}

void TestScriptSurface::scrolledFramesShowWhatAFullPaintShows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stepTwips"); // the engine's step every 20 ms
    QTest::addColumn<bool>("cutShort"); // the window shows only part of the surface
    // 3 px a step, frames every 17 ms: 2 or 3 whole pixels a frame, scrolled.
    QTest::newRow("plain") << int(MirrorMode::None) << 45 << false;
    QTest::newRow("upside down") << int(MirrorMode::Vertical) << 45 << false;
    QTest::newRow("both") << int(MirrorMode::Both) << 45 << false;
    QTest::newRow("cut short") << int(MirrorMode::None) << 45 << true;
    // A fifth of a pixel a step: placed between pixels, the rows with ink painted.
    QTest::newRow("gliding") << int(MirrorMode::None) << 3 << false;
    QTest::newRow("gliding, cut short") << int(MirrorMode::None) << 3 << true;
    QTest::newRow("gliding upside down, cut short") << int(MirrorMode::Vertical) << 3 << true;
}

// Frames that only move the script by whole pixels copy the pixels shown and paint what
// comes into view and the band's rows; frames between pixels paint the rows where the
// script has ink, where it was or where it goes, and the band's. Either way
// every frame changes the window, which then holds what painting it all would give, also
// when the window cuts the surface short (its paints then come clipped).
void TestScriptSurface::scrolledFramesShowWhatAFullPaintShows()
{
    QFETCH(int, mode);
    QFETCH(int, stepTwips);
    QFETCH(bool, cutShort);
    Prompter p;
    if (cutShort)
        p.window.resize(390, 320); // picBack is 400 wide
    Move(p.picLine, 30, 2265, 300 * 15, 465); // the band off-centre, so a flip shows
    p.picLine->show();
    p.surface->setMirror(MirrorMode(mode));
    p.surface->refresh();
    QCoreApplication::processEvents();
    const QRect shownPart = QRect(p.picBack->pos(), p.picBack->size()).intersected(p.window.rect());
    const auto windowShows = [&] {
        return p.window.screen()
            ->grabWindow(p.window.winId())
            .toImage()
            .copy(shownPart)
            .convertToFormat(QImage::Format_RGB32);
    };
    p.surface->setRunning(true);
    const qint64 partialBefore = p.surface->partialPaints();
    float top = 0;
    double nextStep = 20;
    QImage before = windowShows();
    for (int frame = 0; frame < 40; ++frame) {
        p.ms += 17;
        for (; nextStep <= p.ms; nextStep += 20) {
            const float from = top;
            top -= float(stepTwips);
            p.rtDoc->SetTop(top);
            p.surface->stepTaken(nextStep, from, top);
        }
        emit p.surface->frameClock()->frame();
        QCoreApplication::processEvents(); // the window paints as it would
        const QImage shown = windowShows();
        if (frame > 0) // the first frame shows the place before the first step
            QVERIFY2(shown != before,
                     qPrintable(QStringLiteral("frame %1 left the window as it was").arg(frame)));
        before = shown;
    }
    QVERIFY(p.surface->partialPaints() - partialBefore > 20);
    if (stepTwips >= 15)
        QVERIFY(p.surface->shownTop() < -1000); // it moved over a tile's edge (256 px)
    QCOMPARE(before, p.shot().copy(shownPart.translated(-p.picBack->pos())));
    p.surface->setRunning(false);
}

void TestScriptSurface::bandIsTranslucentAndMirrors()
{
    Prompter p;
    p.rtDoc->SetText(QString()); // white under the band
    Move(p.picLine, 30, 1500, 300 * 15, 300); // band rows 100..119, x 6..305
    p.surface->refresh();
    const auto isBlend
        = [](QRgb c) { return qRed(c) == 255 && qAbs(qGreen(c) - 127) <= 2 && qAbs(qBlue(c) - 127) <= 2; };
    QImage image = p.shot();
    QVERIFY(isBlend(image.pixel(10, 105)));
    QCOMPARE(image.pixel(10, 95), qRgb(255, 255, 255));
    SetBackColor(p.picLine, 0x00C000); // green: follows at the next frame
    Move(p.picLine, 30, 3000, 300 * 15, 300);
    p.surface->refresh();
    image = p.shot();
    QCOMPARE(image.pixel(10, 105), qRgb(255, 255, 255));
    QVERIFY(qGreen(image.pixel(10, 205)) > 200 && qRed(image.pixel(10, 205)) < 140);
    p.surface->setMirror(MirrorMode::Vertical);
    image = p.shot();
    QCOMPARE(image.pixel(10, 205), qRgb(255, 255, 255));
    QVERIFY(qGreen(image.pixel(10, 300 - 1 - 205)) > 200);
}

void TestScriptSurface::markingCopyShowsBelowTheBand()
{
    Prompter p;
    RichTextBox rtMirror(RichTextBox::Mode::SelectOnly, p.picBack);
    rtMirror.ShareDocumentOf(*p.rtDoc);
    rtMirror.SetBackColor(kWhite);
    rtMirror.Move(0, 0, 400 * 15, 100000);
    p.rtDoc->SetVisible(false);
    rtMirror.SetVisible(true);
    rtMirror.raise();
    Move(p.picLine, 30, 1500, 400 * 15, 300); // band rows 100..119 across the whole width
    p.surface->refresh();
    // The surface stays on top, painting only the band; the copy's text shows around it.
    QCOMPARE(p.picBack->children().constLast(), p.surface);
    const QImage image = p.window.grab(QRect(p.picBack->pos(), p.picBack->size())).toImage();
    QVERIFY(hasInk(image, 0, 30));
    QCOMPARE(QColor(image.pixel(395, 105)).red(), 255);
    QVERIFY(QColor(image.pixel(395, 105)).green() < 200);
    QCOMPARE(image.pixel(395, 95), qRgb(255, 255, 255));
}

QTEST_MAIN(TestScriptSurface)
#include "tst_gui_scriptsurface.moc"
