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

#include <memory>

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
    ScriptLayout *layout() const { return qobject_cast<ScriptLayout *>(box->document()->documentLayout()); }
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
    if (formatted) {
        // Bold, larger and italic stretches, as a formatted file brings them.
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
        b.box->SetFormattedText(source);
    } else {
        b.box->SetText(text);
    }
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

QTEST_MAIN(TestScriptLayout)
#include "tst_gui_scriptlayout.moc"
