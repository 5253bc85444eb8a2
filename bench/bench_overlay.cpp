// One tick of the reading-line band with nothing changed, next to the bare-Qt cost of the
// naive tick (set the same geometry and colour, repaint) and of the event-loop pass that
// every tick pays anyway. Run: QT_QPA_PLATFORM=offscreen bench_overlay. The unchanged
// tick should sit close to the event-loop pass and far below the naive one.

#include "core/colourvalue.h"
#include "overlay/frmline.h"
#include "platform/control.h"

#include <QApplication>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <memory>

using namespace tellora;

namespace {

// A window with a script under the line, as the prompter shows it.
struct Scene {
    Scene()
    {
        window.resize(640, 480);
        picBack = new QWidget(&window);
        Move(picBack, 105, 0, 9450, 6600);
        auto *rtDoc = new QTextEdit(picBack);
        rtDoc->setPlainText(QString(QStringLiteral("the presenter reads the script aloud\n")).repeated(60));
        Move(rtDoc, 0, 0, 9450, 6600);
        picLine = new QWidget(picBack);
        Move(picLine, 30, 3060, 9450, 465);
        SetBackColor(picLine, rgbValue(0, 0xC0, 0));
        picLine->hide();
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    QWidget *picBack = nullptr;
    QWidget *picLine = nullptr;
};

// The naive band: geometry and colour set on every tick.
class NaiveBand : public QWidget {
public:
    using QWidget::QWidget;
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

void BM_EventLoopPass(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state)
        QApplication::processEvents();
}
BENCHMARK(BM_EventLoopPass);

void BM_ResizeLineUnchanged(benchmark::State &state)
{
    Scene scene;
    FrmLine line(scene.picBack, scene.picLine);
    line.findChild<QTimer *>()->stop(); // ticks are driven here
    QApplication::processEvents();
    for (auto _ : state) {
        line.ResizeLine();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ResizeLineUnchanged);

void BM_BareQtNaiveTick(benchmark::State &state)
{
    Scene scene;
    NaiveBand band(scene.picBack);
    band.setAttribute(Qt::WA_TransparentForMouseEvents);
    band.show();
    for (auto _ : state) {
        band.setGeometry(scene.picLine->geometry().adjusted(0, 0, -4, 0));
        QColor colour(0, 0xC0, 0, 128);
        band.colour = colour;
        band.update();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BareQtNaiveTick);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
