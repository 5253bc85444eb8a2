/*
 * Feeds documents to the .docx, .odt and .rtf readers and compares the result with short lines
 * that show alignment, runs and flags. Good fixtures must give exactly the listed paragraphs;
 * damaged, oversized, locked or mistaken ones must give a definite error and no text. Small RTF
 * samples written in place cover the parser's edges. The last two tests go below the readers, to
 * the limit on unpacking a zip and to the rounding of font sizes into steps.
 */
#include "../files/filetesting.h"
#include "describe.h"
#include "formats/docxreader.h"
#include "formats/odtreader.h"
#include "formats/rtfreader.h"
#include "formats/ziparchive.h"

#include <QFile>
#include <QTest>

using tellora::DocumentReadError;
using tellora::DocumentReadResult;

namespace {

QByteArray fixture(const QString &name)
{
    // The data folder's macro is a string literal, joined to "/data/" at compile time.
    return tellora::test::fileBytes(QStringLiteral(TELLORA_TEST_DATA "/data/") + name);
}

DocumentReadResult readAs(const QString &kind, const QByteArray &bytes)
{
    if (kind == u"odt")
        return tellora::readOdt(bytes);
    if (kind == u"rtf")
        return tellora::readRtf(bytes);
    // Whatever is neither odt nor rtf ends up here, so a mistyped kind is read as .docx without
    // complaint.
    return tellora::readDocx(bytes);
}

// The part after the last dot picks the reader: "lists.odt" goes to readOdt.
DocumentReadResult read(const QString &name) { return readAs(name.section(u'.', -1), fixture(name)); }

} // namespace

class TstDocumentReaders : public QObject {
    Q_OBJECT

private slots:
    void keptRunByRun_data();
    void keptRunByRun();
    void refused_data();
    void refused();
    void rtfEdges_data();
    void rtfEdges();
    void unpackLimit();
    void sizeSteps_data();
    void sizeSteps();
};

void TstDocumentReaders::keptRunByRun_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("paragraphs");

    // What the .docx and .odt fixtures share, one string a paragraph. The "[] " between two words
    // is a plain run holding the space, so formatting that leaks into the space fails the row.
    const QStringList common {
        "L[]Plain body text.",
        "L[b]bold[] [i]italic[] [u]under[] [s]struck[] [#ff0000]red",
        "L[+3]large[] [-1]small",
        "C[]Centred",
        "R[]Right",
        "J[]Justified",
        "L[]before tab\tafter tab",
        "L[]first line",
        "L[]second line",
    };
    // A copy, because only the .docx has the black run and the heading added below.
    QStringList docx = common;
    // Word writes black as a colour of its own; the heading takes its style's size,
    // weight and colour.
    docx[1] += QStringLiteral("[] [#000000]black");
    docx << "L[b#365f91+1]A heading";
    QTest::newRow("docx: formatting") << "formatting.docx" << docx;
    QTest::newRow("odt: formatting") << "formatting.odt"
                                     << (QStringList(common) << "L[]two   spaces collapse");

    // Word's "List Bullet 2" is a list of its own at the first level, set in by its
    // indent alone (page layout, not kept), so no tab comes before its bullet.
    QTest::newRow("docx: lists") << "lists.docx"
                                 << QStringList {"L[]\u2022 Bullet one",   "L[]\u2022 Bullet two",
                                                 "L[]\u2022 Inner bullet", "L[]1. Number one",
                                                 "L[]\t1. Inner number",   "L[]2. Number two"};
    // Here the inner bullet is a true second level: one tab in front and a hollow bullet.
    // Numbering after the bullets starts at 1.
    QTest::newRow("odt: lists") << "lists.odt"
                                << QStringList {"L[]\u2022 Bullet one", "L[]\u2022 Bullet two",
                                                "L[]\t\u25e6 Inner bullet", "L[]1. Number one",
                                                "L[]2. Number two"};
    // A row becomes one paragraph with tabs between its cells, and the bold of a single cell
    // survives.
    const QStringList table {"L[]Before the table", "L[]r1c1\tr1c2\tr1c3", "L[]r2c1\tr2c2\t[b]r2c3",
                             "L[]After the table"};
    QTest::newRow("docx: table rows as lines") << "table.docx" << table;
    QTest::newRow("odt: table rows as lines") << "table.odt" << table;
    // Headers, footers, images, comments, notes and tracked deletions stay out; tracked
    // insertions stay in.
    QTest::newRow("docx: left out") << "leftout.docx"
                                    << QStringList {"L[]Kept inserted and  and commented.", "L",
                                                    "L[]After the picture."};
    // Not the same text as the .docx row: there two spaces remain around what was left out, and
    // the picture's paragraph stays as a bare "L" with no runs.
    QTest::newRow("rtf: left out") << "leftout.rtf"
                                   << QStringList {"L[]Kept inserted and and commented.", "L[]link text",
                                                   "L[]After the picture."};
    QTest::newRow("odt: left out") << "leftout.odt"
                                   << QStringList {"L[]Kept inserted and and commented.",
                                                   "L[]After the picture."};
}

void TstDocumentReaders::keptRunByRun()
{
    QFETCH(QString, file);
    QFETCH(QStringList, paragraphs);
    const DocumentReadResult result = read(file);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    const QStringList got = describeAll(result.text);
    // The shared length is compared first, so a failure shows the first paragraph that differs;
    // the counts then catch missing or extra ones at the end.
    for (qsizetype i = 0; i < std::min(got.size(), paragraphs.size()); ++i)
        QCOMPARE(got[i], paragraphs[i]);
    QCOMPARE(got.size(), paragraphs.size());
}

void TstDocumentReaders::refused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<DocumentReadError>("error");

    QTest::newRow("docx: zip bomb (declared size)") << "zip-bomb.docx" << DocumentReadError::TooLarge;
    QTest::newRow("odt: zip bomb (declared size)") << "zip-bomb.odt" << DocumentReadError::TooLarge;
    // Its directory says 100 bytes: inflating more than that is refused as damage.
    QTest::newRow("docx: zip bomb that lies") << "lying-bomb.docx" << DocumentReadError::Broken;
    // A small XML part whose entities are defined through one another and would grow enormously
    // when expanded. It has to be refused as damage, not as size.
    QTest::newRow("docx: billion laughs") << "billion-laughs.docx" << DocumentReadError::Broken;
    QTest::newRow("odt: billion laughs") << "billion-laughs.odt" << DocumentReadError::Broken;
    QTest::newRow("docx: zip password") << "encrypted.docx" << DocumentReadError::Encrypted;
    // Word wraps a password-protected document in an OLE container, which is no zip. It must still
    // be told apart from a file that is no document at all.
    QTest::newRow("docx: Word password (OLE container)")
        << "ole-encrypted.docx" << DocumentReadError::Encrypted;
    QTest::newRow("odt: encrypted parts") << "encrypted.odt" << DocumentReadError::Encrypted;
    QTest::newRow("docx: truncated") << "truncated.docx" << DocumentReadError::NotDocument;
    // Both formats are zips, so opening the archive proves nothing; the reader must look at what
    // is inside.
    QTest::newRow("docx: an .odt is not a .docx") << "formatting.odt" << DocumentReadError::NotDocument;
    QTest::newRow("odt: a .docx is not an .odt") << "formatting.docx" << DocumentReadError::NotDocument;
    QTest::newRow("docx: not a zip at all") << "make_fixtures.py" << DocumentReadError::NotDocument;
    QTest::newRow("rtf: unbalanced groups") << "unbalanced.rtf" << DocumentReadError::Broken;
    QTest::newRow("rtf: groups nested 5000 deep") << "deep.rtf" << DocumentReadError::Broken;
    QTest::newRow("rtf: not rich text") << "make_fixtures.py" << DocumentReadError::NotDocument;
}

void TstDocumentReaders::refused()
{
    QFETCH(QString, file);
    QFETCH(DocumentReadError, error);
    // The bytes are loaded apart from the choice of reader, because some rows hand a file to the
    // reader of another format.
    const QByteArray bytes = fixture(file);
    QVERIFY(!bytes.isEmpty());
    // The row's name says which reader is asked.
    const DocumentReadResult result
        = readAs(QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0), bytes);
    QCOMPARE(result.error, error);
    // A refusal must not pass on the paragraphs read before the fault was met.
    QVERIFY(result.text.paragraphs.empty());
    QVERIFY(!tellora::documentReadMessage(QStringLiteral("x"), result).isEmpty());
}

void TstDocumentReaders::rtfEdges_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("paragraphs");
    // Found by fuzzing: a hex escape with a blank in it was read as a line end.
    QTest::newRow("line ends written as escapes are spaces")
        << QByteArray("{\\rtf1 a\\'0ab\\u10?c\\'\ta}") << QStringList {"L[]a b c\ta"};
    QTest::newRow("unicode with its stand-in skipped")
        << QByteArray("{\\rtf1 \\u8364?x\\uc2\\u8364??y}") << QStringList {"L[]\u20acx\u20acy"};
    // The star marks a group that a reader may ignore when it does not know the word. Its content
    // goes with it, and "a" and "b" join into one run.
    QTest::newRow("unknown starred destination left out")
        << QByteArray("{\\rtf1 a{\\*\\unknownthing secret}b}") << QStringList {"L[]ab"};
    QTest::newRow("plain resets the formatting")
        << QByteArray("{\\rtf1\\b\\i x\\plain y}") << QStringList {"L[bi]x[]y"};
    // The brace that closes the outermost group ends the document, so "b" is neither text nor an
    // error.
    QTest::newRow("text after the document's group is ignored")
        << QByteArray("{\\rtf1 a}b") << QStringList {"L[]a"};
}

void TstDocumentReaders::rtfEdges()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, paragraphs);
    const DocumentReadResult result = tellora::readRtf(rtf);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QCOMPARE(describeAll(result.text), paragraphs);
}

void TstDocumentReaders::unpackLimit()
{
    using tellora::ZipArchive;
    // 1000 bytes may unpack to a hundred times their size. At that rate 100 MiB would be allowed
    // over 10 GB, so the fixed ceiling applies instead.
    QCOMPARE(ZipArchive::unpackLimitFor(1000), qint64(100000));
    QCOMPARE(ZipArchive::unpackLimitFor(100 * 1024 * 1024), ZipArchive::kMaxUnpackedBytes);
    // A real document far below the limit reads; the same with a limit just under what its
    // entries unpack to is refused, so the limit is what decides.
    const QByteArray bytes = fixture(QStringLiteral("table.odt"));
    ZipArchive roomy(bytes, 1024 * 1024);
    QCOMPARE(roomy.status(), ZipArchive::Status::Ok);
    QVERIFY(roomy.read(QStringLiteral("content.xml")).has_value());
    ZipArchive tight(bytes, 1000);
    // The status is known before any entry is read, so the refusal does not depend on unpacking
    // first.
    QCOMPARE(tight.status(), ZipArchive::Status::TooLarge);
}

void TstDocumentReaders::sizeSteps_data()
{
    // The ratio is a size over the body size; the step is the signed number shown in a run's
    // flags.
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("step");
    QTest::newRow("same") << 1.0 << 0;
    QTest::newRow("a little larger stays body") << 1.08 << 0;
    // Written 14.0 because 14 / 12 in whole numbers is 1, which would test the first row again.
    // The true ratio, about 1.17, is the first here to leave the body size; 1.08 does not.
    QTest::newRow("14 on 12") << 14.0 / 12 << 1;
    QTest::newRow("18 on 12") << 1.5 << 2;
    QTest::newRow("twice") << 2.0 << 3;
    QTest::newRow("huge is the largest step") << 10.0 << 4;
    QTest::newRow("10 on 12") << 10.0 / 12 << -1;
    // Steps run from -2 to 4 and stop there, however extreme the ratio.
    QTest::newRow("tiny is the smallest step") << 0.1 << -2;
    // Zero is no usable size, so it counts as body text and not as the smallest step that 0.1
    // gets.
    QTest::newRow("robustness: zero") << 0.0 << 0;
}

void TstDocumentReaders::sizeSteps()
{
    QFETCH(double, ratio);
    QFETCH(int, step);
    QCOMPARE(tellora::nearestSizeStep(ratio), step);
}

QTEST_GUILESS_MAIN(TstDocumentReaders)
#include "tst_documentreaders.moc"
