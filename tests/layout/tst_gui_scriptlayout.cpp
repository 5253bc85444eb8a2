// The script's layout against Qt's own document layout on the same text, font and width,
// and the work it saves: colour changes and widths seen before lay nothing out again.
#include "core/colourvalue.h"
#include "layout/scriptlayout.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

#include <climits>
#include <memory>
#include <utility>

using namespace tellora;

namespace {

QString prose(int paragraphs)
{
    static const QStringList words
        = QStringLiteral("the presenter reads a prepared script aloud while it scrolls past the "
                         "reading line at a speed set on the slider and stops at the end")
              .split(u' ');
    QString text;
    for (int p = 0; p < paragraphs; ++p) {
        if (p)
            text += QStringLiteral("\r\n");
        const int count = 3 + (p * 7) % 60;
        for (int w = 0; w < count; ++w) {
            if (w)
                text += u' ';
            text += words.at((p + w * 5) % words.size());
        }
    }
    return text;
}

// A box as the prompter holds its script: display mode, shown inside a container.
struct Box {
    explicit Box(int widthPx = 400)
    {
        container.resize(900, 600);
        box = new RichTextBox(RichTextBox::Mode::Display, &container);
        BoxFont font;
        font.name = QStringLiteral("DejaVu Sans");
        font.size = 20;
        box->SetFont(font);
        box->Move(0, 0, float(widthPx) * 15, 100000000.0f);
    }
    ScriptLayout *layout() const { return ScriptLayout::of(*box->document()); }
    void setWidth(int px) { box->SetWidth(float(px) * 15); }
    void setPoints(double points)
    {
        BoxFont font = box->Font();
        font.size = points;
        box->SetFont(font);
    }
    QWidget container;
    RichTextBox *box;
};

// Qt's own layout of a copy of the box's document, at the same width, font and options.
std::unique_ptr<QTextDocument> qtReference(const QTextDocument &doc)
{
    std::unique_ptr<QTextDocument> ref(doc.clone());
    ref->setDefaultFont(doc.defaultFont());
    ref->setDefaultTextOption(doc.defaultTextOption());
    ref->setDocumentMargin(doc.documentMargin());
    ref->setPageSize(doc.pageSize());
    ref->documentLayout()->documentSize();
    return ref;
}

// Plain text, or with bold, larger and italic stretches as a formatted file brings them.
void fill(RichTextBox &box, const QString &text, bool formatted)
{
    if (!formatted) {
        box.SetText(text);
        return;
    }
    QTextDocument source;
    source.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (int at = 10; at + 30 < source.characterCount(); at += 97) {
        QTextCursor cursor(&source);
        cursor.setPosition(at);
        cursor.setPosition(at + 25, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        if (at % 3 == 0)
            format.setFontWeight(QFont::Bold);
        else if (at % 3 == 1)
            format.setFontPointSize(34);
        else
            format.setFontItalic(true);
        cursor.mergeCharFormat(format);
    }
    box.SetFormattedText(source);
}

// Where a layout puts every paragraph and line: two layouts of one script compare equal
// when a view could not tell them apart.
struct Placement {
    QSizeF size;
    int lines = 0;
    QList<QRectF> paragraphs;
    QList<int> lineOfEachStart; // the line number each wrapped line's first character gets
    bool operator==(const Placement &) const = default;
};

Placement placementOf(const RichTextBox &box)
{
    const ScriptLayout *layout = ScriptLayout::of(*box.document());
    Placement p;
    p.lines = layout->lineCount(); // first: the size is only known once the lines are
    p.size = layout->documentSize();
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        p.paragraphs << layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i)
            p.lineOfEachStart << layout->lineForPosition(block.position() + lines->lineAt(i).textStart());
    }
    return p;
}

QString placementText(const Placement &p)
{
    return QStringLiteral("%1x%2, %3 lines, %4 paragraphs")
        .arg(p.size.width())
        .arg(p.size.height())
        .arg(p.lines)
        .arg(p.paragraphs.size());
}

// A box that always lays its script out at once, beside one that always does it in the
// background, same width and font.
struct Pair {
    Pair(int widthPx, double points)
    {
        for (Box *b : {&whole, &background}) {
            b->setPoints(points);
            b->setWidth(widthPx + 50);
        }
        width = widthPx;
    }
    void fill(const QString &text, bool formatted)
    {
        ::fill(*whole.box, text, formatted);
        ::fill(*background.box, text, formatted);
        // After the text: a formatted script may come with a layout of its own.
        whole.layout()->setBackgroundFrom(INT_MAX);
        background.layout()->setBackgroundFrom(0);
        whole.setWidth(width);
        background.setWidth(width);
    }
    Box whole;
    Box background;
    int width = 0;
};

// Blue pixels where the script is drawn: the marker colour reached the screen.
int bluePixels(QTextDocument *doc, const QPalette &palette)
{
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(image.rect());
    doc->documentLayout()->draw(&painter, context);
    painter.end();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                ++blue;
        }
    }
    return blue;
}

} // namespace

class TestScriptLayout : public QObject {
    Q_OBJECT

private slots:
    void linesAsQtBreaksThem_data();
    void linesAsQtBreaksThem();
    void colourChangeLaysNothingOut();
    void widthSeenBeforeComesBack();
    void hitTestFindsTheCharacter();
    void tablesAndListsKeepQtLayout();
    void backgroundLayoutEqualsWhole_data();
    void backgroundLayoutEqualsWhole();
    void readingPositionShownFirst();
    void staleWorkIsCancelled_data();
    void staleWorkIsCancelled();
    void viewAnsweringWithAnotherWidth();
};

void TestScriptLayout::linesAsQtBreaksThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("formatted");
    QTest::newRow("nominal: prose") << prose(40) << 400 << false;
    QTest::newRow("nominal: prose, wide") << prose(40) << 731 << false;
    QTest::newRow("nominal: long script, laid out on several threads") << prose(2000) << 517 << false;
    QTest::newRow("robustness: words longer than the line")
        << (QString(300, u'w') + QStringLiteral(" a ") + QString(90, u'x')) << 300 << false;
    QTest::newRow("robustness: tabs and empty lines")
        << QStringLiteral("one\ttwo\t\tthree\r\n\r\n\r\n\tfour five six seven eight nine ten eleven") << 300
        << false;
    QTest::newRow("robustness: right to left and mixed")
        << QStringLiteral("שלום עולם זה תסריט ארוך מאוד שנקרא בקול רם\r\nمرحبا بالعالم هذا نص طويل "
                          "جدا يقرأ بصوت عال mixed with English words here")
        << 250 << false;
    QTest::newRow("robustness: empty script") << QString() << 400 << false;
    QTest::newRow("nominal: formatted runs") << prose(30) << 400 << true;
}

void TestScriptLayout::linesAsQtBreaksThem()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, formatted);
    Box b(width);
    fill(*b.box, text, formatted);
    ScriptLayout *layout = b.layout();
    QVERIFY(layout);
    const std::unique_ptr<QTextDocument> ref = qtReference(*b.box->document());

    int line = 0;
    for (QTextBlock block = ref->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *qt = block.layout();
        QVERIFY(qt->lineCount() >= 1);
        for (int i = 0; i < qt->lineCount(); ++i) {
            const int start = block.position() + qt->lineAt(i).textStart();
            QCOMPARE(layout->lineForPosition(start), line + i);
            const int last = start + std::max(0, qt->lineAt(i).textLength() - 1);
            QCOMPARE(layout->lineForPosition(last), line + i);
        }
        line += qt->lineCount();
    }
    QCOMPARE(layout->lineCount(), line);
    QCOMPARE(b.box->GetLineFromChar(b.box->TextLength()), line - 1);
}

void TestScriptLayout::colourChangeLaysNothingOut()
{
    Box b;
    b.box->SetText(prose(12));
    ScriptLayout *layout = b.layout();
    QVERIFY(layout);
    const qint32 lastLine = b.box->GetLineFromChar(b.box->TextLength());
    const qint64 measured = layout->paragraphsMeasured();
    const QSizeF size = layout->documentSize();
    QCOMPARE(bluePixels(b.box->document(), b.box->palette()), 0);

    // A stretch inside the first paragraph turns blue, then the whole script goes back.
    b.box->SetSelStart(4);
    b.box->SetSelLength(9);
    b.box->SetSelColor(kMarkerColour);
    b.box->SetSelLength(0);
    QVERIFY(bluePixels(b.box->document(), b.box->palette()) > 0);
    QCOMPARE(layout->paragraphsMeasured(), measured);

    b.box->SetSelStart(0);
    b.box->SetSelLength(b.box->TextLength());
    b.box->SetSelColor(rgbValue(0, 0, 0));
    b.box->SetSelLength(0);
    QCOMPARE(bluePixels(b.box->document(), b.box->palette()), 0);
    QCOMPARE(layout->paragraphsMeasured(), measured);
    QCOMPARE(layout->documentSize(), size);
    QCOMPARE(b.box->GetLineFromChar(b.box->TextLength()), lastLine);

    // New text is laid out again.
    b.box->SetText(prose(13));
    QVERIFY(b.box->GetLineFromChar(b.box->TextLength()) > lastLine);
    QVERIFY(layout->paragraphsMeasured() > measured);
}

void TestScriptLayout::widthSeenBeforeComesBack()
{
    Box b(400);
    b.box->SetText(prose(60));
    ScriptLayout *layout = b.layout();
    const qint32 narrowLines = b.box->GetLineFromChar(b.box->TextLength());
    b.box->SetWidth(700 * 15);
    const qint32 wideLines = b.box->GetLineFromChar(b.box->TextLength());
    QVERIFY(wideLines < narrowLines);
    const qint64 measured = layout->paragraphsMeasured();

    b.box->SetWidth(400 * 15);
    QCOMPARE(b.box->GetLineFromChar(b.box->TextLength()), narrowLines);
    b.box->SetWidth(700 * 15);
    QCOMPARE(b.box->GetLineFromChar(b.box->TextLength()), wideLines);
    QCOMPARE(layout->paragraphsMeasured(), measured);

    // A new font is a new layout; the old font's widths stay known.
    BoxFont font = b.box->Font();
    const double size = font.size;
    font.size = size * 2;
    b.box->SetFont(font);
    QVERIFY(b.box->GetLineFromChar(b.box->TextLength()) > wideLines);
    QVERIFY(layout->paragraphsMeasured() > measured);
    const qint64 afterFont = layout->paragraphsMeasured();
    font.size = size;
    b.box->SetFont(font);
    QCOMPARE(b.box->GetLineFromChar(b.box->TextLength()), wideLines);
    QCOMPARE(layout->paragraphsMeasured(), afterFont);

    // Bounded: only the most recent layouts are kept.
    for (int width = 300; width < 900; width += 50) {
        b.box->SetWidth(float(width) * 15);
        b.box->GetLineFromChar(0);
    }
    QCOMPARE(layout->tablesKept(), ScriptLayout::kTables);
}

void TestScriptLayout::hitTestFindsTheCharacter()
{
    Box b(300);
    b.box->SetText(prose(5));
    QTextDocument *doc = b.box->document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    int checked = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        QVERIFY(lines->lineCount() > 0); // the text cursor reads these right after
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const QPointF point(line.x(), box.top() + line.y() + line.height() / 2);
            QCOMPARE(layout->hitTest(point, Qt::FuzzyHit), block.position() + line.textStart());
            ++checked;
        }
    }
    QVERIFY(checked > 5);
    QCOMPARE(layout->hitTest(QPointF(5, layout->documentSize().height() + 50), Qt::ExactHit), -1);
}

void TestScriptLayout::tablesAndListsKeepQtLayout()
{
    Box b;
    QTextDocument source;
    QTextCursor cursor(&source);
    cursor.insertText(QStringLiteral("Before the table"));
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
    b.box->SetFormattedText(source);
    QVERIFY(!b.layout());
    QVERIFY(b.box->GetLineFromChar(b.box->TextLength()) >= 1);

    b.box->SetText(prose(3));
    QVERIFY(b.layout());
    QVERIFY(b.box->GetLineFromChar(b.box->TextLength()) >= 2);
}

void TestScriptLayout::backgroundLayoutEqualsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("formatted");
    QTest::newRow("nominal: prose") << prose(300) << 400 << 20.0 << false;
    QTest::newRow("nominal: prose, wide, larger font") << prose(300) << 731 << 34.0 << false;
    QTest::newRow("nominal: formatted runs") << prose(120) << 400 << 20.0 << true;
    QTest::newRow("robustness: right to left and mixed")
        << QStringLiteral("שלום עולם זה תסריט ארוך מאוד שנקרא בקול רם\r\nمرحبا بالعالم هذا نص طويل "
                          "جدا يقرأ بصوت عال mixed with English words here\r\n")
               .repeated(40)
        << 250 << 20.0 << false;
    QTest::newRow("edge: empty script") << QString() << 400 << 20.0 << false;
    QTest::newRow("edge: one short paragraph") << prose(1) << 400 << 20.0 << false;
    QTest::newRow("edge: one long paragraph")
        << QString(prose(200)).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << 300 << 28.0 << false;
}

// The layout made in the background ends exactly where the one made at once does, and
// until then it says that it is not complete.
void TestScriptLayout::backgroundLayoutEqualsWhole()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(double, points);
    QFETCH(bool, formatted);
    Pair pair(width, points);
    pair.fill(text, formatted);
    ScriptLayout *layout = pair.background.layout();
    QVERIFY(layout);
    layout->setReadingPosition(int(text.size() / 2), 200);

    layout->lineForPositionSoFar(0);
    QVERIFY(!layout->complete());
    QVERIFY(pair.whole.layout()->complete());
    // Completed by the event loop, without anyone waiting for it.
    QTRY_VERIFY(layout->complete());
    const Placement whole = placementOf(*pair.whole.box);
    const Placement background = placementOf(*pair.background.box);
    QVERIFY2(background == whole,
             qPrintable(placementText(background) + QStringLiteral(" against ") + placementText(whole)));
    QCOMPARE(pair.background.box->GetLineFromChar(pair.background.box->TextLength()),
             pair.whole.box->GetLineFromChar(pair.whole.box->TextLength()));
}

// Before the workers are done, the paragraphs at the reading position and at the start
// are already where they belong relative to each other; completing moves the reading
// position's paragraphs all by one distance (a view moves its top by as much) and places
// them as the whole layout does.
void TestScriptLayout::readingPositionShownFirst()
{
    const QString text = prose(2000);
    QVERIFY(text.size() > ScriptLayout::kBackgroundFrom);
    Box b(400);
    Box whole(517);
    b.box->SetText(text);
    whole.box->SetText(text);
    whole.layout()->setBackgroundFrom(INT_MAX);
    ScriptLayout *layout = b.layout();
    const QTextDocument *doc = b.box->document();
    constexpr int kReading = 1000; // the paragraph at the reading line
    const QTextBlock reading = doc->findBlockByNumber(kReading);
    layout->setReadingPosition(reading.position() + 5, 600);
    b.setWidth(517);
    layout->lineForPositionSoFar(0);
    QVERIFY(!layout->complete());

    const auto topOf = [](const RichTextBox &box, int number) {
        const QTextDocument *d = box.document();
        return d->documentLayout()->blockBoundingRect(d->findBlockByNumber(number)).top();
    };
    const auto heightOf = [](const RichTextBox &box, int number) {
        const QTextDocument *d = box.document();
        return d->documentLayout()->blockBoundingRect(d->findBlockByNumber(number)).height();
    };
    for (int number = 0; number < 4; ++number)
        QCOMPARE(topOf(*b.box, number), topOf(*whole.box, number));
    QList<qreal> estimated;
    for (int number = kReading - 3; number <= kReading + 3; ++number) {
        estimated << topOf(*b.box, number);
        QCOMPARE(topOf(*b.box, number) - topOf(*b.box, kReading),
                 topOf(*whole.box, number) - topOf(*whole.box, kReading));
        QCOMPARE(heightOf(*b.box, number), heightOf(*whole.box, number));
    }
    // What is laid out at once (as far as the reach either side) is exact already; the
    // paragraphs between are estimated.
    QVERIFY(layout->exactBetween(estimated[3] - 590, estimated[3] + 590));
    QVERIFY(layout->exactBetween(0, topOf(*b.box, 3)));
    QVERIFY(!layout->exactBetween(topOf(*b.box, 500), topOf(*b.box, 501)));
    QVERIFY(!layout->exactBetween(0, estimated[3]));
    // Shown: a point inside the reading paragraph finds its characters.
    const QPointF inside(20, estimated[3] + 5);
    const int hit = layout->hitTest(inside, Qt::FuzzyHit);
    QVERIFY(hit >= reading.position() && hit < reading.position() + reading.length());

    QTRY_VERIFY(layout->complete());
    const qreal shift = topOf(*b.box, kReading) - estimated[3];
    for (int number = kReading - 3; number <= kReading + 3; ++number) {
        QCOMPARE(topOf(*b.box, number) - estimated[number - (kReading - 3)], shift);
        QCOMPARE(topOf(*b.box, number), topOf(*whole.box, number));
    }
    QCOMPARE(layout->hitTest(inside + QPointF(0, shift), Qt::FuzzyHit), hit);
    QVERIFY(layout->exactBetween(0, topOf(*b.box, kReading)));
}

void TestScriptLayout::staleWorkIsCancelled_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("an edit") << QStringLiteral("edit");
    QTest::newRow("another width") << QStringLiteral("width");
    QTest::newRow("a colour change (not stale)") << QStringLiteral("colour");
    QTest::newRow("the box goes") << QStringLiteral("delete");
}

// A change while the workers run: an edit or another width supersedes their work, whose
// result is never shown; a colour change keeps it; a layout that goes stops them.
void TestScriptLayout::staleWorkIsCancelled()
{
    QFETCH(QString, change);
    Pair pair(517, 20);
    pair.fill(prose(1500), false);
    ScriptLayout *layout = pair.background.layout();
    RichTextBox *box = pair.background.box;
    layout->lineForPositionSoFar(0);
    QVERIFY(!layout->complete());

    if (change == QLatin1String("delete")) {
        const QPointer<ScriptLayout> watched(layout);
        delete box;
        QVERIFY(watched.isNull());
        QTest::qWait(50); // a result posted before the end finds nobody
        return;
    }
    if (change == QLatin1String("edit")) {
        QTextCursor cursor(box->document());
        cursor.insertText(QStringLiteral("A new first sentence, long enough to move every line after it. "));
        pair.whole.box->SetText(box->Text());
    } else if (change == QLatin1String("width")) {
        pair.background.setWidth(600);
        pair.whole.setWidth(600);
    } else {
        box->SetSelStart(0);
        box->SetSelLength(box->TextLength());
        box->SetSelColor(kMarkerColour);
        box->SetSelLength(0);
        QVERIFY(!layout->complete()); // the same lines: the work goes on
    }
    layout->lineForPositionSoFar(0);
    QTRY_VERIFY(layout->complete());
    QTest::qWait(20); // whatever the superseded work posted arrives, and changes nothing
    QCOMPARE(placementOf(*box), placementOf(*pair.whole.box));

    // The first width again: made afresh, not from the superseded work.
    if (change == QLatin1String("width")) {
        pair.background.setWidth(517);
        pair.whole.setWidth(517);
        QCOMPARE(placementOf(*box), placementOf(*pair.whole.box));
    }
}

// QTextEdit answers a new document size by laying its page out again (a scroll bar came
// or went): the box asked for then comes from the layout at that width, not from the
// estimate that width has replaced.
void TestScriptLayout::viewAnsweringWithAnotherWidth()
{
    Pair pair(517, 20);
    pair.fill(prose(1500), false);
    pair.whole.setWidth(300);
    ScriptLayout *layout = pair.background.layout();
    QTextDocument *doc = pair.background.box->document();
    bool answered = false;
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [&] {
        if (!std::exchange(answered, true))
            doc->setPageSize(QSizeF(300, doc->pageSize().height()));
    });
    const QTextBlock block = doc->findBlockByNumber(700);
    layout->setReadingPosition(block.position(), 600); // its height is exact at once
    const QRectF box = layout->blockBoundingRect(block);
    QVERIFY(answered);
    QVERIFY(!layout->complete());
    QCOMPARE(box, layout->blockBoundingRect(block));
    const QTextBlock same = pair.whole.box->document()->findBlockByNumber(700);
    QCOMPARE(box.height(), pair.whole.layout()->blockBoundingRect(same).height());
    layout->finish();
    QCOMPARE(layout->blockBoundingRect(block), pair.whole.layout()->blockBoundingRect(same));
}

QTEST_MAIN(TestScriptLayout)
#include "tst_gui_scriptlayout.moc"
