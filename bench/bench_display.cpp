// One displayed frame of the prompter area at 1920x1080, side by side with the pixel-copy
// scroll the script used before (rtDoc moved by one step of speed 16 inside picBack, with
// a translucent band above it: the rows between scroll, the band's rows repaint), and
// the mirrored frame beside the unmirrored one. At 16 pt (the usual size) and at 97 pt,
// a prompter's size. Each iteration moves the script by 53 twips and lets the event loop
// paint. Run offscreen (the default here); compare each pair as a ratio in one run.
#include "core/colourvalue.h"
#include "display/scriptsurface.h"
#include "platform/control.h"
#include "platform/richtextbox.h"

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace tellora;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kStep = 53; // twips: one step at speed 16

QString script()
{
    static const QString text = [] {
        QRandomGenerator random(7);
        QString t;
        while (t.size() < 200000) {
            const int words = random.bounded(5, 40);
            for (int w = 0; w < words; ++w) {
                for (int l = random.bounded(2, 9); l > 0; --l)
                    t += QChar(u'a' + random.bounded(26));
                t += w + 1 < words ? QLatin1Char(' ') : QLatin1Char('.');
            }
            t += QLatin1String("\r\n");
        }
        return t;
    }();
    return text;
}

// The band the pixel-copy scroll worked under: a translucent child above the script.
class Band : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 192, 0, 128)); }
};

// picBack with rtDoc, either painted by the surface or by itself (the old way).
struct Prompter {
    explicit Prompter(double points, bool surface)
    {
        window.resize(kWidth, kHeight);
        picBack = new QWidget(&window);
        picBack->setGeometry(0, 0, kWidth, kHeight);
        SetBackColor(picBack, rgbValue(255, 255, 255));
        rtDoc = new RichTextBox(RichTextBox::Mode::Display, picBack);
        rtDoc->SetFont(BoxFont {QStringLiteral("DejaVu Sans"), points});
        rtDoc->SetBackColor(rgbValue(255, 255, 255));
        rtDoc->SetText(script());
        rtDoc->Move(0, 0, kWidth * 15, 100000000);
        picLine = new QWidget(picBack);
        picLine->hide();
        Move(picLine, 30, kHeight * 15 / 2, kWidth * 15, 465);
        SetBackColor(picLine, rgbValue(0, 192, 0));
        if (surface) {
            this->surface = new ScriptSurface(rtDoc, picLine, picBack, [this] { return ms; });
            rtDoc->setPaintedElsewhere(true);
        } else {
            auto *band = new Band(picBack);
            band->setGeometry(6, kHeight / 2, kWidth - 4, 31);
        }
        window.show();
        QApplication::processEvents();
    }

    void step()
    {
        top -= kStep;
        if (top < -2000000)
            top = 0; // back to the start long before the end of the text
        rtDoc->SetTop(top);
        if (surface)
            surface->refresh();
        QApplication::processEvents();
    }

    QWidget window;
    QWidget *picBack = nullptr;
    RichTextBox *rtDoc = nullptr;
    QWidget *picLine = nullptr;
    ScriptSurface *surface = nullptr;
    float top = 0;
    double ms = 0;
};

// The running prompter as frames see it: a step of 3 x speed + 5 twips every 20 ms, a
// frame every 16.67 ms gliding between them, with or without placement between pixels.
void surfaceGlide(benchmark::State &state, int speed, bool subPixel)
{
    Prompter prompter(16, true);
    prompter.surface->setSubPixel(subPixel);
    prompter.surface->setRunning(true);
    double nextStep = 20;
    for (auto _ : state) {
        prompter.ms += 1000.0 / 60;
        while (nextStep <= prompter.ms) {
            const float from = prompter.top;
            prompter.top = from - float(3 * speed + 5);
            if (prompter.top < -2000000)
                prompter.top = 0;
            prompter.rtDoc->SetTop(prompter.top);
            prompter.surface->stepTaken(nextStep, from, prompter.top);
            nextStep += 20;
        }
        prompter.surface->refresh();
        QApplication::processEvents();
    }
    prompter.surface->setRunning(false);
}

void surfaceFrame(benchmark::State &state, double points, MirrorMode mirror)
{
    Prompter prompter(points, true);
    prompter.surface->setMirror(mirror);
    for (auto _ : state)
        prompter.step();
}

void pixelCopyScroll(benchmark::State &state, double points)
{
    Prompter prompter(points, false);
    for (auto _ : state)
        prompter.step();
}

} // namespace

BENCHMARK_CAPTURE(surfaceFrame, 16pt, 16.0, MirrorMode::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pixelCopyScroll, 16pt, 16.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(surfaceFrame, 16pt_mirrored_both, 16.0, MirrorMode::Both)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(surfaceFrame, 97pt, 97.0, MirrorMode::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pixelCopyScroll, 97pt, 97.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(surfaceFrame, 97pt_mirrored_horizontal, 97.0, MirrorMode::Horizontal)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(surfaceGlide, speed16_whole_pixels, 16, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(surfaceGlide, speed16_between_pixels, 16, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(surfaceGlide, speed1_whole_pixels, 1, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(surfaceGlide, speed1_between_pixels, 1, true)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
