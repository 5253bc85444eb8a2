// The script's layout at the limit, each Tellora case beside the bare-Qt work it is judged
// against, on generated scripts of 1 MB and 10 MB at 28 pt: a whole-script recolour and a
// width seen before against a bare full re-layout; a new width until the reading position
// is on screen and until the layout is complete; the heap a shown script holds against a
// bare QTextEdit holding it; start-up with a script file to the first frame that shows it
// against a bare QTextEdit window. Run offscreen; scripts/bench-ratios.sh pairs them up.
#include "core/colourvalue.h"
#include "core/documentmeasure.h"
#include "layout/scriptlayout.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/readingplace.h"
#include "platform/heightfinder.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>
#include <climits>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>

using namespace tellora;

namespace {

constexpr int kWidthPx = 1280;
constexpr int kOtherWidthPx = 1100; // the "window" width beside the "full screen" one
constexpr int kHeightPx = 900;
constexpr double kPoints = 28;
constexpr qint64 k1MB = qint64(1024) * 1024;
constexpr qint64 k10MB = 10 * k1MB;

// Paragraphs of 5 to 60 words of 2 to 9 letters, CR LF between them, about `bytes` long.
const QString &script(qint64 bytes)
{
    static std::map<qint64, QString> cache;
    auto it = cache.find(bytes);
    if (it != cache.end())
        return it->second;
    QRandomGenerator random(7);
    QString text;
    text.reserve(bytes + 100);
    while (text.size() < bytes) {
        const int words = random.bounded(5, 61);
        for (int w = 0; w < words; ++w) {
            const int letters = random.bounded(2, 10);
            for (int l = 0; l < letters; ++l)
                text += QChar(u'a' + random.bounded(26));
            text += w + 1 < words ? QLatin1Char(' ') : QLatin1Char('.');
        }
        text += QLatin1String("\r\n");
    }
    return cache.emplace(bytes, text).first->second;
}

QString plain(qint64 bytes)
{
    QString text = script(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QFont bareFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(kPoints);
    return f;
}

// What the main window's measurement does after a layout: the line height and the last
// line at the current width, which needs the whole script laid out.
float measure(QLabel *label, const RichTextBox &doc)
{
    const float lineHeight = MeasureLineHeight(label, doc);
    return documentHeightFor(lineHeight, doc.GetLineFromChar(doc.TextLength()), kHeightPx * 15);
}

// picBack with rtDoc in it, as the main window holds them, shown and measured, with the
// middle of the script at the reading line.
struct Prompter {
    explicit Prompter(qint64 bytes, int widthPx = kWidthPx)
    {
        back.resize(kWidthPx, kHeightPx);
        doc = new RichTextBox(RichTextBox::Mode::Display, &back);
        BoxFont font;
        font.name = QStringLiteral("DejaVu Sans");
        font.size = kPoints;
        doc->SetFont(font);
        doc->SetText(script(bytes));
        doc->Move(0, 0, float(widthPx) * 15, 100000000.0f);
        label = new QLabel(&back);
        line = new QWidget(&back);
        line->setGeometry(0, kHeightPx / 2, kWidthPx, 2);
        back.show();
        measure(label, *doc);
        doc->SetTop(topForReadingPlace(*doc, *line, ReadingPlace {doc->TextLength() / 2, 0}));
        QApplication::processEvents();
    }
    ScriptLayout *layout() const { return qobject_cast<ScriptLayout *>(doc->document()->documentLayout()); }
    // What the window's layout pass does at a new width until the frame at the reading
    // position is painted: the reading position first, the measurement as far as the
    // layout knows it, the place brought back to the reading line, one paint.
    void setWidth(int px)
    {
        const ReadingPlace place = readingPlaceOf(*doc, *line);
        if (ScriptLayout *l = layout())
            l->setReadingPosition(doc->documentPosition(place.character), 2.0 * kHeightPx);
        doc->SetWidth(float(px) * 15);
        const qint32 last
            = layout() ? layout()->lineForPositionSoFar(INT_MAX) : doc->GetLineFromChar(doc->TextLength());
        benchmark::DoNotOptimize(documentHeightFor(MeasureLineHeight(label, *doc), last, kHeightPx * 15));
        doc->SetTop(topForReadingPlace(*doc, *line, place));
        doc->repaint();
    }
    // The rest of the layout done, and what the window does then: the exact measurement
    // and the place at the reading line again.
    void complete()
    {
        const ReadingPlace place = readingPlaceOf(*doc, *line);
        if (ScriptLayout *l = layout())
            l->finish();
        benchmark::DoNotOptimize(measure(label, *doc));
        doc->SetTop(topForReadingPlace(*doc, *line, place));
    }
    QWidget back;
    RichTextBox *doc;
    QLabel *label;
    QWidget *line;
};

std::unique_ptr<QTextDocument> bareDocument(qint64 bytes)
{
    auto d = std::make_unique<QTextDocument>();
    d->setUndoRedoEnabled(false);
    d->setDefaultFont(bareFont());
    d->setPlainText(plain(bytes));
    d->setTextWidth(kWidthPx);
    d->documentLayout()->documentSize();
    return d;
}

// Every block laid out again at the same width: what any change of the whole text costs.
void bareFullRelayout(benchmark::State &state)
{
    auto d = bareDocument(state.range(0));
    for (auto _ : state) {
        d->markContentsDirty(0, d->characterCount());
        benchmark::DoNotOptimize(d->documentLayout()->documentSize());
    }
}

// Clear All, the colouring at Done and Options OK: the whole script takes one colour, the
// measurement that follows is exact and the frame is painted.
void recolourWholeScript(benchmark::State &state)
{
    Prompter p(state.range(0));
    bool blue = false;
    for (auto _ : state) {
        blue = !blue;
        p.doc->SetSelStart(0);
        p.doc->SetSelLength(p.doc->TextLength());
        p.doc->SetSelColor(blue ? kMarkerColour : rgbValue(0, 0, 0));
        p.doc->SetSelLength(0);
        benchmark::DoNotOptimize(measure(p.label, *p.doc));
        p.doc->repaint();
    }
}

// Leaving full screen and entering it again: both widths have been laid out before.
void widthSeenBefore(benchmark::State &state)
{
    Prompter p(state.range(0), kOtherWidthPx);
    p.setWidth(kWidthPx);
    p.complete();
    int width = kWidthPx;
    for (auto _ : state) {
        width = width == kWidthPx ? kOtherWidthPx : kWidthPx;
        p.setWidth(width);
        if (!p.layout()->complete())
            state.SkipWithError("a width seen before was laid out again");
    }
}

void bareWidthChange(benchmark::State &state)
{
    auto d = bareDocument(state.range(0));
    int width = kWidthPx;
    for (auto _ : state) {
        width = width == kWidthPx ? kOtherWidthPx : kWidthPx;
        d->setTextWidth(width);
        benchmark::DoNotOptimize(d->documentLayout()->documentSize());
    }
}

// A width never seen before, until the frame at the reading position is painted (the
// window's layout pass with its measurement, and one paint); whatever layout is still
// left to do after that is finished outside the timing.
void newWidthShown(benchmark::State &state)
{
    Prompter p(state.range(0));
    int width = kWidthPx;
    for (auto _ : state) {
        width -= 3;
        p.setWidth(width);
        state.PauseTiming();
        p.complete();
        state.ResumeTiming();
    }
}

// The same, until the whole script is laid out, the last line is known and the reading
// position is placed by the exact layout.
void newWidthComplete(benchmark::State &state)
{
    Prompter p(state.range(0));
    int width = kWidthPx;
    for (auto _ : state) {
        width -= 3;
        p.setWidth(width);
        p.complete();
    }
}

void bareNewWidth(benchmark::State &state)
{
    auto d = bareDocument(state.range(0));
    int width = kWidthPx;
    for (auto _ : state) {
        width -= 3;
        d->setTextWidth(width);
        benchmark::DoNotOptimize(d->documentLayout()->documentSize());
    }
}

// Heap in use, in MiB, including the large blocks glibc maps on its own.
double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The heap a shown, laid-out, painted 10 MB script holds; reported as the counter MiB.
void memoryTellora(benchmark::State &state)
{
    script(state.range(0)); // the generated text itself is not the box's
    for (auto _ : state) {
        malloc_trim(0);
        const double before = heapMiB();
        {
            Prompter p(state.range(0));
            p.doc->repaint();
            state.counters["MiB"] = heapMiB() - before;
        }
    }
}

void memoryBare(benchmark::State &state)
{
    script(state.range(0));
    for (auto _ : state) {
        malloc_trim(0);
        const double before = heapMiB();
        {
            QTextEdit edit;
            edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
            edit.setLineWrapColumnOrWidth(kWidthPx);
            edit.document()->setDefaultFont(bareFont());
            edit.resize(kWidthPx, kHeightPx);
            edit.setPlainText(plain(state.range(0)));
            edit.show();
            edit.document()->documentLayout()->documentSize();
            edit.repaint();
            state.counters["MiB"] = heapMiB() - before;
        }
    }
}

// Sees the first paint of `target` at which `shows` holds (the script is there to show).
class PaintSpy : public QObject {
public:
    PaintSpy(QWidget *target, std::function<bool()> shows) : m_shows(std::move(shows))
    {
        target->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_shows())
            painted = true;
        return false;
    }

private:
    std::function<bool()> m_shows;
};

bool waitForPaint(benchmark::State &state, const PaintSpy &spy)
{
    QElapsedTimer limit;
    limit.start();
    while (!spy.painted) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (limit.elapsed() > 120000) {
            state.SkipWithError("no frame within two minutes");
            return false;
        }
    }
    return true;
}

struct ScriptFile {
    explicit ScriptFile(qint64 bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(script(bytes).toUtf8());
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("script.txt"));
};

const ScriptFile &scriptFile(qint64 bytes)
{
    static std::map<qint64, std::unique_ptr<ScriptFile>> files;
    auto &file = files[bytes];
    if (!file)
        file = std::make_unique<ScriptFile>(bytes);
    return *file;
}

// `tellora FILE` as main() runs it, to the first frame of the surface showing the script.
void startupTellora(benchmark::State &state)
{
    const QString path = scriptFile(state.range(0)).path;
    for (auto _ : state) {
        FrmMain window;
        window.resize(kWidthPx, kHeightPx);
        window.openScript(path);
        const auto *rtDoc = window.findChild<RichTextBox *>(QStringLiteral("rtDoc"));
        PaintSpy spy(window.findChild<QWidget *>(QStringLiteral("scriptSurface")),
                     [&] { return !window.scriptPending() && rtDoc->TextLength() > 0; });
        window.show();
        if (!waitForPaint(state, spy))
            return;
        state.PauseTiming();
        window.close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void startupBare(benchmark::State &state)
{
    const QString path = scriptFile(state.range(0)).path;
    for (auto _ : state) {
        QTextEdit edit;
        edit.resize(kWidthPx, kHeightPx);
        edit.document()->setDefaultFont(bareFont());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the script");
        edit.setPlainText(QString::fromUtf8(file.readAll()));
        PaintSpy spy(edit.viewport(), [] { return true; });
        edit.show();
        if (!waitForPaint(state, spy))
            return;
        // A bare window lays the rest out in idle time; the frame is what counts here,
        // and the complete layout is what the prompter's measurement needs: both count.
        benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
        state.PauseTiming();
        edit.close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void add(const char *name, void (*fn)(benchmark::State &), std::initializer_list<qint64> sizes)
{
    for (const qint64 bytes : sizes) {
        benchmark::RegisterBenchmark(name, fn)
            ->Arg(bytes)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bytes >= k10MB ? 2 : 5)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // the window's settings never go to the real ~/.config
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    add("Recolour_whole_script_and_measure", recolourWholeScript, {k1MB, k10MB});
    add("Bare_full_relayout", bareFullRelayout, {k1MB, k10MB});
    add("Width_seen_before", widthSeenBefore, {k1MB, k10MB});
    add("Bare_width_change", bareWidthChange, {k1MB, k10MB});
    add("New_width_shown", newWidthShown, {k1MB, k10MB});
    add("New_width_complete", newWidthComplete, {k1MB, k10MB});
    add("Bare_new_width", bareNewWidth, {k1MB, k10MB});
    benchmark::RegisterBenchmark("Memory_shown_script", memoryTellora)->Arg(k10MB)->Iterations(1);
    benchmark::RegisterBenchmark("Bare_memory_shown_script", memoryBare)->Arg(k10MB)->Iterations(1);
    add("Startup_to_first_frame", startupTellora, {k1MB, k10MB});
    add("Bare_startup_to_first_frame", startupBare, {k1MB, k10MB});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
