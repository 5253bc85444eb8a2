// Reading formatted scripts of 1 MB and 10 MB of text, beside QTextDocument::setHtml of
// the same text and formatting in the same run (the target: .docx within 1.5 times
// setHtml). .odt, .rtf and .md are measured the same way. Every reader's time includes
// building the script's document.
#include "editor/frmedittext.h"
#include "formats/documentfile.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <benchmark/benchmark.h>
#include <map>

namespace {

using tellora::ScriptFileKind;

// A run of text and whether it is bold or italic.
struct Piece {
    QString text;
    // Both default to false, so a piece built from text alone is plain.
    bool bold = false, italic = false;
};
using Paragraph = std::vector<Piece>;

// About `bytes` of prose in paragraphs of 40 to 80 words, every seventh word bold and
// every eleventh italic. Words are made of random letters, so the text compresses like
// real prose rather than like one repeated word (a zip holding the latter would be
// refused as a bomb).
std::vector<Paragraph> prose(qsizetype bytes)
{
    std::vector<QString> words;
    quint32 seed = 2024;
    const auto next = [&seed] {
        // Wraps modulo 2^32 by design and hands out the upper 16 bits, 0 to 65535. With the fixed
        // seed, each run measures the same text.
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int i = 0; i < 5000; ++i) {
        QString word;
        // 2 to 10 letters.
        const int length = 2 + int(next() % 9);
        for (int c = 0; c < length; ++c)
            word += QChar(u'a' + char16_t(next() % 26));
        words.push_back(word);
    }
    std::vector<Paragraph> paragraphs;
    qsizetype size = 0;
    // Counts words across paragraphs, so the bold and italic pattern does not start afresh in each
    // one. Word 0 is both, as is every 77th after it; word 7 is bold only and word 11 italic only.
    qsizetype counter = 0;
    // Checked between paragraphs, so the text can pass the wanted size by up to one paragraph: at
    // most 80 words of 10 letters and a space, 880 characters.
    while (size < bytes) {
        Paragraph paragraph;
        const int count = 40 + int(next() % 41);
        // Gathers neighbouring plain words into one piece, so that a paragraph becomes a few runs
        // instead of one per word.
        QString plain;
        for (int i = 0; i < count; ++i, ++counter) {
            const QString &word = words[next() % words.size()];
            // The added 1 is the space that follows the word, whether it lands in the same plain
            // piece or starts the next one.
            size += word.size() + 1;
            const bool bold = counter % 7 == 0, italic = counter % 11 == 0;
            if (bold || italic) {
                // Empty only when a styled word opens the paragraph; skipping it avoids a run
                // without text.
                if (!plain.isEmpty())
                    paragraph.push_back({plain});
                plain.clear();
                paragraph.push_back({word, bold, italic});
                // The space after a styled word goes into the next plain piece, not into the
                // styled one. Two styled words in a row, such as 21 (bold) and 22 (italic),
                // therefore have a piece holding one space between them. markdown() relies on
                // this, since its marks must touch the word.
                plain = QStringLiteral(" ");
            } else {
                plain += word + u' ';
            }
        }
        if (!plain.isEmpty())
            paragraph.push_back({plain});
        paragraphs.push_back(std::move(paragraph));
    }
    return paragraphs;
}

// Writes the entries in the order given, which lets odt() put its mimetype entry first.
QByteArray zipOf(const std::vector<std::pair<const char *, QByteArray>> &entries)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto &[name, data] : entries) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)));
        file.write(data);
        // An archive takes one open entry at a time, so this one is closed before the next begins.
        file.close();
    }
    // Closing writes the zip's central directory; without it the bytes in archive could not be
    // read as a zip.
    zip.close();
    return archive;
}

// Serves the XML builders as well as HTML, because the entities it produces for <, >, & and the
// double quote are also predefined in XML. The generated words hold only letters, so today it
// changes nothing, but the markup stays well formed if prose() gains other characters.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// Makes a package with the one part that holds the body: a w:p for each paragraph and a w:r for
// each piece. Run properties come before the text they apply to, and plain runs have none.
QByteArray docx(const std::vector<Paragraph> &paragraphs)
{
    QString xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                         "main\"><w:body>");
    for (const Paragraph &paragraph : paragraphs) {
        xml += QLatin1String("<w:p>");
        for (const Piece &piece : paragraph) {
            xml += QLatin1String("<w:r>");
            if (piece.bold || piece.italic)
                xml += QLatin1String("<w:rPr>") + QLatin1String(piece.bold ? "<w:b/>" : "")
                    + QLatin1String(piece.italic ? "<w:i/>" : "") + QLatin1String("</w:rPr>");
            // Pieces begin or end with spaces that separate words. Without xml:space="preserve" a
            // reader may drop them and join the words.
            xml += QLatin1String("<w:t xml:space=\"preserve\">") + escaped(piece.text)
                + QLatin1String("</w:t></w:r>");
        }
        xml += QLatin1String("</w:p>");
    }
    xml += QLatin1String("</w:body></w:document>");
    return zipOf({{"word/document.xml", xml.toUtf8()}});
}

QByteArray odt(const std::vector<Paragraph> &paragraphs)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"><office:automatic-styles>"
        "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
        "</style:style><style:style style:name=\"I\" style:family=\"text\"><style:text-properties "
        "fo:font-style=\"italic\"/></style:style><style:style style:name=\"BI\" style:family=\"text\">"
        "<style:text-properties fo:font-weight=\"bold\" fo:font-style=\"italic\"/></style:style>"
        "</office:automatic-styles><office:body><office:text>");
    for (const Paragraph &paragraph : paragraphs) {
        xml += QLatin1String("<text:p>");
        for (const Piece &piece : paragraph) {
            if (!piece.bold && !piece.italic) {
                xml += escaped(piece.text);
                continue;
            }
            // The combined case is tested first; otherwise a piece that is both would get style B
            // and lose its italics.
            const char *style = piece.bold && piece.italic ? "BI" : piece.bold ? "B" : "I";
            xml += QLatin1String("<text:span text:style-name=\"") + QLatin1String(style)
                + QLatin1String("\">") + escaped(piece.text) + QLatin1String("</text:span>");
        }
        xml += QLatin1String("</text:p>");
    }
    xml += QLatin1String("</office:text></office:body></office:document-content>");
    // The format expects the mimetype entry at the start of the archive, so keep it first in this
    // list.
    return zipOf({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", xml.toUtf8()}});
}

QByteArray markdown(const std::vector<Paragraph> &paragraphs)
{
    QString text;
    for (const Paragraph &paragraph : paragraphs) {
        for (const Piece &piece : paragraph) {
            // The same mark goes before and after the piece, so word 0 becomes ***word*** and a
            // plain piece gets nothing. Marks count as emphasis only when they touch the text
            // inside, which holds because styled pieces contain no spaces.
            const QString mark = piece.bold && piece.italic ? QStringLiteral("***")
                : piece.bold                                ? QStringLiteral("**")
                : piece.italic                              ? QStringLiteral("*")
                                                            : QString();
            text += mark + piece.text + mark;
        }
        // A blank line ends the paragraph; a single line break would let the next one run on.
        text += QLatin1String("\n\n");
    }
    return text.toUtf8();
}

// Writes the text unescaped and as Latin-1, which works only because prose() yields just the
// letters a to z and spaces. Backslashes, braces or other scripts would need escaping here.
QByteArray rtf(const std::vector<Paragraph> &paragraphs)
{
    QByteArray text("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Calibri;}}\\f0\\fs24 ");
    for (const Paragraph &paragraph : paragraphs) {
        for (const Piece &piece : paragraph) {
            // The braces confine \b and \i to this piece, so no code is needed to switch them off.
            // The space after the control word ends it and is not part of the text; without it, \b
            // and the word would be read as one unknown control word.
            if (piece.bold || piece.italic)
                text += QByteArray("{") + (piece.bold ? "\\b" : "") + (piece.italic ? "\\i" : "") + " "
                    + piece.text.toLatin1() + "}";
            else
                text += piece.text.toLatin1();
        }
        text += "\\par\r\n";
    }
    return text + "}";
}

QString html(const std::vector<Paragraph> &paragraphs)
{
    QString text = QStringLiteral("<html><body>");
    for (const Paragraph &paragraph : paragraphs) {
        text += QLatin1String("<p>");
        for (const Piece &piece : paragraph) {
            QString part = escaped(piece.text);
            // Italic is applied first and so ends up inside: a piece with both becomes
            // <b><i>word</i></b>.
            if (piece.italic)
                part = QLatin1String("<i>") + part + QLatin1String("</i>");
            if (piece.bold)
                part = QLatin1String("<b>") + part + QLatin1String("</b>");
            text += part;
        }
        text += QLatin1String("</p>");
    }
    return text + QLatin1String("</body></html>");
}

struct Inputs {
    QByteArray docx, odt, markdown, rtf;
    QString html;
};

// Builds all five forms from one set of paragraphs, so the readers and setHtml get the same text
// and formatting. The result is kept for the rest of the run under its size in megabytes. The
// returned reference stays valid when another size is added later, since a std::map does not move
// its elements.
const Inputs &inputs(qsizetype megabytes)
{
    static std::map<qsizetype, Inputs> made;
    auto found = made.find(megabytes);
    if (found == made.end()) {
        const std::vector<Paragraph> paragraphs = prose(megabytes * 1024 * 1024);
        found = made.emplace(megabytes,
                             Inputs {docx(paragraphs), odt(paragraphs), markdown(paragraphs), rtf(paragraphs),
                                     html(paragraphs)})
                    .first;
    }
    return found->second;
}

// Shared body of the reader benchmarks. Inputs are made before the loop, so only reading is timed.
// Any kind other than the three tested falls through to the Markdown bytes, so a new kind needs
// its own branch here.
void readAs(benchmark::State &state, ScriptFileKind kind)
{
    const Inputs &in = inputs(state.range(0));
    const QByteArray &bytes = kind == ScriptFileKind::OfficeDocument ? in.docx
        : kind == ScriptFileKind::OpenDocument                       ? in.odt
        : kind == ScriptFileKind::RichText                           ? in.rtf
                                                                     : in.markdown;
    for (auto _ : state) {
        // Lives for one iteration, so freeing the document is timed too, as it is in BM_SetHtml.
        const tellora::LoadedDocument loaded
            = tellora::formattedDocumentFromBytes(bytes, kind, QStringLiteral("x"));
        if (!loaded.document)
            state.SkipWithError(qPrintable(loaded.error));
        benchmark::DoNotOptimize(loaded.document.get());
    }
    // For .docx and .odt this is the compressed size, much less than the megabytes of text asked
    // for.
    state.counters["file_bytes"] = double(bytes.size());
}

void BM_SetHtml(benchmark::State &state)
{
    const Inputs &in = inputs(state.range(0));
    for (auto _ : state) {
        // A new document each round, so the time never includes clearing the previous text. No
        // layout is requested here, nor in readAs.
        QTextDocument document;
        document.setHtml(in.html);
        benchmark::DoNotOptimize(document.characterCount());
    }
}

void BM_ReadDocx(benchmark::State &state) { readAs(state, ScriptFileKind::OfficeDocument); }
void BM_ReadOdt(benchmark::State &state) { readAs(state, ScriptFileKind::OpenDocument); }
void BM_ReadMarkdown(benchmark::State &state) { readAs(state, ScriptFileKind::Markdown); }
void BM_ReadRtf(benchmark::State &state) { readAs(state, ScriptFileKind::RichText); }

// Done with a formatted script: its copy into rtDoc, the script's colour given to what
// has no colour of its own, and the layout the main window then needs; beside bare Qt
// showing a copy of the same document in a QTextEdit of the same width, laid out.
void BM_DoneFormatted_Tellora(benchmark::State &state)
{
    const tellora::LoadedDocument loaded = tellora::formattedDocumentFromBytes(
        inputs(state.range(0)).docx, ScriptFileKind::OfficeDocument, QStringLiteral("x"));
    QWidget owner;
    tellora::RichTextBox rtDoc(tellora::RichTextBox::Mode::Display, &owner);
    // The box takes twips, 15 to a pixel: 9000 / 15 = 600, the width BM_DoneFormatted_BareQt uses.
    // Change both together, because the wrap width decides how many lines are laid out.
    rtDoc.Move(0, 0, 9000, 6000); // 600 pixels wide
    rtDoc.SetTag(QStringLiteral("255"));
    QLabel lblWords(&owner);
    tellora::FrmEditText form(&owner);
    form.rtDoc = &rtDoc;
    form.lblWords = &lblWords;
    auto *body = form.findChild<tellora::RichTextBox *>(QStringLiteral("rtBody"));
    for (auto _ : state) {
        // Done hands the editing box's document over, so each round fills the box again.
        state.PauseTiming();
        // Passes the document by reference and leaves it in loaded, since the next round needs it
        // again.
        body->SetFormattedText(*loaded.document);
        state.ResumeTiming();
        form.cmdDone_Click();
        // Asks for the line of the last position, which needs the text before it broken into
        // lines, so layout counts towards the time.
        benchmark::DoNotOptimize(rtDoc.GetLineFromChar(rtDoc.TextLength()));
    }
}

// Bare Qt: a copy of the formatted document shown in a QTextEdit of that width, laid out.
void showCopyBare(benchmark::State &state, int width)
{
    const tellora::LoadedDocument loaded = tellora::formattedDocumentFromBytes(
        inputs(state.range(0)).docx, ScriptFileKind::OfficeDocument, QStringLiteral("x"));
    QTextEdit edit;
    edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit.setLineWrapColumnOrWidth(width);
    edit.resize(width, 400);
    QTextDocument *previous = nullptr; // the edit's own first document is its to delete
    for (auto _ : state) {
        // The copy is made inside the timed loop because copying is part of what the program's
        // side does. The edit is its parent and deletes the last copy when the function returns.
        QTextDocument *copy = loaded.document->clone(&edit);
        edit.setDocument(copy);
        // Only after setDocument() has switched the edit to the new copy may the old one go.
        // setDocument() does not delete it, so without this line every round would leave a whole
        // document in memory. In the first round the pointer is null and nothing happens.
        delete previous;
        previous = copy;
        benchmark::DoNotOptimize(copy->documentLayout()->documentSize());
    }
}

// rtDoc's width in the Done case; the editing box's designed width (6855 twips).
void BM_DoneFormatted_BareQt(benchmark::State &state) { showCopyBare(state, 600); }
// 6855 twips / 15 = 457 pixels.
void BM_EditFormatted_BareQt(benchmark::State &state) { showCopyBare(state, 457); }

// Opening Edit Text on a formatted script: its copy into the editing box without the
// script's colour, beside bare Qt's copy of the same document into a QTextEdit as wide
// as the editing box.
void BM_EditFormatted_Tellora(benchmark::State &state)
{
    // Not const, unlike in the Done case, because the document is moved into the first form's box
    // below.
    tellora::LoadedDocument loaded = tellora::formattedDocumentFromBytes(
        inputs(state.range(0)).docx, ScriptFileKind::OfficeDocument, QStringLiteral("x"));
    QWidget owner;
    tellora::RichTextBox rtDoc(tellora::RichTextBox::Mode::Display, &owner);
    rtDoc.Move(0, 0, 9000, 6000);
    rtDoc.SetTag(QStringLiteral("255"));
    QLabel lblWords(&owner);
    {
        // Puts the script into rtDoc by way of Done, as a user would, before timing starts. The
        // inner scope destroys this form so that only the measured one exists in the loop.
        tellora::FrmEditText first(&owner);
        first.rtDoc = &rtDoc;
        first.lblWords = &lblWords;
        first.findChild<tellora::RichTextBox *>(QStringLiteral("rtBody"))
            ->SetFormattedText(std::move(loaded.document));
        first.cmdDone_Click();
    }
    for (auto _ : state) {
        // Each round makes, shows and destroys its own form, so all of that is part of the time.
        tellora::FrmEditText form(&owner);
        form.rtDoc = &rtDoc;
        form.lblWords = &lblWords;
        form.show();
        auto *body = form.findChild<tellora::RichTextBox *>(QStringLiteral("rtBody"));
        // Forces the complete layout of the editing box, to match the documentSize() call in
        // showCopyBare().
        benchmark::DoNotOptimize(body->document()->documentLayout()->documentSize());
    }
}

// Megabytes of text; each pair runs side by side.
BENCHMARK(BM_SetHtml)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
// The arguments reach the functions as state.range(0) and select the entry in inputs(). MinTime
// keeps each case running for at least 2 seconds, so that slow rounds are still averaged over
// several where time allows.
BENCHMARK(BM_ReadDocx)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadOdt)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadMarkdown)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadRtf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DoneFormatted_Tellora)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_EditFormatted_Tellora)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DoneFormatted_BareQt)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_EditFormatted_BareQt)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    // Comes first because the benchmarks create widgets, which need an application object. It also
    // takes Qt's own options out of argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
