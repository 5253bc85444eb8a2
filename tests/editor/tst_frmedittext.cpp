/*
 * Drives the script editing window through its real buttons and keys, with scripted file dialogs
 * in place of the system's. A Fixture builds the document, the label and the window; a test queues
 * file names in the log, clicks, then compares the box, the document, the label, the files on disk
 * and the recorded dialog calls. The box works on a copy: document and label change on Done, or
 * through the static loadScriptInto, which needs no window. Plain and formatted files are read
 * within the click, whereas a .doc goes through an outside converter, so its tests wait until
 * reading() is false.
 */
#include "../files/filetesting.h"
#include "core/colourvalue.h"
#include "core/twips.h"
#include "editor/editormessages.h"
#include "editor/filedialogs.h"
#include "editor/frmedittext.h"
#include "editor/recentscript.h"
#include "editor/worddocumentreader.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "scriptdocfixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using tellora::FrmEditText;
using tellora::RichTextBox;
using tellora::test::fileBytes;
using tellora::test::filesIn;
using tellora::test::kScriptDoc;
using tellora::test::scriptDocText;
using tellora::test::writeBytes;

namespace {

// Without a file used before, the dialogs start in Documents (or home), never in the
// program's own folder.
QString firstFolder()
{
    // Qt may name a Documents folder that does not exist, so it is checked before it is expected
    // as the start folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// What the fake dialogs were asked and what they answered.
struct DialogLog {
    // One request for a file name. folder holds whatever start path the window passed, which for
    // Save may be a full file path.
    struct Call {
        QString kind, title, folder, filter;
    };
    struct Message {
        QString kind, title, text;
    };
    QStringList answers; // the file names the dialogs return, in order
    QList<Call> calls;
    QList<Message> messages;

    // Kinds alone, in the order shown, so one comparison checks both how many messages came up and
    // which.
    QStringList messageKinds() const
    {
        QStringList kinds;
        for (const Message &m : messages)
            kinds << m.kind;
        return kinds;
    }
};

// Stands in for the file dialogs and message boxes, so that no test stops at a modal window. It
// returns at once and writes the request into the log, which it does not own.
class FakeDialogs : public tellora::FileDialogs {
public:
    explicit FakeDialogs(DialogLog *log) : m_log(log) { }

    QString getOpenFileName(QWidget *, const QString &title, const QString &folder,
                            const QString &filter) override
    {
        return answer(QStringLiteral("open"), title, folder, filter);
    }
    QString getSaveFileName(QWidget *, const QString &title, const QString &folder,
                            const QString &filter) override
    {
        return answer(QStringLiteral("save"), title, folder, filter);
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        m_log->messages.append({QStringLiteral("information"), title, text});
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        m_log->messages.append({QStringLiteral("warning"), title, text});
    }

private:
    QString answer(const QString &kind, const QString &title, const QString &folder, const QString &filter)
    {
        // The request is recorded before the answer is taken. With no answers left the result is a
        // null string, the same as a cancelled dialog, so a test that queues nothing, such as
        // accessKeys(), still gets through Open and Save.
        m_log->calls.append({kind, title, folder, filter});
        return m_log->answers.isEmpty() ? QString() : m_log->answers.takeFirst();
    }

    DialogLog *m_log;
};

// The main window's side: the document and the word-count label the window writes into.
struct Fixture {
    // Qt parent of the three widgets below, which it deletes with itself. A test must not delete
    // them, except where destroying the window is the point.
    QWidget owner;
    RichTextBox *rtDoc = new RichTextBox(RichTextBox::Mode::Display, &owner);
    QLabel *lblWords = new QLabel(QStringLiteral(" 2 Words"), &owner);
    FrmEditText *form = new FrmEditText(&owner);
    DialogLog log;

    explicit Fixture(const QString &script = QStringLiteral("Original script"))
    {
        owner.resize(800, 600);
        rtDoc->Move(0, 0, 9000, 9000);
        rtDoc->SetText(script);
        // The Tag carries the script colour as a number with red in the lowest byte, so 255 is
        // red. Done and loadScriptInto colour the text from it.
        rtDoc->SetTag(QStringLiteral("255"));
        // The constructor ran before the document was known, and the window copies the document's
        // text when it opens, so all of this has to be set before show().
        form->rtDoc = rtDoc;
        form->lblWords = lblWords;
        form->setFileDialogs(std::make_unique<FakeDialogs>(&log));
        form->show();
    }
    // Controls are reached by object name, so renaming one in the window breaks the tests; a name
    // that is not found gives null.
    RichTextBox *body() const { return form->findChild<RichTextBox *>(QStringLiteral("rtBody")); }
    QToolButton *button(const char *name) const
    {
        return form->findChild<QToolButton *>(QString::fromLatin1(name));
    }
};

QString message(const char *text)
{
    // Translated under the messages' own context, so that the expected text still matches with a
    // translation loaded. The place for the path stays open until openFile() fills it with arg().
    return QCoreApplication::translate(tellora::editormessages::kContext, text);
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // The encoder writes no byte order mark by default, so the rows put FF FE or FE FF in front
    // themselves.
    return QStringEncoder(encoding).encode(text);
}

QByteArray formatsFixture(const char *name)
{
    return fileBytes(QStringLiteral(TELLORA_TEST_DATA "/../formats/data/") + QLatin1String(name));
}

// True when every character of the box has the colour.
bool allCharactersHaveColour(const RichTextBox *box, const QColor &colour)
{
    // Walks runs of equal formatting instead of single characters, as a fragment has one colour
    // throughout. An empty document has no fragments and gives true, so the empty row of done()
    // rests on its text and label checks.
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() != colour)
                return false;
    return true;
}

} // namespace

// The tests share nothing but the files in the test data folders: each builds its own widgets, and
// those that write files use a temporary folder of their own, so they can run alone or in any
// order. Q_OBJECT in a .cpp file needs the .moc include at the end, or the class would not link.
class TstFrmEditText : public QObject {
    Q_OBJECT

private slots:
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void windowAsDesigned();
    void growingGivesRoomToTheBox();
    void openFile_data();
    void openFile();
    void dialogsFollowTheLastFile();
    void save_data();
    void save();
    void leavingWithoutDone_data();
    void leavingWithoutDone();
    void done_data();
    void done();
    void accessKeys_data();
    void accessKeys();
    void readingWordCanBeCancelled();
    void destroyedWindowSaysNothing_data();
    void destroyedWindowSaysNothing();
    void scriptTooTallIsRefusedAtOnce();
    void loadScriptInto_data();
    void loadScriptInto();
    void formattedScriptThroughDone();
    void saveFormatted_data();
    void saveFormatted();
};

void TstFrmEditText::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRectF>("twips");

    // Places are in twips, 15 to a pixel here, so rtBody at (390, 480) stands 26 pixels from the
    // left and 32 from the top. The & in a caption marks the access key that accessKeys() presses.
    QTest::newRow("rtBody") << "rtBody"
                            << "" << QRectF(390, 480, 6855, 3525);
    QTest::newRow("cmdOpen") << "cmdOpen"
                             << "&Open File" << QRectF(450, 4560, 1305, 615);
    // Neighbouring buttons overlap by one pixel: Open File ends at 450 + 1305 = 1755 and Save
    // starts at 1740.
    QTest::newRow("cmdSave") << "cmdSave"
                             << "&Save" << QRectF(1740, 4560, 1305, 615);
    QTest::newRow("cmdClear") << "cmdClear"
                              << "C&lear" << QRectF(3030, 4560, 1305, 615);
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "&Cancel" << QRectF(4650, 4560, 1305, 615);
    QTest::newRow("cmdDone") << "cmdDone"
                             << "&Done" << QRectF(5940, 4560, 1305, 615);
}

void TstFrmEditText::controlsAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRectF, twips);

    Fixture f;
    QWidget *control = f.form->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    // The comparison is exact because all the values in the table are multiples of 15 and so fall
    // on whole pixels.
    QCOMPARE(tellora::TwipsRect(control), twips);
    // rtBody is no tool button, so the cast gives null and its row checks the place alone.
    if (auto *button = qobject_cast<QToolButton *>(control)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pointSizeF(), 8.25);
    }
}

void TstFrmEditText::windowAsDesigned()
{
    Fixture f;
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Edit Text"));
    QVERIFY(!f.body()->accessibleName().isEmpty()); // a screen reader names the editing box
    // 7710 by 5550 twips is 514 by 370 pixels at 15 twips a pixel.
    QCOMPARE(f.form->size(), QSize(tellora::twipsToPixels(7710), tellora::twipsToPixels(5550)));
    QVERIFY(f.form->isModal());
    QVERIFY(f.form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(f.form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Opening copies the document's text; focus starts on the first button in tab order.
    QVERIFY(f.body());
    QCOMPARE(f.body()->Text(), QStringLiteral("Original script"));
    QVERIFY(f.form->focusWidget());
    QCOMPARE(f.form->focusWidget()->objectName(), QStringLiteral("cmdOpen"));

    // Tab order: Open File, Save, Cancel, Done, the box, Clear.
    const QStringList order {"cmdOpen", "cmdSave", "cmdCancel", "cmdDone", "rtBody", "cmdClear"};
    QWidget *w = f.button("cmdOpen");
    QVERIFY(w);
    for (int i = 1; i < order.size(); ++i) {
        w = w->nextInFocusChain();
        // The focus chain also runs through widgets that take no focus. They are skipped, so that
        // only the stops a user reaches with Tab inside this window are compared.
        while (w->focusPolicy() == Qt::NoFocus || !f.form->isAncestorOf(w))
            w = w->nextInFocusChain();
        QCOMPARE(w->objectName(), order.at(i));
    }
}

void TstFrmEditText::growingGivesRoomToTheBox()
{
    Fixture f;
    f.form->resize(f.form->width() + 100, f.form->height() + 60);
    // 100 pixels are 1500 twips and 60 are 900. The box takes all of the growth in both
    // directions, while Done keeps its size and moves down by the added height but not sideways.
    QCOMPARE(tellora::TwipsRect(f.body()), QRectF(390, 480, 6855 + 1500, 3525 + 900));
    QCOMPARE(tellora::TwipsRect(f.button("cmdDone")), QRectF(5940, 4560 + 900, 1305, 615));

    // Never smaller than designed, so nothing is cut off.
    f.form->resize(100, 100);
    QCOMPARE(f.form->size(), QSize(tellora::twipsToPixels(7710), tellora::twipsToPixels(5550)));
}

void TstFrmEditText::openFile_data()
{
    QTest::addColumn<QString>("fileName"); // in a temporary folder; empty: dialog cancelled
    QTest::addColumn<QByteArray>("bytes"); // the file's content; null: no such file
    QTest::addColumn<bool>("converters"); // false: no Word converter installed
    QTest::addColumn<QString>("body"); // expected text; null: left unchanged
    QTest::addColumn<QString>("warning"); // expected failure message; "*": any

    const QString cafe = QString::fromUtf8("caf\xc3\xa9");
    const QByteArray cafeUtf8("caf\xc3\xa9");
    const QString unsupported = message(tellora::editormessages::kUnsupportedType);
    const QByteArray doc = fileBytes(kScriptDoc);

    QTest::newRow("nominal: .txt") << "a.txt" << QByteArray("One\r\nTwo") << true << "One\r\nTwo"
                                   << "";
    QTest::newRow("nominal: .TXT in capitals") << "A.TXT" << QByteArray("Up") << true << "Up"
                                               << "";
    // The last letters of the name decide, not the suffix: "notestxt" has no dot and still counts
    // as text. Saving follows the same rule with "outtxt".
    QTest::newRow("nominal: txt without a dot") << "notestxt" << QByteArray("No dot") << true << "No dot"
                                                << "";
    // An LF alone and a CR alone both become CR LF, the form in which the box holds its line ends.
    QTest::newRow("nominal: LF and CR line ends")
        << "lf.txt" << QByteArray("a\nb\rc") << true << "a\r\nb\r\nc"
        << "";
    QTest::newRow("encoding: UTF-8 without BOM") << "u8.txt" << cafeUtf8 << true << cafe << "";
    QTest::newRow("encoding: UTF-8 with BOM") << "bom.txt"
                                              << "\xEF\xBB\xBF" + cafeUtf8 << true << cafe << "";
    QTest::newRow("encoding: UTF-16 LE with BOM")
        << "le.txt"
        << "\xFF\xFE" + utf16(cafe + "\r\nx", QStringConverter::Utf16LE) << true << cafe + "\r\nx"
        << "";
    QTest::newRow("encoding: UTF-16 BE with BOM")
        << "be.txt"
        << "\xFE\xFF" + utf16(cafe + "\r\nx", QStringConverter::Utf16BE) << true << cafe + "\r\nx"
        << "";
    // 0x93 cannot begin a UTF-8 character, so without a byte order mark these bytes have to be
    // taken as Windows-1252, where 0x93 and 0x94 are curly quotes and 0xE9 is e acute.
    QTest::newRow("encoding: Windows-1252 quotes and e acute")
        << "cp.txt" << QByteArray("\x93Hi\x94 caf\xE9") << true
        << QString::fromUtf8("\xe2\x80\x9cHi\xe2\x80\x9d ") + cafe << "";
    QTest::newRow("nominal: .doc through the converter")
        << "speech.doc" << doc << true << scriptDocText() << "";
    QTest::newRow("nominal: .DOC in capitals") << "SPEECH.DOC" << doc << true << scriptDocText() << "";
    // A null body means that the box keeps "Original script", whereas "" in that column would
    // demand an empty box. Bytes are split the same way: null writes no file, while empty but not
    // null would write an empty one.
    QTest::newRow("robustness: cancelled") << "" << QByteArray() << true << QString() << "";
    QTest::newRow("formatted: .docx keeps its text")
        << "letter.docx" << formatsFixture("table.docx") << true
        << "Before the table\r\nr1c1\tr1c2\tr1c3\r\nr2c1\tr2c2\tr2c3\r\nAfter the table"
        << "";
    // List marks come out as text: a bullet or number and a space, with a tab in front of the
    // inner level.
    QTest::newRow("formatted: .odt keeps its text")
        << "letter.odt" << formatsFixture("lists.odt") << true
        << "\u2022 Bullet one\r\n\u2022 Bullet two\r\n\t\u25e6 Inner bullet\r\n1. Number one\r\n2. Number two"
        << "";
    QTest::newRow("formatted: .md") << "n.md" << QByteArray("# Hi\n\nthere") << true << "Hi\r\nthere"
                                    << "";
    // These two letters open a ZIP file, which a .docx is, but nothing follows them, so reading
    // has to fail with a warning and without a change to the box.
    QTest::newRow("robustness: damaged .docx leaves the box")
        << "letter.docx" << QByteArray("PK") << true << QString() << "*";
    QTest::newRow("robustness: zip bomb leaves the box")
        << "bomb.docx" << formatsFixture("zip-bomb.docx") << true << QString() << "*";
    QTest::newRow("formatted: .rtf") << "letter.rtf" << QByteArray("{\\rtf1 {\\b Hi}\\par there}") << true
                                     << "Hi\r\nthere"
                                     << "";
    QTest::newRow("robustness: .pdf is not supported")
        << "letter.pdf" << QByteArray("%PDF-1.4") << true << QString() << unsupported;
    QTest::newRow("robustness: text file that does not exist")
        << "gone.txt" << QByteArray() << true << QString() << "*";
    QTest::newRow("robustness: Word document without converter")
        << "speech.doc" << doc << false << QString() << message(tellora::editormessages::kWordNoConverter);
    QTest::newRow("robustness: not really a Word document")
        << "fake.doc" << QByteArray(4096, '\0') << true << QString() << "*";
}

void TstFrmEditText::openFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, converters);
    QFETCH(QString, body);
    QFETCH(QString, warning);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // filePath() with an empty name would give the folder itself, so a cancelled dialog gets a
    // null path instead.
    const QString path = fileName.isEmpty() ? QString() : dir.filePath(fileName);
    if (!bytes.isNull())
        QVERIFY(writeBytes(path, bytes));

    Fixture f;
    // An absolute path that does not exist, so that an antiword installed on the test machine is
    // not picked up.
    if (!converters)
        f.form->setWordConverters({{QStringLiteral("/nonexistent/antiword"), {}}},
                                  tellora::WordDocumentReader::kDefaultTimeoutMs);
    f.log.answers << path;
    QVERIFY(f.button("cmdOpen"));
    f.button("cmdOpen")->click();
    // For plain and formatted files the reading is over when click() returns, and this passes at
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(!f.form->reading(), 20000); // a Word document is read beside the event loop

    QCOMPARE(f.log.calls.size(), 1);
    QCOMPARE(f.log.calls[0].kind, QStringLiteral("open"));
    QCOMPARE(f.log.calls[0].title, QStringLiteral("Select the file"));
    QCOMPARE(
        f.log.calls[0].filter,
        QStringLiteral("Text Files (*.txt);;Word Files (*.doc);;Word Documents (*.docx);;OpenDocument Text "
                       "(*.odt);;Rich Text (*.rtf);;Markdown (*.md);;Web Pages (*.html *.htm)"));
    QCOMPARE(f.log.calls[0].folder, firstFolder());

    QCOMPARE(f.body()->Text(), body.isNull() ? QStringLiteral("Original script") : body);
    if (warning.isEmpty()) {
        QCOMPARE(f.log.messages.size(), 0);
    } else {
        QCOMPARE(f.log.messageKinds(), QStringList {QStringLiteral("warning")});
        // A "*" row accepts any wording, but the path has to appear in the message in either case.
        if (warning != u"*")
            QCOMPARE(f.log.messages[0].text, warning.arg(path));
        QVERIFY2(f.log.messages[0].text.contains(path), qPrintable(f.log.messages[0].text));
    }
    QCOMPARE(f.rtDoc->Text(), QStringLiteral("Original script")); // only Done touches it
}

// After a file was opened, both dialogs start in its folder and Save offers its name.
void TstFrmEditText::dialogsFollowTheLastFile()
{
    QTemporaryDir dir;
    const QString opened = dir.filePath(QStringLiteral("speech.txt"));
    QVERIFY(writeBytes(opened, "Words\r\n"));
    // Carries the folder from the first window to the second. It is declared before both fixtures,
    // so it outlives the windows that hold its address.
    tellora::RecentScript recent;
    Fixture f;
    f.form->recent = &recent;
    f.log.answers << opened << QString();
    f.button("cmdOpen")->click();
    f.button("cmdSave")->click(); // cancelled
    QCOMPARE(f.log.calls.size(), 2);
    // Here the start folder is the whole path, ending in speech.txt, which lets the dialog offer
    // the name. Open in the next window gets the folder alone.
    QCOMPARE(f.log.calls[1].folder, opened);
    QCOMPARE(recent.startFolder(QString(), QString()), dir.path());

    Fixture again; // the next time the window opens
    again.form->recent = &recent;
    again.log.answers << QString();
    again.button("cmdOpen")->click();
    QCOMPARE(again.log.calls[0].folder, dir.path());
}

void TstFrmEditText::save_data()
{
    QTest::addColumn<QString>("text"); // in the editing box
    QTest::addColumn<QString>("fileName"); // in a temporary folder; empty: cancelled
    QTest::addColumn<QByteArray>("bytes"); // expected file content; null: nothing written
    QTest::addColumn<QString>("message"); // "information" (Saved), "warning" or "" (none)

    QTest::newRow("nominal: .txt gets one CR LF")
        << "Hello world"
        << "out.txt" << QByteArray("Hello world\r\n") << "information";
    QTest::newRow("nominal: .TXT in capitals") << "Hi"
                                               << "OUT.TXT" << QByteArray("Hi\r\n") << "information";
    QTest::newRow("nominal: txt without a dot") << "Hi"
                                                << "outtxt" << QByteArray("Hi\r\n") << "information";
    QTest::newRow("nominal: empty box is exactly CR LF")
        << ""
        << "empty.txt" << QByteArray("\r\n") << "information";
    // One CR LF is added whatever the text ends in, so a text that already ends in CR LF is
    // written with two. The row above is the other end of the rule: no text at all gives CR LF
    // alone.
    QTest::newRow("nominal: lines end in CR LF")
        << "One\r\nTwo\r\n"
        << "lines.txt" << QByteArray("One\r\nTwo\r\n\r\n") << "information";
    QTest::newRow("nominal: UTF-8") << QString::fromUtf8("caf\xc3\xa9") << "u.txt"
                                    << QByteArray("caf\xc3\xa9\r\n") << "information";
    // "out" has no ending and becomes "out.txt". "outtxt" in an earlier row has no suffix either,
    // but it ends in txt and is kept as it is.
    QTest::newRow("nominal: no ending is saved as .txt") << "Hi"
                                                         << "out" << QByteArray("Hi\r\n") << "information";
    // Refused because of its type, and before the file is created: not even an empty one may be
    // left behind.
    QTest::newRow("robustness: .doc writes nothing") << "Hi"
                                                     << "out.doc" << QByteArray() << "warning";
    QTest::newRow("robustness: cancelled") << "Hi"
                                           << "" << QByteArray() << "";
    // The missing folder is not made on the way. A write that fails has to end in a warning and
    // not in the Saved message.
    QTest::newRow("robustness: missing folder is not Saved")
        << "Hi"
        << "no such folder/out.txt" << QByteArray() << "warning";
}

void TstFrmEditText::save()
{
    QFETCH(QString, text);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    // Within this function the name hides the message() helper above; here it is the kind of
    // message expected.
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = fileName.isEmpty() ? QString() : dir.filePath(fileName);

    Fixture f;
    f.body()->SetText(text);
    f.log.answers << path;
    QVERIFY(f.button("cmdSave"));
    f.button("cmdSave")->click();

    QCOMPARE(f.log.calls.size(), 1);
    QCOMPARE(f.log.calls[0].kind, QStringLiteral("save"));
    QCOMPARE(f.log.calls[0].title, QStringLiteral("Save this file"));
    QCOMPARE(f.log.calls[0].filter,
             QStringLiteral("Text Files (*.txt);;OpenDocument Text (*.odt);;Web Pages (*.html *.htm)"));
    QCOMPARE(f.log.calls[0].folder, firstFolder());

    // A name without any ending is written with ".txt" added.
    const QString written = QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1String("txt"))
        ? path + QStringLiteral(".txt")
        : path;
    if (bytes.isNull()) {
        QVERIFY(path.isEmpty() || !QFile::exists(path));
        // An empty listing also rules out a leftover under another name, such as one with ".txt"
        // added.
        QCOMPARE(filesIn(dir.path()), QStringList());
    } else {
        QCOMPARE(fileBytes(written), bytes);
    }
    QCOMPARE(f.log.messageKinds(), message.isEmpty() ? QStringList() : QStringList {message});
    if (message == u"information") {
        QCOMPARE(f.log.messages[0].title, QStringLiteral("Saved"));
        QCOMPARE(f.log.messages[0].text, QStringLiteral("The file has been saved : ") + written);
    } else if (message == u"warning") {
        QVERIFY(f.log.messages[0].title != QStringLiteral("Saved"));
        QVERIFY2(f.log.messages[0].text.contains(path), qPrintable(f.log.messages[0].text));
    }
    QCOMPARE(f.body()->Text(), text); // saving leaves the box as it was
}

void TstFrmEditText::leavingWithoutDone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("nominal: Clear then Cancel") << "cancel";
    QTest::newRow("nominal: Clear then the close box") << "close";
    // A plain QDialog is rejected on Esc, so this row guards a behaviour that is the window's own.
    QTest::newRow("robustness: Clear then Esc keeps the window open") << "escape";
}

void TstFrmEditText::leavingWithoutDone()
{
    QFETCH(QString, how);

    Fixture f(QStringLiteral("Keep me"));
    // Colours "Keep", four characters from position 0, then drops the selection with a length of
    // 0. The coloured run becomes the first fragment of the first block, which is the one read at
    // the end.
    f.rtDoc->SetSelStart(0);
    f.rtDoc->SetSelLength(4);
    f.rtDoc->SetSelColor(tellora::kMarkerColour);
    f.rtDoc->SetSelLength(0);
    QVERIFY(f.button("cmdClear"));
    // Clear empties only the editing copy. Everything after this line shows that the loss does not
    // reach the document when the window is left by another way than Done.
    f.button("cmdClear")->click();
    QCOMPARE(f.body()->Text(), QString());

    if (how == u"cancel") {
        f.button("cmdCancel")->click();
        QCOMPARE(f.form->result(), int(QDialog::Rejected));
        QVERIFY(!f.form->isVisible());
    } else if (how == u"close") {
        QVERIFY(f.form->close());
        QCOMPARE(f.form->result(), int(QDialog::Rejected));
    } else {
        QTest::keyClick(f.body(), Qt::Key_Escape);
        QVERIFY(f.form->isVisible());
    }
    QCOMPARE(f.rtDoc->Text(), QStringLiteral("Keep me"));
    QCOMPARE(f.lblWords->text(), QStringLiteral(" 2 Words"));
    // The marked stretch keeps its colour: nothing was recoloured.
    const QTextBlock first = f.rtDoc->document()->begin();
    QCOMPARE(first.begin().fragment().charFormat().foreground().color(),
             tellora::toQColor(tellora::kMarkerColour));
}

void TstFrmEditText::done_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<qint32>("colour");
    QTest::addColumn<QString>("label");

    QTest::newRow("nominal: three words in red") << "Good evening all"
                                                 << "255" << 0x0000FF << " 3 Words";
    // 16711680 is 255 * 65536, which fills the highest of the three bytes, and that byte is blue.
    QTest::newRow("nominal: blue from its decimal Tag") << "Two words"
                                                        << "16711680" << 0xFF0000 << " 2 Words";
    // A Tag may also be written as &H...& in hexadecimal; FF00 fills the middle byte, which is
    // green.
    QTest::newRow("nominal: hex Tag") << "x y"
                                      << "&HFF00&" << 0x00FF00 << " 2 Words";
    QTest::newRow("nominal: lines without a space are one word") << "Line\r\nLine\r\nLine"
                                                                 << "255" << 0x0000FF << " 1 Words";
    // Two spaces make 2 + 1 = 3, although a reader sees four words: the CR LF joins b and c.
    QTest::newRow("nominal: two lines of two words") << "a b\r\nc d"
                                                     << "255" << 0x0000FF << " 3 Words";
    // An empty text counts 0, where spaces plus one would say 1. The document has to be emptied
    // too, not left with the old script.
    QTest::newRow("robustness: empty box empties the document") << ""
                                                                << "255" << 0x0000FF << " 0 Words";
}

void TstFrmEditText::done()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(qint32, colour);
    QFETCH(QString, label);

    // The old script is longer than each text in the table, so an end left over from it would show
    // in the text comparison.
    Fixture f(QStringLiteral("Old script with more words than the new one"));
    f.rtDoc->SetTag(tag);
    f.body()->SetText(text);
    QVERIFY(f.button("cmdDone"));
    f.button("cmdDone")->click();

    QCOMPARE(f.form->result(), int(QDialog::Accepted));
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.rtDoc->Text(), text);
    QCOMPARE(f.lblWords->text(), label);
    QVERIFY(allCharactersHaveColour(f.rtDoc, tellora::toQColor(colour)));
    // No stretch of the document may stay selected after its text was replaced. The Tag keeps its
    // exact spelling, decimal or hexadecimal, so that the next Done finds the same colour.
    QCOMPARE(f.rtDoc->SelLength(), 0);
    QCOMPARE(f.rtDoc->Tag(), tag);
}

void TstFrmEditText::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");

    QTest::newRow("Alt+O opens") << int(Qt::Key_O) << "open";
    QTest::newRow("Alt+S saves") << int(Qt::Key_S) << "save";
    // Clear answers to L and Cancel to C. With both on the same letter Qt would find the shortcut
    // ambiguous and click neither.
    QTest::newRow("Alt+L clears") << int(Qt::Key_L) << "clear";
    QTest::newRow("Alt+C cancels") << int(Qt::Key_C) << "cancel";
    QTest::newRow("Alt+D is Done") << int(Qt::Key_D) << "done";
}

void TstFrmEditText::accessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, effect);

    Fixture f;
    // Shortcuts work only in the active window, so the key has to wait until the window system
    // reports this one as active; sent earlier, it could be lost.
    QApplication::setActiveWindow(f.form);
    QVERIFY(QTest::qWaitForWindowActive(f.form));
    // Through the window system, as a real key press, so that shortcuts see it.
    QTest::keyClick(f.form->windowHandle(), Qt::Key(key), Qt::AltModifier);

    // An access key animates the click, which lands a moment later.
    if (effect == u"open" || effect == u"save") {
        // No answer is queued, so the dialog counts as cancelled and the box keeps its text, as
        // the last check expects.
        QTRY_COMPARE(f.log.calls.size(), 1);
        QCOMPARE(f.log.calls[0].kind, effect);
    } else if (effect == u"clear") {
        QTRY_COMPARE(f.body()->Text(), QString());
    } else {
        QTRY_VERIFY(!f.form->isVisible());
        QCOMPARE(f.form->result(), int(effect == u"done" ? QDialog::Accepted : QDialog::Rejected));
    }
    if (effect != u"open" && effect != u"save")
        QCOMPARE(f.log.calls.size(), 0);
    if (effect != u"clear")
        QCOMPARE(f.body()->Text(), QStringLiteral("Original script"));
}

void TstFrmEditText::readingWordCanBeCancelled()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("speech.doc"));
    QVERIFY(writeBytes(path, fileBytes(kScriptDoc)));

    Fixture f;
    // A converter that never ends, as a hanging antiword does.
    f.form->setWordConverters({{QStringLiteral("sleep"), {QStringLiteral("60")}}}, 60000);
    f.log.answers << path;
    f.button("cmdOpen")->click();
    // The click returns while the converter is still running. Sixty seconds of sleep and a limit
    // of 60000 ms are far more than the test takes, so what ends the reading below is Cancel and
    // not a timeout.
    QVERIFY(f.form->reading());
    auto *panel = f.form->findChild<QWidget *>(QStringLiteral("picConvert"));
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QVERIFY(panel->accessibleName().contains(QStringLiteral("speech.doc")));
    // While a file is being read, Done would hand over a text about to be replaced, and Open would
    // begin a second reading. Cancel has to stay enabled, as it is the way to stop the first.
    QVERIFY(!f.button("cmdDone")->isEnabled());
    QVERIFY(!f.button("cmdOpen")->isEnabled());
    QVERIFY(f.button("cmdCancel")->isEnabled());

    // The window goes on answering while the converter hangs.
    bool answered = false;
    // A zero timer fires as soon as the event loop gets a turn, which QTRY_VERIFY gives it. That
    // reading() is still true afterwards shows that the loop ran beside the converter and not
    // after it.
    QTimer::singleShot(0, f.form, [&] { answered = true; });
    QTRY_VERIFY(answered);
    QVERIFY(f.form->reading());

    // Cancel stops the reading; the window stays, with its text.
    f.button("cmdCancel")->click();
    // During a reading Cancel means to stop reading. Only with no reading under way does the same
    // button close the window, as in leavingWithoutDone().
    QVERIFY(!f.form->reading());
    QVERIFY(f.form->isVisible());
    QVERIFY(!panel->isVisible());
    QVERIFY(f.button("cmdDone")->isEnabled());
    // Gives late signals from the stopped converter time to arrive; one that got through would
    // change the box or bring up a warning.
    QTest::qWait(50);
    QCOMPARE(f.body()->Text(), QStringLiteral("Original script"));
    QCOMPARE(f.log.messages.size(), 0);

    // And the next reading works.
    f.form->setWordConverters(tellora::WordDocumentReader::defaultConverters(), 30000);
    // The first answer was used up by the cancelled reading, so the path is queued again. The
    // buttons and the reader have to be back in their starting state for this to work.
    f.log.answers << path;
    f.button("cmdOpen")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.form->reading(), 20000);
    QCOMPARE(f.body()->Text(), scriptDocText());
}

void TstFrmEditText::destroyedWindowSaysNothing_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("nominal: plain text") << "plain";
    QTest::newRow("nominal: formatted text") << "formatted";
    QTest::newRow("robustness: while a Word document is read") << "reading";
}

// A listener (the session keeper) must not hear of an edit from a window being destroyed:
// what it would ask the window then is no longer there.
void TstFrmEditText::destroyedWindowSaysNothing()
{
    QFETCH(QString, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Fixture f;
    QVERIFY(f.body());
    // Each branch leaves the window with something different to tear down: coloured text, a
    // running converter or plain text.
    if (content == u"formatted") {
        f.body()->SetText(QStringLiteral("Marked words"));
        f.body()->SetSelStart(0);
        f.body()->SetSelLength(6);
        f.body()->SetSelColor(tellora::kMarkerColour);
    } else if (content == u"reading") {
        const QString path = dir.filePath(QStringLiteral("speech.doc"));
        QVERIFY(writeBytes(path, fileBytes(kScriptDoc)));
        f.form->setWordConverters({{QStringLiteral("sleep"), {QStringLiteral("60")}}}, 60000);
        f.log.answers << path;
        f.button("cmdOpen")->click();
        QVERIFY(f.form->reading());
    } else {
        f.body()->SetText(QStringLiteral("Some words"));
    }

    int edits = 0;
    QObject listener;
    // Connected after the setup, whose own edits are not to be counted. listener is the context
    // object, and it is destroyed before edits, so the lambda cannot run on a counter that is
    // gone.
    connect(f.form, &FrmEditText::bodyEdited, &listener, [&edits] { ++edits; });
    // Deleting a child takes it out of its parent's list, so owner does not delete it again. From
    // here on f.form dangles, and neither body() nor button() may be called; the log belongs to
    // the Fixture and can still be read.
    delete f.form;
    QCOMPARE(edits, 0);
    QTest::qWait(20); // nothing left behind fires afterwards
    QCOMPARE(edits, 0);
    QCOMPARE(f.log.messages.size(), 0);
}

void TstFrmEditText::scriptTooTallIsRefusedAtOnce()
{
    // A million lines at 28 points: far taller than Qt can lay out, where the layout
    // would not end. Refused before any layout, the document untouched.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    QByteArray lines;
    for (int i = 0; i < 1000000; ++i)
        lines += "x\r\n";
    QVERIFY(writeBytes(path, lines));

    QWidget owner;
    RichTextBox doc(RichTextBox::Mode::Display, &owner);
    // Only the size changes, the rest of the font is kept. It has to be set before loading, since
    // the height that is refused depends on it.
    tellora::BoxFont font = doc.Font();
    font.size = 28;
    doc.SetFont(font);
    doc.Move(0, 0, 9000, 9000);
    doc.SetText(QStringLiteral("Old text"));
    QLabel words(QStringLiteral(" 2 Words"));
    // The result is the error to show, and an empty string means that the script was loaded.
    const QString error = FrmEditText::loadScriptInto(path, &doc, &words);
    QVERIFY2(error.contains(QStringLiteral("too long to show")), qPrintable(error));
    QCOMPARE(doc.Text(), QStringLiteral("Old text"));
    QCOMPARE(words.text(), QStringLiteral(" 2 Words"));

    // A tenth of it is shown.
    QVERIFY(writeBytes(path, lines.left(lines.size() / 10)));
    QCOMPARE(FrmEditText::loadScriptInto(path, &doc, &words), QString());
    // A tenth of 3,000,000 bytes is 300,000, which divides by 3, so the cut falls between two
    // lines and leaves 100,000 whole ones. TextLength counts CR and LF as one character each and
    // so equals the number of bytes.
    QCOMPARE(doc.TextLength(), qint32(lines.size() / 10));
}

void TstFrmEditText::loadScriptInto_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // expected document text; null: unchanged
    QTest::addColumn<QString>("label"); // expected label

    QTest::newRow("nominal: text file") << "s.txt" << QByteArray("One two\r\nthree") << "One two\r\nthree"
                                        << " 2 Words";
    // Two spaces in "Before the table" and two in "After the table" give 4 + 1 = 5. The six cells
    // add nothing, as tabs and line ends do not separate words.
    QTest::newRow("formatted: .docx")
        << "s.docx" << formatsFixture("table.docx")
        << "Before the table\r\nr1c1\tr1c2\tr1c3\r\nr2c1\tr2c2\tr2c3\r\nAfter the table"
        << " 5 Words";
    // A failed load changes neither text nor label, so the label expected here is the one the test
    // itself put there.
    QTest::newRow("robustness: damaged .docx") << "s.docx" << QByteArray("PK") << QString() << " 2 Words";
    QTest::newRow("robustness: missing text file") << "gone.txt" << QByteArray() << QString() << " 2 Words";
}

void TstFrmEditText::loadScriptInto()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, label);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    if (!bytes.isNull())
        QVERIFY(writeBytes(path, bytes));

    // No editing window is involved, only a box and a label. owner is declared first and destroyed
    // last; doc is a child on the stack and has left owner's list by then, so it is not deleted a
    // second time.
    QWidget owner;
    RichTextBox doc(RichTextBox::Mode::Display, &owner);
    doc.SetText(QStringLiteral("Old text"));
    doc.SetTag(QStringLiteral("16711680"));
    QLabel words(QStringLiteral(" 2 Words"));

    const QString error = FrmEditText::loadScriptInto(path, &doc, &words);
    // Exactly one of two outcomes is allowed: an error with the old text, or no error with the new
    // one. A null text in the row stands for the first.
    QCOMPARE(error.isEmpty(), !text.isNull());
    QCOMPARE(doc.Text(), text.isNull() ? QStringLiteral("Old text") : text);
    QCOMPARE(words.text(), label);
    // The Tag set above is 0xFF0000, blue. Checking all characters works for files without colours
    // of their own; formattedScriptThroughDone() shows that such colours are kept.
    if (!text.isNull())
        QVERIFY(allCharactersHaveColour(&doc, tellora::toQColor(0xFF0000)));
}

namespace {

// The colour and weight of the character at a Text() position's block and offset.
QTextCharFormat formatAt(const RichTextBox *box, int blockNumber, int offset)
{
    // A cursor's charFormat() is that of the character before it, hence the + 1: for offset 26 the
    // cursor stands at 27 and reads character 26. The offset must lie inside the block's text, or
    // the cursor ends up in the next block.
    const QTextBlock block = box->document()->findBlockByNumber(blockNumber);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + offset + 1);
    return cursor.charFormat();
}

} // namespace

void TstFrmEditText::formattedScriptThroughDone()
{
    Fixture f;
    f.log.answers << QStringLiteral(TELLORA_TEST_DATA "/../formats/data/formatting.docx");
    f.button("cmdOpen")->click();
    QCOMPARE(f.log.messages.size(), 0);
    QVERIFY(f.body()->Text().startsWith(QStringLiteral("Plain body text.\r\nbold italic")));
    f.button("cmdDone")->click();

    // Paragraph 1 is "bold italic under struck red black": bold stays bold, red its own
    // colour, everything else takes the script's colour (255 is red in the Tag's
    // convention, so the script colour is compared as a value, not by eye).
    const QColor script = tellora::toQColor(255);
    // Offsets count from 0 in that paragraph: 0 is the b of "bold", 26 the e of "red" and 30 the l
    // of "black".
    QCOMPARE(formatAt(f.rtDoc, 1, 0).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(f.rtDoc, 1, 0).foreground().color(), script);
    QCOMPARE(formatAt(f.rtDoc, 1, 26).foreground().color(), QColor(0xff, 0, 0));
    // Black set in the file does not count as a colour of its own and gives way to the script's,
    // unlike the red before it.
    QCOMPARE(formatAt(f.rtDoc, 1, 30).foreground().color(), script); // Word's black
    QCOMPARE(formatAt(f.rtDoc, 0, 0).foreground().color(), script);
    // alignment() is a set of flags, and the mask keeps any other flag in it from failing the
    // comparison.
    QCOMPARE(f.rtDoc->document()->findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHCenter,
             Qt::AlignHCenter);
    QCOMPARE(f.lblWords->text(), QStringLiteral(" 14 Words"));

    // Editing again starts from the formatted script, without the script's colour.
    FrmEditText again(&f.owner);
    // Set before show(), as in the Fixture. The window is on the stack and a child of f.owner;
    // declared after f, it is destroyed first and so not deleted twice.
    again.rtDoc = f.rtDoc;
    again.lblWords = f.lblWords;
    again.show();
    const RichTextBox *body = again.findChild<RichTextBox *>(QStringLiteral("rtBody"));
    QVERIFY(body);
    QCOMPARE(body->Text(), f.rtDoc->Text());
    QCOMPARE(formatAt(body, 1, 0).fontWeight(), int(QFont::Bold));
    // The script's colour is red here, the same as the red word's own, and still the two are told
    // apart: plain text goes back to the palette's colour and the red word stays red. The colour
    // value alone is therefore not enough to undo what Done applied.
    QCOMPARE(formatAt(body, 0, 0).foreground().color(), body->palette().color(QPalette::Text));
    QCOMPARE(formatAt(body, 1, 26).foreground().color(), QColor(0xff, 0, 0));
}

void TstFrmEditText::saveFormatted_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("begins"); // the file's first bytes
    // An .odt is a ZIP file, and PK is how one begins.
    QTest::newRow("odt") << "out.odt" << QByteArray("PK");
    QTest::newRow("html") << "out.html" << QByteArray("<!DOCTYPE HTML");
    QTest::newRow("HTM in capitals") << "OUT.HTM" << QByteArray("<!DOCTYPE HTML");
}

void TstFrmEditText::saveFormatted()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, begins);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);

    Fixture f;
    // Answers are taken in order: the first goes to Open, the second to Save.
    f.log.answers << QStringLiteral(TELLORA_TEST_DATA "/../formats/data/formatting.odt") << path;
    f.button("cmdOpen")->click();
    f.button("cmdSave")->click();
    // One message for two actions: Open succeeds in silence, and only Save reports.
    QCOMPARE(f.log.messageKinds(), QStringList {QStringLiteral("information")});
    QCOMPARE(f.log.messages[0].text, QStringLiteral("The file has been saved : ") + path);
    QVERIFY(fileBytes(path).startsWith(begins));

    // Read back, it is the same text with the same formatting.
    const QString before = f.body()->Text();
    f.log.answers << path;
    // Emptied first, so that the text compared below can come only from the file just written.
    f.button("cmdClear")->click();
    f.button("cmdOpen")->click();
    QCOMPARE(f.body()->Text(), before);
    // The same offsets as in formattedScriptThroughDone(): 0 lies in the bold word and 26 in the
    // red one.
    QCOMPARE(formatAt(f.body(), 1, 0).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(f.body(), 1, 26).foreground().color(), QColor(0xff, 0, 0));
}

// Widgets need a QApplication, which this macro creates; the guiless one that serves the word
// count would not do.
QTEST_MAIN(TstFrmEditText)
#include "tst_frmedittext.moc"
