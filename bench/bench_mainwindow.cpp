// One full ArrangeControls pass of the main window on a 1 MB script, at a new width beside
// a bare QTextEdit re-wrapping the same text at that width, and at an unchanged width
// (the poll's second run); one tick of the running prompter between two steps beside
// one bare event-loop pass.

#include "core/millisecondclock.h"
#include "mainwindow/frmmain.h"
#include "platform/richtextbox.h"
#include "platform/textdecoding.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>
#include <memory>

using namespace tellora;

namespace {

class FixedClock : public MillisecondClock {
public:
    quint32 now() const override { return 1000; }
};

// 16384 lines of 62 characters and CR LF: 1 MiB.
QString megabyteScript()
{
    QString text;
    text.reserve(1 << 20);
    const QString line = QStringLiteral("The presenter reads this line of the script aloud at an ev%1\r\n");
    for (int i = 0; i < 16384; ++i)
        text += line.arg(i % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

const QString &script()
{
    static const QString text = megabyteScript();
    return text;
}

// A hidden window: resizing it sends no events, so each pass is exactly one layout.
std::unique_ptr<FrmMain> windowWithScript(const FixedClock &clock)
{
    auto window = std::make_unique<FrmMain>(&clock);
    window->findChild<RichTextBox *>(QStringLiteral("rtDoc"))->SetText(script());
    window->ArrangeControls();
    return window;
}

std::unique_ptr<QTextEdit> bareEditWithScript()
{
    auto edit = std::make_unique<QTextEdit>();
    edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit->setLineWrapColumnOrWidth(592);
    edit->setPlainText(script());
    edit->document()->documentLayout()->documentSize();
    return edit;
}

void BM_ArrangeControls_SameWidth(benchmark::State &state)
{
    FixedClock clock;
    auto window = windowWithScript(clock);
    for (auto _ : state)
        window->ArrangeControls();
}

void BM_ArrangeControls_NewWidth(benchmark::State &state)
{
    FixedClock clock;
    auto window = windowWithScript(clock);
    int width = 592;
    for (auto _ : state) {
        width = width == 592 ? 600 : 592;
        window->resize(width, 431);
        window->ArrangeControls();
    }
}

void BM_BareQt_WrapNewWidth(benchmark::State &state)
{
    auto edit = bareEditWithScript();
    int width = 592;
    for (auto _ : state) {
        width = width == 592 ? 600 : 592;
        edit->setLineWrapColumnOrWidth(width);
        benchmark::DoNotOptimize(edit->document()->documentLayout()->documentSize());
    }
}

// A tick less than 20 ms after the last step: only the readouts are refreshed, and
// since nothing changed nothing may be repainted.
void BM_IdleTick(benchmark::State &state)
{
    FixedClock clock;
    auto window = windowWithScript(clock);
    window->show();
    window->RunCommand(QStringLiteral("Start"));
    QApplication::processEvents();
    for (auto _ : state) {
        window->timTick_Timer();
        QApplication::processEvents();
    }
    window->RunCommand(QStringLiteral("Stop"));
}

void BM_BareQt_EventLoopPass(benchmark::State &state)
{
    QWidget widget;
    widget.resize(592, 431);
    widget.show();
    QApplication::processEvents();
    for (auto _ : state)
        QApplication::processEvents();
}

// Entering marking mode in the real window, the first time after the script was loaded
// (the window is shown and laid out outside the timing), and leaving it again.
void BM_EnterMarking_FirstTime(benchmark::State &state)
{
    FixedClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = windowWithScript(clock);
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        window->RunCommand(QStringLiteral("Mark"));
        QApplication::processEvents();
        state.PauseTiming();
        window->RunCommand(QStringLiteral("Exit"));
        window.reset();
        state.ResumeTiming();
    }
}

// The cheapest bare-Qt formatted copy of the same script into a second, shown editor.
void BM_BareQt_CloneIntoSecondEditor(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto source = bareEditWithScript();
        QTextEdit target;
        target.resize(592, 431);
        target.show();
        QApplication::processEvents();
        state.ResumeTiming();
        target.setDocument(source->document()->clone(&target));
        QApplication::processEvents();
    }
}

// A script file of about `bytes` bytes of prose in lines of about 60 characters.
// Lines of about 60 characters, or (paragraph) one line without a break.
QString scriptFile(const QTemporaryDir &dir, qint64 bytes, bool paragraph = false)
{
    const QString path
        = dir.filePath(QStringLiteral("script-%1%2.txt").arg(bytes).arg(paragraph ? "-paragraph" : ""));
    QFile file(path);
    if (file.exists())
        return path;
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray line
        = QByteArrayLiteral("The presenter reads this line of the script aloud at an ev\r\n");
    for (qint64 written = 0; written < bytes; written += line.size())
        file.write(line);
    return path;
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A script named on the command line: from the shown window to the script laid out and
// drawn, beside a bare QTextEdit of the same size reading and showing the same file.
void BM_OpenScriptInShownWindow(benchmark::State &state)
{
    const QString path = scriptFile(scratch(), state.range(0), state.range(1) != 0);
    FixedClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<FrmMain>(&clock);
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        window->openScript(path);
        window->repaint();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_BareQt_OpenScriptInShownEdit(benchmark::State &state)
{
    const QString path = scriptFile(scratch(), state.range(0), state.range(1) != 0);
    FixedClock clock;
    int width = 0;
    int height = 0;
    QFont font;
    {
        // The same wrapping width and height as the prompter's script.
        FrmMain window(&clock);
        window.show();
        QApplication::processEvents();
        const auto *doc = window.findChild<RichTextBox *>(QStringLiteral("rtDoc"));
        width = doc->pixelRect().width();
        font = doc->qtFont();
        height = window.height();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QTextEdit>();
        edit->setReadOnly(true);
        edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
        edit->setLineWrapColumnOrWidth(width);
        edit->resize(width, height);
        edit->setFont(font);
        edit->show();
        QApplication::processEvents();
        state.ResumeTiming();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        edit->setPlainText(decodeText(file.readAll()));
        benchmark::DoNotOptimize(edit->document()->documentLayout()->documentSize());
        edit->repaint();
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}

} // namespace

// Second argument 1: the script is one paragraph without a line break.
BENCHMARK(BM_OpenScriptInShownWindow)
    ->Args({10 << 20, 0})
    ->Args({250 << 10, 1})
    ->Args({500 << 10, 1})
    ->Args({2 << 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_BareQt_OpenScriptInShownEdit)
    ->Args({10 << 20, 0})
    ->Args({250 << 10, 1})
    ->Args({500 << 10, 1})
    ->Args({2 << 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_EnterMarking_FirstTime)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareQt_CloneIntoSecondEditor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArrangeControls_SameWidth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrangeControls_NewWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQt_WrapNewWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareQt_EventLoopPass)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // the window's settings never go to the real ~/.config
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
