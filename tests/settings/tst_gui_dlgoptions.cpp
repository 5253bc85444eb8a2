/*
 * Drives the options dialog over a Scene with scripted choosers in place of the real ones. The
 * dialog copies the document into its preview when it opens, the choosers start from that preview
 * and change nothing else, and OK carries the preview to the document and the line, while Cancel,
 * the close box and Escape drop it. prepare() must run before Opened is created, because opening
 * reads the document. Tests then click through Opened and compare the preview, the scene, or a
 * Snapshot taken beforehand.
 */
#include "fakechoosers.h"
#include "scene.h"
#include "settings/appearanceapply.h"
#include "settings/dlgoptions.h"
#include "settings/previewbox.h"

#include <QPushButton>
#include <QtTest>

using namespace tellora;
using namespace tellora::test;

namespace {
// The channels differ from one another, so a mix-up of red and blue would show.
const qint32 kDocFore = rgbValue(20, 40, 60);
const qint32 kDocBack = rgbValue(250, 240, 200);
const qint32 kLine = rgbValue(0, 192, 0);

BoxFont documentFont()
{
    BoxFont font;
    font.name = QStringLiteral("MS Sans Serif"); // not installed here: must survive untouched
    // A fraction that rounding to whole or half points would change, so a copy that loses
    // precision is noticed.
    font.size = 13.75;
    font.italic = true;
    font.strikethrough = true;
    return font;
}

// Sets bold and underline where documentFont() sets italic and strikethrough. A flag that is not
// carried over, or not cleared, therefore makes the comparison fail.
BoxFont chosenFont()
{
    BoxFont font;
    font.name = QStringLiteral("DejaVu Serif");
    font.size = 15.25;
    font.bold = true;
    font.underline = true;
    return font;
}

// The document as the main window leaves it after start-up, with a marked stretch.
void prepare(Scene &scene, qint32 fore = kDocFore)
{
    ApplyToDocument(*scene.rtDoc, fore, documentFont(), kDocBack);
    SetBackColor(scene.picLine, kLine);
    // Marking comes last, so that the marked stretch still has its own colour when the dialog
    // opens. ok_appliesThePreview() depends on that.
    scene.mark(30, 12);
}

// What the dialog may change in the scene, held as values, so a snapshot stays as it was when the
// widgets change later.
struct Snapshot {
    BoxFont font;
    qint32 back;
    QString tag;
    QSet<QRgb> colours;
    qint32 line;
};

Snapshot snapshot(const Scene &scene)
{
    return {scene.rtDoc->Font(), scene.rtDoc->BackColor(), scene.rtDoc->Tag(), textColours(*scene.rtDoc),
            BackColor(scene.picLine)};
}

// Stops the whole test program when the control is missing or has another type, so callers can use
// the result without a null check. The control still belongs to its parent.
template<typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("control %s missing", name);
    return found;
}

// click() runs the connected handlers before it returns, so the next line of a test already sees
// the effect.
void click(QWidget &dialog, const char *button) { child<QPushButton>(dialog, button)->click(); }

// A dialog over the scene, opened as the "Options" command does.
struct Opened {
    // The document, the line and the choosers are handed over before open(), as opening copies the
    // scene into the preview. open() does not block, so the test goes on with the dialog showing.
    // The scene must outlive this object, because the dialog keeps pointers into it.
    explicit Opened(Scene &scene)
    {
        dialog.rtfMain = scene.rtDoc;
        dialog.picLine = scene.picLine;
        dialog.SetChoosers(&choosers);
        dialog.open();
    }
    // Declared before the dialog, so it is destroyed after it: the dialog holds a pointer to the
    // choosers for its whole life.
    FakeChoosers choosers;
    DlgOptions dialog;
    PreviewBox *preview() { return child<PreviewBox>(dialog, "txtPreview"); }
    QWidget *strip() { return child<QWidget>(dialog, "picPreview"); }
};
} // namespace

class TestDlgOptions : public QObject {
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void opening_copiesTheDocument_data();
    void opening_copiesTheDocument();
    void choosers_openWithThePreview();
    void cancelledChooser_changesNothing_data();
    void cancelledChooser_changesNothing();
    void ok_appliesThePreview_data();
    void ok_appliesThePreview();
    void enterPressesOk_data();
    void enterPressesOk();
    void dismissed_leavesTheDocument_data();
    void dismissed_leavesTheDocument();
};

void TestDlgOptions::window()
{
    DlgOptions dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    // Sizes are in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so the window
    // is 357 by 290 pixels.
    QCOMPARE(ClientWidth(&dialog), 5355.f);
    QCOMPARE(ClientHeight(&dialog), 4350.f);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);

    // Tab order: preview, Font, Back Color, Line Color, OK, Cancel.
    const QStringList expected {"txtPreview",   "cmdFont", "cmdBackColor",
                                "cmdLineColor", "cmdOk",   "cmdCancel"};
    QStringList order;
    QWidget *w = child<QWidget>(dialog, "txtPreview");
    // The focus chain is a ring that also holds widgets Tab does not stop at, and these are
    // skipped. With fewer than six stops the walk comes round to txtPreview again and repeats
    // names, so the loop still ends and the comparison fails.
    while (order.size() < expected.size()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    }
    QCOMPARE(order, expected);
}

void TestDlgOptions::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Left, top, width and height, in twips.
    QTest::addColumn<QRectF>("twips");
    QTest::addColumn<bool>("bold");
    QTest::newRow("txtPreview") << "txtPreview"
                                << "Set your Teleprompter Preferences Here" << QRectF(480, 450, 4425, 1905)
                                << false;
    // The strip lies inside the preview, 30 twips in from either side: 510 against 480 on the
    // left, 4875 against 4905 on the right. Its caption and bold columns are not checked.
    QTest::newRow("picPreview") << "picPreview"
                                << "" << QRectF(510, 1380, 4365, 75) << false;
    QTest::newRow("cmdFont") << "cmdFont"
                             << "Font" << QRectF(480, 2730, 1365, 405) << false;
    QTest::newRow("cmdBackColor") << "cmdBackColor"
                                  << "Back Color" << QRectF(1980, 2730, 1395, 405) << false;
    QTest::newRow("cmdLineColor") << "cmdLineColor"
                                  << "Line Color" << QRectF(3510, 2730, 1365, 405) << false;
    // The ampersand marks the shortcut letter and is part of what text() returns, so it belongs in
    // the expected caption.
    QTest::newRow("cmdOk") << "cmdOk"
                           << "&OK" << QRectF(1305, 3630, 1245, 435) << true;
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "&Cancel" << QRectF(2805, 3630, 1245, 435) << true;
}

void TestDlgOptions::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRectF, twips);
    QFETCH(bool, bold);

    DlgOptions dialog;
    QWidget *control = child<QWidget>(dialog, name.toLatin1().constData());
    QCOMPARE(TwipsRect(control), twips);
    // The type of the control decides what can be checked: buttons have a caption and a weight,
    // the preview has its text, and what remains is the strip.
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->font().bold(), bold);
        if (bold)
            QCOMPARE(button->font().pointSizeF(), 8.25);
    } else if (auto *preview = qobject_cast<PreviewBox *>(control)) {
        QCOMPARE(preview->toPlainText(), caption);
    } else {
        // The strip is drawn over the preview, not under it.
        const QWidgetList children = [&] {
            QWidgetList list;
            // children() lists widgets in stacking order, the later ones in front. Children that
            // are not widgets are left out, as they take no part in the stacking.
            for (QObject *o : dialog.children())
                if (auto *w = qobject_cast<QWidget *>(o))
                    list << w;
            return list;
        }();
        QVERIFY(children.indexOf(control) > children.indexOf(child<QWidget>(dialog, "txtPreview")));
    }
}

void TestDlgOptions::opening_copiesTheDocument_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("fromTag");
    QTest::addColumn<qint32>("expectedFore");
    QTest::newRow("nominal: RGB text colour") << QString::number(kDocFore) << true << kDocFore;
    QTest::newRow("nominal: system text colour 18")
        << QString::number(systemColour(18)) << true << systemColour(18);
    // The last column is a filler here: without a colour in the tag, the test expects the
    // preview's own colour instead of 0.
    QTest::newRow("edge: no colour in the tag") << QString() << false << 0;
}

void TestDlgOptions::opening_copiesTheDocument()
{
    QFETCH(QString, tag);
    QFETCH(bool, fromTag);
    QFETCH(qint32, expectedFore);

    Scene scene;
    prepare(scene);
    // Only the tag is replaced; the characters keep the colour from prepare(). The preview can
    // match the system colour row only if the dialog reads the tag.
    scene.rtDoc->SetTag(tag);
    // Taken from a fresh preview box and not written as a number, so the test holds whatever
    // colour such a box starts with.
    const qint32 ownFore = PreviewBox().ForeColor();
    Opened opened(scene);

    TELLORA_COMPARE_FONT(opened.preview()->Font(), documentFont());
    QCOMPARE(opened.preview()->BackColor(), kDocBack);
    QCOMPARE(opened.preview()->ForeColor(), fromTag ? expectedFore : ownFore);
    QCOMPARE(BackColor(opened.strip()), kLine);
}

void TestDlgOptions::choosers_openWithThePreview()
{
    Scene scene;
    prepare(scene, systemColour(18));
    Opened opened(scene);
    // No answers are prepared, so the three choosers are cancelled and what they were opened with
    // is all that is left to check.
    click(opened.dialog, "cmdFont");
    click(opened.dialog, "cmdBackColor");
    click(opened.dialog, "cmdLineColor");

    QCOMPARE(opened.choosers.fontOpenedWith.size(), 1);
    TELLORA_COMPARE_FONT(opened.choosers.fontOpenedWith.front().font, documentFont());
    // The system colour must arrive as its number and not as the RGB value it currently stands
    // for; otherwise an unchanged choice would turn it into a fixed colour.
    QCOMPARE(opened.choosers.fontOpenedWith.front().colour, systemColour(18));
    // One opening per click, background first and line second.
    QCOMPARE(opened.choosers.colourOpenedWith, (QList<qint32> {kDocBack, kLine}));
}

void TestDlgOptions::cancelledChooser_changesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("robustness: font chooser cancelled") << "cmdFont";
    QTest::newRow("robustness: back colour chooser cancelled") << "cmdBackColor";
    QTest::newRow("robustness: line colour chooser cancelled") << "cmdLineColor";
}

void TestDlgOptions::cancelledChooser_changesNothing()
{
    QFETCH(QString, button);

    Scene scene;
    prepare(scene, systemColour(18));
    Opened opened(scene);
    // The scripted choosers have no answers, which counts as a cancelled chooser.
    click(opened.dialog, button.toLatin1().constData());

    // All four preview values are checked for each button, so a cancelled chooser that resets a
    // neighbouring value is caught as well.
    TELLORA_COMPARE_FONT(opened.preview()->Font(), documentFont());
    QCOMPARE(opened.preview()->ForeColor(), systemColour(18));
    QCOMPARE(opened.preview()->BackColor(), kDocBack);
    QCOMPARE(BackColor(opened.strip()), kLine);
}

void TestDlgOptions::ok_appliesThePreview_data()
{
    QTest::addColumn<bool>("chooseFont");
    QTest::addColumn<bool>("changeColour");
    QTest::addColumn<bool>("chooseColours");
    QTest::newRow("nominal: new font, text, background and line colours") << true << true << true;
    // The font chooser hands back the colour it was given along with the new font, and that system
    // colour must come through as the same number.
    QTest::newRow("nominal: size and face only, text colour kept") << true << false << false;
    QTest::newRow("edge: OK without any change") << false << false << false;
}

void TestDlgOptions::ok_appliesThePreview()
{
    QFETCH(bool, chooseFont);
    QFETCH(bool, changeColour);
    QFETCH(bool, chooseColours);

    Scene scene;
    prepare(scene, systemColour(18));
    // Makes sure that the scene really has marked text; without it the single colour expected
    // after OK would prove nothing about marks.
    QVERIFY(textColours(*scene.rtDoc).contains(toQColor(kMarkerColour).rgb()));

    const qint32 newFore = rgbValue(1, 2, 3);
    const qint32 newBack = rgbValue(10, 20, 30);
    const qint32 newLine = rgbValue(200, 0, 100);
    Opened opened(scene);
    // changeColour has an effect only together with chooseFont, because the text colour comes from
    // the font chooser.
    if (chooseFont)
        opened.choosers.fontAnswers.push_back(
            FontChoice {chosenFont(), changeColour ? newFore : systemColour(18)});
    if (chooseColours) {
        opened.choosers.colourAnswers.push_back(newBack);
        opened.choosers.colourAnswers.push_back(newLine);
    }
    // All the choosers are clicked in every row. Those without an answer are cancelled, so the
    // values expected below stay those of prepare().
    click(opened.dialog, "cmdFont");
    click(opened.dialog, "cmdBackColor");
    click(opened.dialog, "cmdLineColor");
    click(opened.dialog, "cmdOk");

    // The expected values follow the same switches as the answers above; a part that was not
    // chosen has to keep what the document had.
    const qint32 fore = changeColour ? newFore : systemColour(18);
    const BoxFont font = chooseFont ? chosenFont() : documentFont();
    QCOMPARE(opened.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!opened.dialog.isVisible());
    // Every character, marked ones included, and the size with its fraction.
    QCOMPARE(textColours(*scene.rtDoc), onlyColour(fore));
    QCOMPARE(scene.rtDoc->Tag(), QString::number(fore));
    TELLORA_COMPARE_FONT(scene.rtDoc->Font(), font);
    QCOMPARE(scene.rtDoc->BackColor(), chooseColours ? newBack : kDocBack);
    // Recolouring the whole text must not leave it selected.
    QCOMPARE(scene.rtDoc->SelLength(), 0);
    QCOMPARE(BackColor(scene.picLine), chooseColours ? newLine : kLine);
}

void TestDlgOptions::enterPressesOk_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("nominal: after the font chooser") << "cmdFont";
    QTest::newRow("nominal: after a colour chooser") << "cmdLineColor";
    QTest::newRow("nominal: in the sample text") << "txtPreview";
}

// Enter takes the choices (OK) wherever the focus is; it never opens a chooser again.
void TestDlgOptions::enterPressesOk()
{
    QFETCH(QString, focus);
    Scene scene;
    prepare(scene);
    Opened opened(scene);
    // Two answers for the two clicks below. The font chooser gets none, as it must not open at
    // all.
    opened.choosers.colourAnswers = {rgbValue(10, 20, 30), rgbValue(200, 0, 100)};
    click(opened.dialog, "cmdBackColor");
    click(opened.dialog, "cmdLineColor");
    QWidget *focused = child<QWidget>(opened.dialog, qPrintable(focus));
    // A push button in a Qt dialog normally takes Enter itself when it has the focus, and a text
    // box may put in a line break. Both have to leave the key to OK here.
    focused->setFocus();
    const QString sample = opened.preview()->toPlainText();
    QTest::keyClick(focused, Qt::Key_Return);

    QCOMPARE(opened.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!opened.dialog.isVisible());
    QCOMPARE(opened.choosers.colourOpenedWith.size(), 2); // no chooser opened by Enter
    QCOMPARE(opened.choosers.fontOpenedWith.size(), 0);
    QCOMPARE(scene.rtDoc->BackColor(), rgbValue(10, 20, 30));
    // The sample text must not have gained a line from the key.
    QCOMPARE(opened.preview()->toPlainText(), sample);
}

void TestDlgOptions::dismissed_leavesTheDocument_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("nominal: Cancel") << "cancel";
    QTest::newRow("nominal: close box") << "close";
    QTest::newRow("nominal: Escape") << "escape";
}

void TestDlgOptions::dismissed_leavesTheDocument()
{
    QFETCH(QString, how);

    Scene scene;
    prepare(scene);
    // Taken before the dialog opens, so a change made by the mere opening would be noticed too.
    const Snapshot before = snapshot(scene);
    Opened opened(scene);
    opened.choosers.fontAnswers.push_back(FontChoice {chosenFont(), rgbValue(1, 2, 3)});
    opened.choosers.colourAnswers = {rgbValue(10, 20, 30), rgbValue(200, 0, 100)};
    click(opened.dialog, "cmdFont");
    click(opened.dialog, "cmdBackColor");
    click(opened.dialog, "cmdLineColor");
    // Without a changed preview, an untouched document would say nothing about the way the dialog
    // was left.
    QCOMPARE(opened.preview()->BackColor(), rgbValue(10, 20, 30)); // the preview did change

    // Three separate ways into the same result: the button, closing the window and the key that
    // QDialog handles itself.
    if (how == QLatin1String("cancel"))
        click(opened.dialog, "cmdCancel");
    else if (how == QLatin1String("close"))
        opened.dialog.close();
    else
        QTest::keyClick(&opened.dialog, Qt::Key_Escape);

    // An open dialog already has this result, since Rejected is 0, so the visibility check below
    // is what shows that it has closed.
    QCOMPARE(opened.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!opened.dialog.isVisible());
    const Snapshot after = snapshot(scene);
    TELLORA_COMPARE_FONT(after.font, before.font);
    QCOMPARE(after.back, before.back);
    QCOMPARE(after.tag, before.tag);
    // The set includes the marker colour, so this also shows that the marked stretch is still
    // there.
    QCOMPARE(after.colours, before.colours);
    QCOMPARE(after.line, before.line);
}

QTEST_MAIN(TestDlgOptions)
#include "tst_gui_dlgoptions.moc"
