// The rich text box against bare Qt, side by side, on generated scripts of 100 KB, 1 MB and
// 10 MB at 28 pt in a 1280 px wide box. Run offscreen; compare the pairs as ratios.
#include "core/colourvalue.h"
#include "core/documentmeasure.h"
#include "platform/heightfinder.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace tellora;

namespace {

constexpr int kWidthPx = 1280;
constexpr int kHeightPx = 900;
constexpr double kPoints = 28;

// Paragraphs of 5 to 60 words of 2 to 9 letters, CR LF between them, about `bytes` long.
QString script(qint64 bytes)
{
    static std::map<qint64, QString> cache;
    auto it = cache.find(bytes);
    if (it != cache.end())
        return it->second;
    QRandomGenerator random(42);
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

BoxFont scriptFont()
{
    BoxFont font;
    font.name = QStringLiteral("DejaVu Sans");
    font.size = kPoints;
    return font;
}

// picBack with rtDoc in it, the way the main window holds them.
struct Prompter {
    explicit Prompter(qint64 bytes)
    {
        back.resize(kWidthPx, kHeightPx);
        doc = new RichTextBox(RichTextBox::Mode::Display, &back);
        doc->SetFont(scriptFont());
        doc->SetText(script(bytes));
        doc->Move(0, 0, kWidthPx * 15, 100000000.0f);
        label = new QLabel(&back);
        back.show();
        QApplication::processEvents();
    }
    QWidget back;
    RichTextBox *doc;
    QLabel *label;
};

// The same script in a bare QTextDocument with the box's font.
std::unique_ptr<QTextDocument> bareDocument(qint64 bytes)
{
    auto d = std::make_unique<QTextDocument>();
    d->setUndoRedoEnabled(false);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(kPoints);
    d->setDefaultFont(f);
    QString plain = script(bytes);
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    d->setPlainText(plain);
    d->setTextWidth(kWidthPx);
    d->documentLayout()->documentSize();
    return d;
}

void sizeDocumentAfterWidthChange(benchmark::State &state)
{
    Prompter p(state.range(0));
    int width = kWidthPx;
    float d = 0;
    for (auto _ : state) {
        width = width == kWidthPx ? kWidthPx - 1 : kWidthPx;
        p.doc->SetWidth(float(width) * 15);
        const float lineHeight = MeasureLineHeight(p.label, *p.doc);
        d = documentHeightFor(lineHeight, p.doc->GetLineFromChar(p.doc->TextLength()), kHeightPx * 15);
        benchmark::DoNotOptimize(d);
    }
    state.counters["D"] = d;
}

void bareRelayoutAfterWidthChange(benchmark::State &state)
{
    auto d = bareDocument(state.range(0));
    int width = kWidthPx;
    for (auto _ : state) {
        width = width == kWidthPx ? kWidthPx - 1 : kWidthPx;
        d->setTextWidth(width);
        benchmark::DoNotOptimize(d->documentLayout()->documentSize());
    }
}

void textRtfCopy(benchmark::State &state)
{
    Prompter p(state.range(0));
    RichTextBox target(RichTextBox::Mode::SelectOnly, &p.back);
    target.Move(0, 0, kWidthPx * 15, 100000000.0f);
    for (auto _ : state) {
        target.SetTextRTF(p.doc->TextRTF());
        QApplication::processEvents();
    }
}

void bareCloneCopy(benchmark::State &state)
{
    QWidget back;
    back.resize(kWidthPx, kHeightPx);
    QTextEdit source(&back);
    QTextEdit target(&back);
    source.setDocument(bareDocument(state.range(0)).release());
    target.resize(kWidthPx, kHeightPx);
    back.show();
    for (auto _ : state) {
        // The clone is the editor's child, so the next setDocument deletes it.
        target.setDocument(source.document()->clone(&target));
        QApplication::processEvents();
    }
}

void shareDocument(benchmark::State &state)
{
    Prompter p(state.range(0));
    for (auto _ : state) {
        RichTextBox mirror(RichTextBox::Mode::SelectOnly, &p.back);
        mirror.Move(0, 0, kWidthPx * 15, 100000000.0f);
        mirror.ShareDocumentOf(*p.doc);
        QApplication::processEvents();
    }
}

void recolourScript(benchmark::State &state)
{
    Prompter p(state.range(0));
    bool blue = false;
    for (auto _ : state) {
        blue = !blue;
        p.doc->SetSelStart(0);
        p.doc->SetSelLength(p.doc->TextLength());
        p.doc->SetSelColor(blue ? kMarkerColour : rgbValue(0, 0, 0));
        p.doc->SetSelLength(0);
        QApplication::processEvents();
    }
}

// The whole script recoloured when it is laid out taller than 2^23 pixels (1.4 MB at
// 163 px is about 9.5 million): a bare QTextDocument merging a format over such a layout
// does not return, so this one has no bare partner. Counted until laid out again.
void recolourTallScript(benchmark::State &state)
{
    Prompter p(state.range(0));
    p.doc->SetWidth(163 * 15);
    p.doc->GetLineFromChar(p.doc->TextLength());
    state.counters["height_px"] = p.doc->document()->documentLayout()->documentSize().height();
    bool blue = false;
    for (auto _ : state) {
        blue = !blue;
        p.doc->SetSelStart(0);
        p.doc->SetSelLength(p.doc->TextLength());
        p.doc->SetSelColor(blue ? kMarkerColour : rgbValue(0, 0, 0));
        p.doc->SetSelLength(0);
        benchmark::DoNotOptimize(p.doc->GetLineFromChar(p.doc->TextLength()));
    }
}

void bareRecolour(benchmark::State &state)
{
    QWidget back;
    back.resize(kWidthPx, kHeightPx);
    QTextEdit edit(&back);
    edit.setDocument(bareDocument(state.range(0)).release());
    edit.resize(kWidthPx, kHeightPx);
    back.show();
    bool blue = false;
    for (auto _ : state) {
        blue = !blue;
        QTextCursor c(edit.document());
        c.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setForeground(blue ? QColor(0, 0, 255) : QColor(0, 0, 0));
        c.mergeCharFormat(f);
        QApplication::processEvents();
    }
}

// One scroll-engine move: rtDoc up by one twip, then the frame is painted.
void moveOneTwip(benchmark::State &state)
{
    Prompter p(state.range(0));
    p.doc->GetLineFromChar(p.doc->TextLength()); // laid out, as after the first SizeDocument
    float top = -1000.0f * 15;
    p.doc->SetTop(top);
    QApplication::processEvents();
    for (auto _ : state) {
        top -= 1;
        p.doc->SetTop(top);
        QApplication::processEvents();
    }
}

// The same move when it always crosses a whole pixel (one in fifteen real moves).
void movePixel(benchmark::State &state)
{
    Prompter p(state.range(0));
    p.doc->GetLineFromChar(p.doc->TextLength());
    float top = -1000.0f * 15;
    p.doc->SetTop(top);
    QApplication::processEvents();
    for (auto _ : state) {
        top -= 15;
        p.doc->SetTop(top);
        QApplication::processEvents();
    }
}

constexpr qint64 kAllSizes = qint64(10) * 1024 * 1024;
// Copying or recolouring 10 MB takes minutes per iteration in bare Qt as well (the copy is
// laid out again, every fragment reformatted), so those pairs stop at 1 MB to keep a run
// of this binary within a few minutes; their ratio is the same question at 1 MB.
constexpr qint64 kUpTo1MB = qint64(1024) * 1024;

void registerSized(const char *name, void (*fn)(benchmark::State &), bool heavy, qint64 largest = kAllSizes)
{
    for (const qint64 bytes : {qint64(100) * 1024, qint64(1024) * 1024, qint64(10) * 1024 * 1024}) {
        if (bytes > largest)
            continue;
        auto *b = benchmark::RegisterBenchmark(name, fn)->Arg(bytes)->Unit(benchmark::kMillisecond);
        if (heavy)
            b->Iterations(bytes >= qint64(10) * 1024 * 1024 ? 2 : (bytes >= 1024 * 1024 ? 5 : 20));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerSized("SizeDocument_after_width_change", sizeDocumentAfterWidthChange, true);
    registerSized("Bare_relayout_after_width_change", bareRelayoutAfterWidthChange, true);
    registerSized("TextRTF_copy", textRtfCopy, true, kUpTo1MB);
    registerSized("Bare_clone_copy", bareCloneCopy, true, kUpTo1MB);
    registerSized("ShareDocumentOf", shareDocument, true);
    registerSized("Recolour_whole_script", recolourScript, true, kUpTo1MB);
    registerSized("Bare_recolour_whole_script", bareRecolour, true, kUpTo1MB);
    benchmark::RegisterBenchmark("Recolour_tall_script", recolourTallScript)
        ->Arg(qint64(1400) * 1024)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    registerSized("SetTop_one_twip", moveOneTwip, false);
    registerSized("SetTop_one_pixel", movePixel, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
