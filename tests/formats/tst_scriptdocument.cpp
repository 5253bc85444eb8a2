/*
 * Checks how script files become rich-text documents and go back to files. The reading tests write
 * bytes to a temporary file or open a fixture, load it through readFormattedDocument with the kind
 * taken from the path, and compare the strings that describeDocument makes of the blocks. The
 * other tests work on documents set up in memory: one compares what two document classes load, one
 * writes a built script and reads it back, one puts the script colour on and takes it off. Each
 * test makes its own documents, so none relies on another having run.
 */
#include "../files/filetesting.h"
#include "describedocument.h"
#include "formats/documentfile.h"
#include "formats/scriptdocument.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

using tellora::ScriptFileKind;
using tellora::test::writeBytes;

namespace {

// A failing QCOMPARE returns from this helper only, not from the test that called it. Both callers
// therefore call it last; checks placed after it would still run on a mismatch.
void compareLines(const QStringList &got, const QStringList &expected)
{
    // The comparisons below stop at the first difference, so the full list is logged first when
    // blocks are missing or extra.
    if (got.size() != expected.size())
        qInfo() << got;
    // The common part is compared before the sizes, so a failure names the first block that
    // differs instead of just two counts.
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
        QCOMPARE(got[i], expected[i]);
    QCOMPARE(got.size(), expected.size());
}

} // namespace

class TstScriptDocument : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void documentFixtures_data();
    void documentFixtures();
    void nothingIsFetched();
    void saveAndReadBack_data();
    void saveAndReadBack();
    void scriptColour();
};

void TstScriptDocument::read_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // One string per text block: a letter for the alignment, then bracketed marks that each hold
    // until the next bracket. In "[b]bold[], " the empty pair ends the bold before the comma.
    QTest::addColumn<QStringList>("blocks");

    // List markers turn into plain text, and a table row becomes one block with tabs between its
    // cells. The image leaves nothing behind, so the spaces on either side of it meet: hence the
    // two in "Picture  gone".
    QTest::newRow("md: emphasis, lists, table, image")
        << "notes.md"
        << QByteArray("# Title\n\nSome **bold**, *italic* and ~~struck~~ text.\n\n- one\n- two\n\n"
                      "1. first\n2. second\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
                      "Picture ![x](http://127.0.0.1:9/x.png) gone\n")
        << QStringList {"L[b+3]Title",     "L[]Some [b]bold[], [i]italic[] and [s]struck[] text.",
                        "L[]\u2022 one",   "L[]\u2022 two",
                        "L[]1. first",     "L[]2. second",
                        "L[b]a\tb",        "L[]1\t2",
                        "L[]Picture  gone"};
    // Font family and background leave no mark on "typed", and explicit black leaves none on its
    // paragraph. The 24pt span comes back as the step +3, and the line break splits its paragraph
    // into two blocks.
    QTest::newRow("html: kept and dropped")
        << "page.html"
        << QByteArray("<html><head><meta charset=\"utf-8\"></head><body>"
                      "<p style=\"text-align:center\"><b>B</b> <span style=\"color:#00c000\">green</span> "
                      "<span style=\"font-size:24pt\">big</span> <u>u</u> <s>s</s> "
                      "<span style=\"font-family:Courier; background:#ffff00\">typed</span></p>"
                      "<p style=\"color:#000000\">black is the body colour</p>"
                      "<p>line<br>break caf\xc3\xa9</p>"
                      "<ol><li>x</li></ol></body></html>")
        << QStringList {"C[b]B[] [#00c000]green[] [+3]big[] [u]u[] [s]s[] typed",
                        "L[]black is the body colour", "L[]line", "L[]break caf\u00e9", "L[]1. x"};
    // The upper-case suffix must still select the HTML reader.
    QTest::newRow("htm: same reader") << "old.HTM" << QByteArray("<p><i>x</i></p>") << QStringList {"L[i]x"};
}

void TstScriptDocument::read()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, blocks);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The row's file name matters, because its suffix is what scriptFileKind has to go by for a
    // file just written.
    const QString path = dir.filePath(fileName);
    QVERIFY(writeBytes(path, bytes));
    const tellora::LoadedDocument loaded
        = tellora::readFormattedDocument(path, tellora::scriptFileKind(path));
    QVERIFY2(loaded.document, qPrintable(loaded.error));
    compareLines(describeDocument(*loaded.document), blocks);
}

void TstScriptDocument::documentFixtures_data()
{
    QTest::addColumn<QString>("file");
    // Zero-based index into the described blocks; the test checks it against the upper bound
    // before using it.
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("expected");
    // Word's explicit black is the body colour; a size step and a colour of its own stay.
    QTest::newRow("docx: black is not its own colour") << "formatting.docx" << 1
                                                       << "L[b]bold[] [i]italic[] [u]under[] [s]struck[] "
                                                          "[#ff0000]red[] black";
    QTest::newRow("docx: sizes as steps") << "formatting.docx" << 2 << "L[+3]large[] [-1]small";
    QTest::newRow("odt: alignment") << "formatting.odt" << 3 << "C[]Centred";
}

void TstScriptDocument::documentFixtures()
{
    QFETCH(QString, file);
    QFETCH(int, block);
    QFETCH(QString, expected);
    const QString path = QStringLiteral(TELLORA_TEST_DATA "/data/") + file;
    const tellora::LoadedDocument loaded
        = tellora::readFormattedDocument(path, tellora::scriptFileKind(path));
    QVERIFY2(loaded.document, qPrintable(loaded.error));
    const QStringList blocks = describeDocument(*loaded.document);
    QVERIFY(block < blocks.size());
    QCOMPARE(blocks[block], expected);
}

void TstScriptDocument::nothingIsFetched()
{
    // A local picture and style sheet that a plain QTextDocument reads: the importer must
    // read neither (the same goes for any other address).
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage pixel(4, 4, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    QVERIFY(pixel.save(picture));
    const QString sheet = dir.filePath(QStringLiteral("red.css"));
    QVERIFY(writeBytes(sheet, "p { color: #ff0000; }"));
    const QUrl pictureUrl = QUrl::fromLocalFile(picture);
    // Both URLs go into one arg() call, which replaces the markers in a single pass. Chained calls
    // could take a percent escape in the first URL for a marker.
    const QString html
        = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                         "<body><p>text<img src=\"%2\"></p></body></html>")
              .arg(QUrl::fromLocalFile(sheet).toString(), pictureUrl.toString());

    // The control proves that the picture exists and that its address resolves; without it, the
    // null results below could come from a bad path.
    QTextDocument control;
    control.setHtml(html);
    QVERIFY(!control.resource(QTextDocument::ImageResource, pictureUrl).isNull());

    tellora::OfflineTextDocument offline;
    offline.setHtml(html);
    QVERIFY(offline.resource(QTextDocument::ImageResource, pictureUrl).isNull());
    QVERIFY(offline.resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(sheet)).isNull());
    // The first fragment is "text". Had the sheet's rule for p been applied, it would carry a red
    // foreground.
    QVERIFY(!offline.begin().begin().fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

void TstScriptDocument::saveAndReadBack_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("odt") << "out.odt";
    QTest::newRow("html") << "out.html";
}

void TstScriptDocument::saveAndReadBack()
{
    QFETCH(QString, fileName);
    // What the editing box may hold: a formatted script, and a marked stretch's blue
    // (a colour without the own-colour mark).
    tellora::FormattedText text;
    text.paragraphs.resize(2);
    text.paragraphs[0].alignment = tellora::ParagraphAlignment::Centre;
    tellora::TextRun bold;
    bold.text = QStringLiteral("Bold");
    bold.bold = true;
    tellora::TextRun red;
    red.text = QStringLiteral(" red");
    red.colour = 0xff0000;
    tellora::TextRun big;
    big.text = QStringLiteral(" big");
    big.sizeStep = 3;
    text.paragraphs[0].runs = {bold, red, big};
    tellora::TextRun marked;
    marked.text = QStringLiteral("marked");
    text.paragraphs[1].runs = {marked};
    const std::unique_ptr<QTextDocument> document = tellora::buildScriptDocument(text);
    // The cursor starts at the beginning of the last block, so moving to its end with the anchor
    // kept selects exactly "marked".
    QTextCursor cursor(document->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat blue;
    blue.setForeground(QColor(0, 0, 255));
    cursor.mergeCharFormat(blue);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    // An empty string means the file was written; otherwise the returned text shows up in the
    // failure.
    QCOMPARE(tellora::writeFormattedDocument(path, *document, tellora::saveFileKind(path)), QString());
    const tellora::LoadedDocument back = tellora::readFormattedDocument(path, tellora::scriptFileKind(path));
    QVERIFY2(back.document, qPrintable(back.error));
    // Blue set straight on the document is saved like any other colour and read back as #0000ff.
    compareLines(describeDocument(*back.document), {"C[b]Bold[#ff0000] red[+3] big", "L[#0000ff]marked"});
}

void TstScriptDocument::scriptColour()
{
    tellora::FormattedText text;
    text.paragraphs.resize(1);
    tellora::TextRun plain;
    plain.text = QStringLiteral("plain ");
    tellora::TextRun red = plain;
    red.text = QStringLiteral("red");
    red.colour = 0xff0000;
    text.paragraphs[0].runs = {plain, red};
    const std::unique_ptr<QTextDocument> document = tellora::buildScriptDocument(text);
    const QColor script(Qt::white);

    // A colour of its own counts as formatting; the script's own colour alone does not.
    QVERIFY(tellora::hasOwnFormatting(*document, script));
    tellora::giveScriptColour(*document, script);
    QTextBlock block = document->begin();
    QCOMPARE(block.begin().fragment().charFormat().foreground().color(), script);
    // Neighbouring characters with the same format share a fragment, so the second fragment is
    // "red" only because its colour differs from that of "plain ".
    QTextBlock::iterator second = block.begin();
    ++second;
    QCOMPARE(second.fragment().charFormat().foreground().color(), QColor(Qt::red));

    // Back to the editing box's colour; the text's own colour stays.
    tellora::takeScriptColourOff(*document, script, QColor(Qt::black));
    QCOMPARE(document->begin().begin().fragment().charFormat().foreground().color(), QColor(Qt::black));
    // The iterator is fetched again because the formats have changed since it was made.
    second = document->begin().begin();
    ++second;
    QCOMPARE(second.fragment().charFormat().foreground().color(), QColor(Qt::red));

    // Every character here has an explicit foreground, yet it equals the script colour passed in,
    // so it must not count as formatting.
    QTextDocument plainScript;
    plainScript.setPlainText(QStringLiteral("only the script colour"));
    QTextCursor all(&plainScript);
    all.select(QTextCursor::Document);
    QTextCharFormat colour;
    colour.setForeground(script);
    all.mergeCharFormat(colour);
    QVERIFY(!tellora::hasOwnFormatting(plainScript, script));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(TstScriptDocument)
#include "tst_scriptdocument.moc"
