// Entering marking mode and Clear All on a large script, next to the bare-Qt cost of the
// same copy (QTextDocument::clone) and recolouring (select all + mergeCharFormat).
// Run: QT_QPA_PLATFORM=offscreen bench_markers. Compare the pairs at the same size.

#include "core/colourvalue.h"
#include "markers/cmarkers.h"
#include "markers/markinghost.h"
#include "markers/markingworkflow.h"
#include "platform/control.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace tellora;

namespace {

constexpr qint32 kForeColor = rgbValue(0x10, 0x10, 0x10);
constexpr float kBoxWidth = 9000; // twips, 600 px: the script wraps as in a window

// About `size` characters of prose in lines of about 70 characters.
QString script(int size)
{
    static const QStringList words
        = QStringLiteral("the presenter reads a prepared script aloud while it scrolls past the reading line "
                         "at a speed set on the slider and stops at the end")
              .split(u' ');
    QString text;
    text.reserve(size + 80);
    int line = 0;
    for (int i = 0; text.size() < size; ++i) {
        const QString &word = words.at(i % words.size());
        if (line + word.size() > 70) {
            text += QStringLiteral("\r\n");
            line = 0;
        } else if (line > 0) {
            text += u' ';
            ++line;
        }
        text += word;
        line += int(word.size());
    }
    return text;
}

class BenchHost : public MarkingHost {
public:
    explicit BenchHost(int size)
    {
        window.resize(640, 480);
        picBack = new QWidget(&window);
        Move(picBack, 0, 0, kBoxWidth, 6000);
        rtDoc = new RichTextBox(RichTextBox::Mode::Display, picBack);
        picPanel = new QWidget(&window);
        Move(picPanel, 0, 6000, kBoxWidth, 900);
        picMark = new QWidget(&window);
        picMark->setVisible(false);
        rtDoc->SetText(script(size));
        rtDoc->Move(0, -30000, kBoxWidth, 1.0e7f);
        paint(0, rtDoc->TextLength(), kForeColor);
        rtDoc->GetLineFromChar(0); // finishes the layout, as the main window's measuring does
        window.show();
        QCoreApplication::processEvents();
    }

    void paint(qint32 start, qint32 length, qint32 colour)
    {
        rtDoc->SetSelStart(start);
        rtDoc->SetSelLength(length);
        rtDoc->SetSelColor(colour);
        rtDoc->SetSelLength(0);
    }

    // A new marking copy, so every entry into marking mode starts from scratch.
    void freshMirror()
    {
        delete rtMirror;
        rtMirror = new RichTextBox(RichTextBox::Mode::SelectOnly, picBack);
        rtMirror->SetVisible(false);
    }

    RichTextBox *documentBox() override { return rtDoc; }
    RichTextBox *mirrorBox() override { return rtMirror; }
    QWidget *controlPanel() override { return picPanel; }
    QWidget *markingPanel() override { return picMark; }
    QWidget *viewport() override { return picBack; }
    CMarkers &markers() override { return oMarkers; }
    float lineHeight() const override { return 270; }
    qint32 foreColor() const override { return kForeColor; }
    void updateProgress(bool) override { }
    QWidget *dialogOwner() override { return &window; }

    QWidget window;
    QWidget *picBack;
    RichTextBox *rtDoc;
    RichTextBox *rtMirror = nullptr;
    QWidget *picPanel;
    QWidget *picMark;
    CMarkers oMarkers;
};

// The hosts hold widgets, so they must go before the application object does: main()
// empties this map before it returns (a function-local static would be destroyed after).
std::map<int, std::unique_ptr<BenchHost>> &hosts()
{
    static std::map<int, std::unique_ptr<BenchHost>> map;
    return map;
}

BenchHost &host(int size)
{
    auto &slot = hosts()[size];
    if (!slot)
        slot = std::make_unique<BenchHost>(size);
    return *slot;
}

// Ten blue stretches spread over the script, each also a marker.
void addMarkers(BenchHost &h)
{
    const qint32 length = h.rtDoc->TextLength();
    for (int i = 0; i < 10; ++i) {
        const qint32 start = qint32(qint64(length) * i / 10);
        h.paint(start, 200, kMarkerColour);
        auto marker = std::make_shared<CMarker>();
        marker->lStartFrom = start;
        marker->lLength = 200;
        h.oMarkers.Add(marker);
    }
}

// A bare document with the same text, wrapped at the same width and laid out.
std::unique_ptr<QTextDocument> bareDocument(int size)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setPlainText(script(size).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    doc->setTextWidth(kBoxWidth / 15);
    doc->documentLayout()->documentSize();
    return doc;
}

void mergeColour(QTextDocument &doc, int from, int to, const QColor &colour)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.mergeCharFormat(format);
}

// The first marking mode of a run: the mirror takes rtDoc's document, and QTextEdit lays
// a newly set document out once, even at the same width. Later scripts reach rtDoc through
// SetText, which keeps the document and so the sharing.
void BM_BeginMarking_First(benchmark::State &state)
{
    BenchHost &h = host(int(state.range(0)));
    MarkingWorkflow workflow(h);
    for (auto _ : state) {
        state.PauseTiming();
        h.freshMirror();
        state.ResumeTiming();
        workflow.BeginMarking();
        h.rtMirror->repaint(); // what the presenter waits for: the copy on screen
        // Layout work left pending is paid here rather than hidden in idle time.
        h.rtMirror->document()->documentLayout()->documentSize();
        state.PauseTiming();
        workflow.cmdCancel_Click();
        state.ResumeTiming();
    }
}

// Marking mode again on the same script: the usual case.
void BM_BeginMarking_Again(benchmark::State &state)
{
    BenchHost &h = host(int(state.range(0)));
    MarkingWorkflow workflow(h);
    h.freshMirror();
    workflow.BeginMarking();
    h.rtMirror->document()->documentLayout()->documentSize();
    workflow.cmdCancel_Click();
    for (auto _ : state) {
        workflow.BeginMarking();
        h.rtMirror->repaint();
        h.rtMirror->document()->documentLayout()->documentSize();
        state.PauseTiming();
        workflow.cmdCancel_Click();
        state.ResumeTiming();
    }
}

void BM_BareQt_Clone(benchmark::State &state)
{
    const std::unique_ptr<QTextDocument> doc = bareDocument(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<QTextDocument> copy(doc->clone());
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

// A formatted copy cannot be shown before it is laid out.
void BM_BareQt_CloneAndLayout(benchmark::State &state)
{
    const std::unique_ptr<QTextDocument> doc = bareDocument(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<QTextDocument> copy(doc->clone());
        copy->setTextWidth(kBoxWidth / 15);
        copy->documentLayout()->documentSize();
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

void BM_ClearAllMarkers(benchmark::State &state)
{
    BenchHost &h = host(int(state.range(0)));
    MarkingWorkflow workflow(h);
    for (auto _ : state) {
        state.PauseTiming();
        addMarkers(h);
        h.rtDoc->GetLineFromChar(0);
        state.ResumeTiming();
        workflow.ClearAllMarkers();
        h.rtDoc->GetLineFromChar(0); // the recoloured script laid out again
    }
}

void BM_BareQt_RecolourAll(benchmark::State &state)
{
    const int size = int(state.range(0));
    const std::unique_ptr<QTextDocument> doc = bareDocument(size);
    const int end = doc->characterCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10; ++i)
            mergeColour(*doc, int(qint64(end) * i / 10), int(qint64(end) * i / 10) + 200, Qt::blue);
        doc->documentLayout()->documentSize();
        state.ResumeTiming();
        mergeColour(*doc, 0, end, QColor(0x10, 0x10, 0x10));
        doc->documentLayout()->documentSize();
    }
}

constexpr int k100KB = 100 * 1000;
constexpr int k1MB = 1000 * 1000;

BENCHMARK(BM_BeginMarking_First)->Arg(k100KB)->Arg(k1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeginMarking_Again)->Arg(k100KB)->Arg(k1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQt_Clone)->Arg(k100KB)->Arg(k1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQt_CloneAndLayout)->Arg(k100KB)->Arg(k1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearAllMarkers)->Arg(k100KB)->Arg(k1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQt_RecolourAll)->Arg(k100KB)->Arg(k1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    hosts().clear();
    return 0;
}
