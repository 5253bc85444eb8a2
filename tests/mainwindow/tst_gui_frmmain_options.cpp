// The "Options" command through the real main window and its real dialog: what OK applies,
// what is stored afterwards, what a restarted window reads back, and Cancel right after a
// first start.

#include "../settings/fakechoosers.h"
#include "core/colourvalue.h"
#include "core/millisecondclock.h"
#include "mainwindow/frmmain.h"
#include "markers/cmarkers.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "settings/dlgoptions.h"
#include "settings/inisettingsstore.h"
#include "windowtesting.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tellora;
using namespace tellora::test;

namespace {

// Every colour the box's characters are drawn in.
QSet<QRgb> textColours(const RichTextBox &box)
{
    // Walks each block's fragments, a fragment being a run of characters with one format. The set
    // keeps distinct colours only, so comparing it with a one-element set also shows that no
    // stretch of the text kept another colour.
    QSet<QRgb> colours;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && it.fragment().length() > 0)
                colours.insert(it.fragment().charFormat().foreground().color().rgb());
    return colours;
}

// Opens a store of its own for each read, apart from any the window holds. The value comes back as
// raw text, so a test can tell "&H80000012&" from the decimal form of the same number.
QString stored(const char *key)
{
    return IniSettingsStore().read(QStringLiteral("General"), QLatin1String(key));
}

} // namespace

// A case queues the chooser answers it needs, starts a window, then drives the dialog through
// runOptions and compares the window with the stored text.
class TestFrmMainOptions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okAppliesStoresAndSurvivesRestart_data();
    void okAppliesStoresAndSurvivesRestart();
    void cancelAfterFirstStartWritesDecimal();
    void okRemovesMarkingColour();
    void oversizedFontIsShownSmallerAndKept_data();
    void oversizedFontIsShownSmallerAndKept();

private:
    template<typename T> static T *control(QWidget &window, const char *name)
    {
        return requireControl<T>(window, name);
    }
    std::unique_ptr<FrmMain> startWindow();
    // Runs "Options"; once the dialog shows, gives it m_choosers and clicks `buttons` in
    // order. Returns whether the dialog was found and closed by them.
    bool runOptions(FrmMain &window, const QList<const char *> &buttons);

    // Held by pointer so that init can put a new directory in place for each case. Destroying it
    // deletes the directory along with the settings stored there.
    std::unique_ptr<QTemporaryDir> m_config;
    // Windows are given its address, so it must outlive them; they are locals of the test
    // functions.
    ManualClock m_clock;
    FakeChoosers m_choosers;
};

void TestFrmMainOptions::init()
{
    // A fresh store for every case: the first start is part of what is tested.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    // Stops the case if the default store resolves outside the temporary directory, where the test
    // would read and overwrite real settings.
    QVERIFY(IniSettingsStore().filePath().startsWith(m_config->path()));
    // Drops answers that the previous case queued but did not use up.
    m_choosers = FakeChoosers();
}

void TestFrmMainOptions::cleanup() { m_config.reset(); }

std::unique_ptr<FrmMain> TestFrmMainOptions::startWindow()
{
    auto window = std::make_unique<FrmMain>(&m_clock);
    window->show();
    // Only a warning: QVERIFY leaves with a plain return, which a function returning a pointer
    // cannot contain.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    control<RichTextBox>(*window, "rtDoc")
        ->SetText(QStringLiteral("Good evening\r\nand welcome to the show\r\nof tonight"));
    // The text was replaced after the window was shown, so the layout is made again before a test
    // measures or scrolls it.
    window->ArrangeControls();
    return window;
}

bool TestFrmMainOptions::runOptions(FrmMain &window, const QList<const char *> &buttons)
{
    bool found = false;
    bool closed = false;
    // Queued before the command runs, because the dialog's modal loop keeps RunCommand from
    // returning until the dialog closes. The lambda runs inside that loop, while the locals it
    // captures by reference still exist.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<DlgOptions *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        found = true;
        // Has to come before the clicks, so that the font and colour buttons get the queued
        // answers instead of opening real choosers.
        dialog->SetChoosers(&m_choosers);
        // The closing button goes last in the list. A name that is not found ends the clicks
        // early; the dialog is then normally still open and the run counts as failed.
        for (const char *name : buttons) {
            auto *button = dialog->findChild<QPushButton *>(QLatin1String(name));
            if (!button) {
                qWarning("button %s not found", name);
                break;
            }
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Read before the forced reject below, so a dialog that the buttons did not close gives
        // false even though it is gone by the time the function returns.
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject(); // never hang the test on a dialog left open
    });
    window.RunCommand(QStringLiteral("Options"));
    return found && closed;
}

void TestFrmMainOptions::okAppliesStoresAndSurvivesRestart_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("storedSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    // Halves go to the even neighbour when stored: 13.5 becomes 14, but 12.5 becomes 12, where
    // rounding halves up would give 13. The two rows together pin that rule.
    QTest::newRow("13.5 points, bold: stored as 14") << 13.5 << QStringLiteral("14") << true << false;
    QTest::newRow("12.5 points, underlined: stored as 12") << 12.5 << QStringLiteral("12") << false << true;
    QTest::newRow("whole 20 points") << 20.0 << QStringLiteral("20") << true << true;
}

void TestFrmMainOptions::okAppliesStoresAndSurvivesRestart()
{
    QFETCH(double, size);
    QFETCH(QString, storedSize);
    QFETCH(bool, bold);
    QFETCH(bool, underline);

    FontChoice choice;
    choice.font.name = QStringLiteral("DejaVu Serif");
    choice.font.size = size;
    choice.font.bold = bold;
    choice.font.italic = true;
    choice.font.underline = underline;
    choice.font.strikethrough = false;
    choice.colour = rgbValue(200, 30, 40);
    const qint32 back = rgbValue(10, 20, 90);
    const qint32 line = rgbValue(250, 0, 100);
    m_choosers.fontAnswers = {choice};
    // Answers are used in click order: cmdBackColor takes the first and cmdLineColor the second.
    // Swapping the buttons below would swap the two colours.
    m_choosers.colourAnswers = {back, line};

    std::unique_ptr<FrmMain> window = startWindow();
    auto *rtDoc = control<RichTextBox>(*window, "rtDoc");
    // Scrolled and running on purpose, so that the checks after OK can see it stop the scrolling
    // and return the text to the top.
    window->setDocumentTop(-500);
    window->RunCommand(QStringLiteral("Start"));

    QVERIFY(runOptions(*window, {"cmdFont", "cmdBackColor", "cmdLineColor", "cmdOk"}));

    QVERIFY(!window->running());
    TELLORA_COMPARE_FONT(rtDoc->Font(), choice.font); // the fraction reaches the document
    QCOMPARE(textColours(*rtDoc), QSet<QRgb> {toQColor(choice.colour).rgb()});
    // The tag carries the text colour as a decimal number, the same form the store gets.
    QCOMPARE(rtDoc->Tag(), QString::number(choice.colour));
    QCOMPARE(rtDoc->BackColor(), back);
    QCOMPARE(BackColor(control<QWidget>(*window, "picLine")), line);
    // The re-layout gave the handles the new line colour.
    QCOMPARE(BackColor(control<QWidget>(*window, "picMove")), qint32(quint32(line) + 200u));
    // The handles' colour is the line colour plus 200 as one whole number, not per channel, so a
    // carry may run into the next byte. The sum is unsigned to keep clear of signed overflow.
    QCOMPARE(BackColor(control<QWidget>(*window, "picResize")), qint32(quint32(line) + 200u));
    QCOMPARE(window->documentTop(), 0.0f);

    QCOMPARE(stored("ForeColor"), QString::number(choice.colour));
    QCOMPARE(stored("FontName"), choice.font.name);
    QCOMPARE(stored("FontBold"), bold ? QStringLiteral("True") : QStringLiteral("False"));
    QCOMPARE(stored("FontItalic"), QStringLiteral("True"));
    QCOMPARE(stored("FontSize"), storedSize);
    QCOMPARE(stored("FontStrikethrough"), QStringLiteral("False"));
    QCOMPARE(stored("FontUnderline"), underline ? QStringLiteral("True") : QStringLiteral("False"));
    QCOMPARE(stored("BackColor"), QString::number(back));
    QCOMPARE(stored("LineColor"), QString::number(line));
    // The appearance holds the rounded size while the document keeps the fraction: after choosing
    // 13.5 they are 14 and 13.5.
    QCOMPARE(window->appearance().fontSize, qint16(storedSize.toInt()));

    // A second window on the same store starts with what was stored.
    window.reset();
    std::unique_ptr<FrmMain> restarted = startWindow();
    auto *rtDoc2 = control<RichTextBox>(*restarted, "rtDoc");
    // Same font except for the size, whose fraction is lost in the store: a window closed at 13.5
    // points comes back at 14.
    BoxFont expected = choice.font;
    expected.size = storedSize.toDouble();
    TELLORA_COMPARE_FONT(rtDoc2->Font(), expected);
    QCOMPARE(rtDoc2->BackColor(), back);
    QCOMPARE(BackColor(control<QWidget>(*restarted, "picBack")), back);
    QCOMPARE(BackColor(control<QWidget>(*restarted, "picLine")), line);
    QCOMPARE(BackColor(control<QWidget>(*restarted, "picMove")), qint32(quint32(line) + 200u));
    QCOMPARE(restarted->appearance().foreColor, choice.colour);
    QCOMPARE(restarted->appearance().lineColor, line);
    QCOMPARE(rtDoc2->Tag(), QString::number(choice.colour));
    // A script opened afterwards is drawn in the stored text colour.
    const QString path = m_config->filePath(QStringLiteral("speech.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Good evening\r\nand welcome\r\n");
    file.close();
    QCOMPARE(restarted->openScript(path), QString());
    QVERIFY(rtDoc2->Text().startsWith(QStringLiteral("Good evening")));
    QCOMPARE(textColours(*rtDoc2), QSet<QRgb> {toQColor(choice.colour).rgb()});
}

void TestFrmMainOptions::oversizedFontIsShownSmallerAndKept_data()
{
    QTest::addColumn<QString>("storedSize");
    QTest::addColumn<bool>("capped");
    QTest::newRow("robustness: hand-written 32767 points") << QStringLiteral("32767") << true;
    QTest::newRow("nominal: 28 points") << QStringLiteral("28") << false;
}

void TestFrmMainOptions::oversizedFontIsShownSmallerAndKept()
{
    QFETCH(QString, storedSize);
    QFETCH(bool, capped);
    // Written before the window exists, since the window takes the size from the store when it
    // starts.
    IniSettingsStore().write(QStringLiteral("General"), QStringLiteral("FontSize"), storedSize);

    std::unique_ptr<FrmMain> window = startWindow();
    auto *rtDoc = control<RichTextBox>(*window, "rtDoc");
    // Font() reports the size asked for and DisplaySize() the one drawn. With 32767 the first
    // stays 32767 while the second is smaller; with 28 the drawn size is not reduced.
    QCOMPARE(rtDoc->Font().size, storedSize.toDouble());
    // Every line fits the prompter area, so the script can be read.
    QVERIFY2(window->lineHeight() < window->viewportHeight(),
             qPrintable(QStringLiteral("%1 >= %2").arg(window->lineHeight()).arg(window->viewportHeight())));
    QCOMPARE(rtDoc->DisplaySize() < storedSize.toDouble(), capped);

    // Options says so; closing it keeps the size the user wrote.
    bool noted = false;
    QString note;
    // Must be queued before runOptions queues its own timer: both fire in the dialog's loop in
    // that order, so the label is read before Cancel closes the dialog. Reversed, no dialog would
    // be found and the note would stay unread.
    QTimer::singleShot(0, this, [&] {
        if (auto *dialog = qobject_cast<DlgOptions *>(QApplication::activeModalWidget())) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblSizeNote"))) {
                noted = label->isVisible();
                note = label->text();
            }
        }
    });
    QVERIFY(runOptions(*window, {"cmdCancel"}));
    QCOMPARE(noted, capped);
    if (capped)
        QVERIFY2(note.contains(storedSize), qPrintable(note));
    QCOMPARE(stored("FontSize"), storedSize);
}

void TestFrmMainOptions::cancelAfterFirstStartWritesDecimal()
{
    std::unique_ptr<FrmMain> window = startWindow();
    auto *rtDoc = control<RichTextBox>(*window, "rtDoc");
    // The first start stores the text colour in hexadecimal form. Cancel later rewrites it as a
    // decimal, which is the change this case looks for.
    QCOMPARE(stored("ForeColor"), QStringLiteral("&H80000012&"));
    const BoxFont fontBefore = rtDoc->Font();
    const qint32 backBefore = rtDoc->BackColor();

    // Choices made in the dialog and then cancelled change nothing.
    FontChoice choice;
    choice.font.name = QStringLiteral("DejaVu Sans");
    choice.font.size = 40;
    choice.colour = rgbValue(1, 2, 3);
    m_choosers.fontAnswers = {choice};
    m_choosers.colourAnswers = {rgbValue(9, 9, 9), rgbValue(8, 8, 8)};
    QVERIFY(runOptions(*window, {"cmdFont", "cmdBackColor", "cmdLineColor", "cmdCancel"}));

    TELLORA_COMPARE_FONT(rtDoc->Font(), fontBefore);
    QCOMPARE(rtDoc->BackColor(), backBefore);
    QCOMPARE(BackColor(control<QWidget>(*window, "picLine")), qint32(49152));

    // The starting values, not the cancelled choices. The text colour is the same 32 bits read as
    // signed: 0x80000012 is 2147483666, and less 4294967296 that is -2147483630.
    const QList<std::pair<const char *, const char *>> expected {
        {"ForeColor", "-2147483630"}, {"FontName", "MS Sans Serif"},
        {"FontBold", "False"},        {"FontItalic", "False"},
        {"FontSize", "28"},           {"FontStrikethrough", "False"},
        {"FontUnderline", "False"},   {"BackColor", "12648447"},
        {"LineColor", "49152"},
    };
    for (const auto &[key, text] : expected)
        QCOMPARE(stored(key), QLatin1String(text));
}

void TestFrmMainOptions::okRemovesMarkingColour()
{
    std::unique_ptr<FrmMain> window = startWindow();
    auto *rtDoc = control<RichTextBox>(*window, "rtDoc");
    auto *rtMirror = control<RichTextBox>(*window, "rtMirror");
    const QRgb fore = toQColor(window->foreColor()).rgb();

    // A marker made the presenter's way: Mark, a selection in the copy, the Mark button.
    window->RunCommand(QStringLiteral("Mark"));
    // The selection covers the first four characters, "Good". It is made in the copy, yet the
    // marking colour is looked for in rtDoc.
    rtMirror->SetSelStart(0);
    rtMirror->SetSelLength(4);
    QTest::mouseClick(control<QPushButton>(*window, "cmdMark"), Qt::LeftButton);
    QCOMPARE(window->markers().Count(), 1);
    // Two colours prove the marking was drawn; without this check, the single colour expected
    // after OK could be there from the start.
    QCOMPARE(textColours(*rtDoc), (QSet<QRgb> {fore, toQColor(kMarkerColour).rgb()}));

    // OK with no font or colour chosen still redraws the whole text in the current text colour,
    // which wipes the marking.
    QVERIFY(runOptions(*window, {"cmdOk"}));

    QCOMPARE(textColours(*rtDoc), QSet<QRgb> {fore});
    QCOMPARE(window->markers().Count(), 1); // the marker itself stays listed
    QCOMPARE(stored("ForeColor"), QString::number(window->foreColor()));
}

QTEST_MAIN(TestFrmMainOptions)
#include "tst_gui_frmmain_options.moc"
