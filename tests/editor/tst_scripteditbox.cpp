/*
 * Checks what the script editor keeps when text is pasted, by comparing a description of the whole
 * document afterwards. Emphasis and colour from outside survive, while fonts, sizes, backgrounds,
 * images and alignment are dropped; a copy made inside the box also keeps its heading size. The
 * clipboard belongs to the application rather than to a box, so each test fills it before pasting.
 */
#include "../formats/describedocument.h"
#include "editor/scripteditbox.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using tellora::ScriptEditBox;

class TstScriptEditBox : public QObject {
    Q_OBJECT

private slots:
    void paste_data();
    void paste();
    void plainPasteKey();
    void movingTextInsideKeepsSizes();
};

void TstScriptEditBox::paste_data()
{
    QTest::addColumn<QString>("html"); // empty: text only
    QTest::addColumn<QString>("text");
    // One string per paragraph. Brackets give the format of the text after them: "[]a[b]B" is a
    // plain a, then a bold B.
    QTest::addColumn<QStringList>("blocks"); // after pasting into "ab" between a and b

    QTest::newRow("kept: emphasis and colour")
        << "<b>B</b><i>I</i><u>U</u><s>S</s><span style=\"color:#00a000\">G</span>"
        << "BIUSG" << QStringList {"L[]a[b]B[i]I[u]U[s]S[#00a000]G[]b"};
    QTest::newRow("dropped: font, size, background, image, alignment")
        << "<p align=\"center\"><span style=\"font-family:Courier; font-size:30pt; "
           "background:#ffff00\">big</span>"
           "<img src=\"data:image/png;base64,iVBORw0KGgo=\"><big>x</big></p>"
        << "bigx" << QStringList {"L[]abigxb"};
    // Black must not become a colour of its own, so the k merges into one plain run, "akb".
    QTest::newRow("dropped: black is the body colour") << "<span style=\"color:#000000\">k</span>"
                                                       << "k" << QStringList {"L[]akb"};
    // The pasted paragraph break splits "ab": a stays before "one" and b ends up after "two".
    QTest::newRow("two paragraphs") << "<p><b>one</b></p><p>two</p>"
                                    << "one\ntwo" << QStringList {"L[]a[b]one", "L[]twob"};
    QTest::newRow("text only") << ""
                               << "plain" << QStringList {"L[]aplainb"};
}

void TstScriptEditBox::paste()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QStringList, blocks);
    auto *data = new QMimeData;
    // Set only when the row has HTML, so the last row offers plain text and nothing else.
    if (!html.isEmpty())
        data->setHtml(html);
    data->setText(text);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);

    ScriptEditBox box;
    box.SetText(QStringLiteral("ab"));
    box.SetSelStart(1);
    box.paste();
    QCOMPARE(describeDocument(*box.document()), blocks);
}

void TstScriptEditBox::plainPasteKey()
{
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b style=\"color:#00a000\">bold</b>"));
    data->setText(QStringLiteral("bold"));
    QApplication::clipboard()->setMimeData(data);

    ScriptEditBox box;
    box.SetText(QStringLiteral("ab"));
    box.SetSelStart(1);
    // The clipboard holds HTML too, so the plain result comes from the key and not from the data.
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(describeDocument(*box.document()), QStringList {"L[]aboldb"});
    // Ctrl+V keeps the bold and colour.
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // The caret stands after the first paste, so the second "bold" lands between it and the b.
    QCOMPARE(describeDocument(*box.document()), QStringList {"L[]abold[b#00a000]bold[]b"});
}

void TstScriptEditBox::movingTextInsideKeepsSizes()
{
    // A heading copied inside the box is still a heading, unlike one from elsewhere.
    ScriptEditBox box;
    box.SetText(QStringLiteral("Title\nbody"));
    QTextCursor cursor(box.document());
    // A new cursor starts at the beginning of the document, so this selects exactly "Title".
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat heading;
    heading.setProperty(QTextFormat::FontSizeAdjustment, 3);
    heading.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(heading);
    box.setTextCursor(cursor);
    // Copying through the box sets this apart from the other tests, which build the clipboard data
    // by hand.
    box.copy();
    box.moveCursor(QTextCursor::End);
    box.paste();
    QCOMPARE(describeDocument(*box.document()), (QStringList {"L[b+3]Title", "L[]body[b+3]Title"}));
}

QTEST_MAIN(TstScriptEditBox)
#include "tst_scripteditbox.moc"
