// Opening a 10 MB script and pressing Done, each beside bare Qt doing the same work
// (decode and setPlainText, then a complete layout at the same width and font).
#include "editor/frmedittext.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {

// Times opening a script and pressing Done, each once through RichTextBox or FrmEditText and once
// through a QTextEdit. script() builds the text a single time and scriptFile() writes it to a
// temporary file, so both open cases read the same bytes and both Done cases set the same text.
// Each iteration ends by asking for a result that depends on layout, since Qt puts layout off
// until something needs it. The cases create widgets, so main makes the QApplication before
// running them.
constexpr qsizetype kScriptBytes = 10 * 1024 * 1024;
constexpr float kDocWidthTwips = 9000; // 600 pixels
constexpr int kDocWidthPixels = 600;

// About 10 MB of prose: lines of 8 to 15 words, CR LF line ends.
QString script()
{
    static const QString text = [] {
        static const char *const words[] = {"the", "presenter", "reads", "every",     "line",   "slowly",
                                            "and", "clearly",   "while", "scrolling", "script", "moves"};
        QString s;
        s.reserve(kScriptBytes + 100);
        quint32 seed = 12345;
        while (s.size() < kScriptBytes) {
            // The seed is fixed and unsigned arithmetic wraps, so each run gets the same text. The
            // upper 16 bits are used because the low bits of such a generator repeat quickly; % 8
            // gives 0 to 7, hence 8 to 15 words.
            seed = seed * 1103515245u + 12345u;
            const int count = 8 + int((seed >> 16) % 8);
            for (int i = 0; i < count; ++i) {
                seed = seed * 1103515245u + 12345u;
                if (i)
                    s += u' ';
                s += QLatin1String(words[(seed >> 16) % 12]);
            }
            s += QLatin1String("\r\n");
        }
        return s;
    }();
    return text;
}

struct ScriptFile {
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir must stay above path, which is built
    // from it. The directory and the file go when the static object is destroyed at exit.
    QString path = dir.filePath(QStringLiteral("script.txt"));
    ScriptFile()
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(script().toUtf8());
    }
};

const ScriptFile &scriptFile()
{
    static const ScriptFile file;
    return file;
}

void finishLayout(QTextDocument *document)
{
    // Asking for the document's size makes Qt lay out every block, not just the first ones.
    benchmark::DoNotOptimize(document->documentLayout()->documentSize());
}

// A bare QTextEdit configured like the prompter's document: fixed wrap width, same font.
void prepareBare(QTextEdit &edit, const QFont &font)
{
    edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit.setLineWrapColumnOrWidth(kDocWidthPixels);
    edit.document()->setDefaultFont(font);
    edit.resize(kDocWidthPixels, 400);
}

void BM_OpenTextFile_Tellora(benchmark::State &state)
{
    QWidget container;
    // Declared after its parent so that it is destroyed first; otherwise the parent would try to
    // delete an object on the stack.
    tellora::RichTextBox body(tellora::RichTextBox::Mode::Editable, &container);
    body.Move(0, 0, kDocWidthTwips, 6000);
    for (auto _ : state) {
        const QString error = body.LoadFile(scriptFile().path);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
        finishLayout(body.document());
    }
    state.SetBytesProcessed(state.iterations() * kScriptBytes);
}

void BM_OpenTextFile_BareQt(benchmark::State &state)
{
    QTextEdit edit;
    // A temporary box supplies the font, so both sides wrap the same glyphs at the same width.
    prepareBare(edit, tellora::RichTextBox(tellora::RichTextBox::Mode::Editable).qtFont());
    for (auto _ : state) {
        QFile file(scriptFile().path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the script");
        edit.document()->setPlainText(QString::fromUtf8(file.readAll()));
        finishLayout(edit.document());
    }
    state.SetBytesProcessed(state.iterations() * kScriptBytes);
}

// Done: rtDoc's text from rtBody, recoloured from its Tag, the words counted into the
// label, and the document laid out again as the main window's layout needs.
void BM_Done_Tellora(benchmark::State &state)
{
    QWidget owner;
    tellora::RichTextBox rtDoc(tellora::RichTextBox::Mode::Display, &owner);
    rtDoc.Move(0, 0, kDocWidthTwips, 6000);
    rtDoc.SetTag(QStringLiteral("255"));
    QLabel lblWords(&owner);
    tellora::FrmEditText form(&owner);
    form.rtDoc = &rtDoc;
    form.lblWords = &lblWords;
    // The lookup goes by object name and gives null if the form's box is called anything else.
    auto *body = form.findChild<tellora::RichTextBox *>(QStringLiteral("rtBody"));
    body->SetText(script());
    for (auto _ : state) {
        form.cmdDone_Click();
        // The line of the last position depends on how all the text before it wraps.
        benchmark::DoNotOptimize(rtDoc.GetLineFromChar(rtDoc.TextLength()));
    }
    state.SetBytesProcessed(state.iterations() * kScriptBytes);
}

void BM_Done_BareQt(benchmark::State &state)
{
    QTextEdit edit;
    prepareBare(edit, tellora::RichTextBox(tellora::RichTextBox::Mode::Display).qtFont());
    const QString text = script();
    for (auto _ : state) {
        edit.setPlainText(text);
        finishLayout(edit.document());
    }
    state.SetBytesProcessed(state.iterations() * kScriptBytes);
}

BENCHMARK(BM_OpenTextFile_Tellora)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OpenTextFile_BareQt)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Done_Tellora)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Done_BareQt)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
