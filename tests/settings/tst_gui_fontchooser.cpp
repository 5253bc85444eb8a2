/*
 * Drives the font dialog and the real choosers behind it as a user would, and checks that whatever
 * was not touched comes back exactly as it went in. Most tests open a FontChooser on the same
 * awkward choice, work its controls by object name, accept it and compare Choice() with the
 * opening values. Colour requests go to a FakeChoosers, which supplies the answers and records the
 * colours it was opened with, so no colour dialog appears there. The last test runs DialogChoosers
 * itself and closes its modal dialogs from a timer.
 */
#include "core/colourvalue.h"
#include "fakechoosers.h"
#include "settings/dialogchoosers.h"
#include "settings/fontchooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace tellora;
using tellora::test::FakeChoosers;

// Lets a BoxFont travel through QVariant, which the "expected" column and QFETCH below depend on.
Q_DECLARE_METATYPE(tellora::BoxFont)

namespace {
// A face this system lacks, a fraction two decimals hold and a system colour: all three
// must come back unchanged when the user does not touch them.
FontChoice awkwardChoice()
{
    // The values are picked to be easy to lose: a list of installed families has no entry for the
    // name, and a size control with whole steps would turn 8.25 into 8.
    FontChoice choice;
    choice.font.name = QStringLiteral("MS Sans Serif");
    choice.font.size = 8.25;
    choice.font.bold = true;
    choice.font.underline = true;
    choice.colour = systemColour(18);
    return choice;
}

// Callers use the result without a null check, because qFatal ends the whole run when nothing
// matches. A control with the right name but of another class than T counts as missing too.
template<typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("control %s missing", name);
    return found;
}
} // namespace

class TestFontChooser : public QObject {
    Q_OBJECT

private slots:
    void untouchedOk_returnsTheOpeningValues();
    void familiesListedOnceAndHonestly();
    void oneChange_keepsTheOtherValues_data();
    void oneChange_keepsTheOtherValues();
    void colourButton_data();
    void colourButton();
    void dialogChoosers_cancelAndAccept_data();
    void dialogChoosers_cancelAndAccept();
};

void TestFontChooser::untouchedOk_returnsTheOpeningValues()
{
    // Declared before the chooser that is given it, so it is destroyed after it. The other tests
    // keep the same order.
    FakeChoosers colours;
    FontChooser chooser(awkwardChoice(), colours);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // Goes through the real button, so the link from Ok to accepting the dialog is tested as well;
    // the later tests call accept() directly.
    child<QDialogButtonBox>(chooser, "buttonBox")->button(QDialogButtonBox::Ok)->click();

    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    TELLORA_COMPARE_FONT(chooser.Choice().font, awkwardChoice().font);
    QCOMPARE(chooser.Choice().colour, awkwardChoice().colour);
    // Not installed here, and said so, with the family that shows in its place.
    auto *name = child<QComboBox>(chooser, "cboFontName");
    // The suffix belongs to the shown text only. The item's data holds the bare name, and that is
    // the name the returned font must carry.
    QCOMPARE(name->currentText(), QStringLiteral("MS Sans Serif (not installed)"));
    QCOMPARE(name->currentData().toString(), QStringLiteral("MS Sans Serif"));
    const QString used = child<QLabel>(chooser, "lblFontUsed")->text();
    // QFontInfo reports the family that really gets used for a requested font, so the expected
    // name follows the machine the test runs on.
    QVERIFY2(used.contains(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family()), qPrintable(used));
    QCOMPARE(child<QDoubleSpinBox>(chooser, "spnFontSize")->value(), 8.25);
}

void TestFontChooser::familiesListedOnceAndHonestly()
{
    FakeChoosers colours;
    FontChoice installed = awkwardChoice();
    installed.font.name = QStringLiteral("DejaVu Sans"); // a set-up package
    FontChooser chooser(installed, colours);
    auto *name = child<QComboBox>(chooser, "cboFontName");
    QVERIFY(!name->accessibleName().isEmpty());
    QStringList listed;
    for (int i = 0; i < name->count(); ++i)
        listed << name->itemText(i).toLower();
    // A set drops repeats, so equal sizes mean no family is listed twice. The texts were lowered
    // first: "Arial" and "arial" would give a set of 1 against a list of 2 and fail.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    // Qt writes a family offered by several foundries as "Name [Foundry]", hence the search for a
    // blank and a bracket.
    for (const QString &item : std::as_const(listed))
        QVERIFY2(!item.contains(QLatin1String(" [")), qPrintable(item)); // no foundry copies
    // An installed family is just itself: no "not installed" entry, no note.
    QCOMPARE(name->currentText(), QStringLiteral("DejaVu Sans"));
    // Spelled in lower case because the collected texts are.
    QVERIFY(!listed.contains(QStringLiteral("ms sans serif (not installed)")));
    QVERIFY(child<QLabel>(chooser, "lblFontUsed")->text().isEmpty());
}

// Each row names one control and gives the whole font expected after changing only that control.
// Comparing the whole font is what exposes a change that spills over into another field.
void TestFontChooser::oneChange_keepsTheOtherValues_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<BoxFont>("expected");

    // Any installed family other than the one standing in for the missing face.
    const QString standIn = QFontInfo(QFont(awkwardChoice().font.name)).family();
    QString family;
    for (const QString &candidate : QFontDatabase::families())
        if (candidate != standIn && family.isEmpty())
            family = candidate;
    // Every expected font starts as a copy of the opening one and differs in one field. Bold and
    // underline are on at the start, so their rows switch them off; italic and strikethrough are
    // switched on.
    BoxFont f = awkwardChoice().font;
    BoxFont size = f;
    size.size = 20.5;
    BoxFont name = f;
    name.name = family;
    BoxFont italic = f;
    italic.italic = true;
    BoxFont bold = f;
    bold.bold = false;
    BoxFont strike = f;
    strike.strikethrough = true;
    BoxFont under = f;
    under.underline = false;

    // The first column must be the exact object name of the control, since the test both looks it
    // up and chooses the kind of action by it.
    QTest::newRow("nominal: fractional size only") << "spnFontSize" << size;
    QTest::newRow("nominal: family only") << "cboFontName" << name;
    QTest::newRow("nominal: italic on") << "chkItalic" << italic;
    QTest::newRow("nominal: bold off") << "chkBold" << bold;
    QTest::newRow("nominal: strikethrough on") << "chkStrikethrough" << strike;
    QTest::newRow("nominal: underline off") << "chkUnderline" << under;
}

void TestFontChooser::oneChange_keepsTheOtherValues()
{
    QFETCH(QString, control);
    QFETCH(BoxFont, expected);
    QVERIFY2(!expected.name.isEmpty(), "the system has no font families");

    FakeChoosers colours;
    FontChooser chooser(awkwardChoice(), colours);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // Any name other than the size and family controls is taken to be a check box, and click()
    // flips its present state. The family is found by item data, not by shown text; findData gives
    // -1 for a name that is not listed, which would leave the box with no selection and fail the
    // comparison.
    if (control == QLatin1String("spnFontSize"))
        child<QDoubleSpinBox>(chooser, "spnFontSize")->setValue(expected.size);
    else if (control == QLatin1String("cboFontName"))
        child<QComboBox>(chooser, "cboFontName")
            ->setCurrentIndex(child<QComboBox>(chooser, "cboFontName")->findData(expected.name));
    else
        child<QCheckBox>(chooser, control.toLatin1().constData())->click();
    chooser.accept();

    TELLORA_COMPARE_FONT(chooser.Choice().font, expected);
    QCOMPARE(chooser.Choice().colour, awkwardChoice().colour);
    // Changing the font must not ask for a colour on the way.
    QVERIFY(colours.colourOpenedWith.isEmpty());
}

void TestFontChooser::colourButton_data()
{
    QTest::addColumn<std::optional<qint32>>("answer");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("nominal: colour chosen")
        << std::optional<qint32>(rgbValue(200, 10, 40)) << rgbValue(200, 10, 40);
    // An empty optional is how a chooser reports a cancel, and the colour the dialog opened with
    // must then survive.
    QTest::newRow("robustness: colour chooser cancelled")
        << std::optional<qint32>() << awkwardChoice().colour;
}

void TestFontChooser::colourButton()
{
    QFETCH(std::optional<qint32>, answer);
    QFETCH(qint32, expected);

    FakeChoosers colours;
    // The answer has to be waiting before the click, since the click asks for a colour straight
    // away.
    colours.colourAnswers.push_back(answer);
    FontChooser chooser(awkwardChoice(), colours);
    child<QPushButton>(chooser, "cmdColor")->click();
    chooser.accept();

    // Comparing the whole list checks two things: the chooser was opened exactly once, and it
    // started from the current colour.
    QCOMPARE(colours.colourOpenedWith, QList<qint32> {awkwardChoice().colour});
    QCOMPARE(chooser.Choice().colour, expected);
    TELLORA_COMPARE_FONT(chooser.Choice().font, awkwardChoice().font);
}

// The choosers a person answers, closed by the test as soon as they are up.
void TestFontChooser::dialogChoosers_cancelAndAccept_data()
{
    QTest::addColumn<bool>("font");
    QTest::addColumn<bool>("accept");
    QTest::newRow("nominal: font chooser accepted") << true << true;
    QTest::newRow("nominal: font chooser cancelled") << true << false;
    QTest::newRow("nominal: colour chooser accepted") << false << true;
    QTest::newRow("nominal: colour chooser cancelled") << false << false;
}

void TestFontChooser::dialogChoosers_cancelAndAccept()
{
    QFETCH(bool, font);
    QFETCH(bool, accept);

    // Set only when the timer found a dialog and closed it, so a chooser that returned without
    // showing one cannot pass.
    bool closed = false;
    QTimer::singleShot(0, this, [&] {
        // The timer is started before the blocking call below and fires inside the dialog's own
        // event loop. The captured locals are still alive then, because this function is waiting
        // in that call.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        closed = true;
        accept ? dialog->accept() : dialog->reject();
    });

    DialogChoosers choosers;
    const qint32 colour = rgbValue(12, 34, 56);
    if (font) {
        const std::optional<FontChoice> result = choosers.chooseFont(awkwardChoice(), nullptr);
        QVERIFY(closed);
        // A failed comparison leaves the function, so the result is read below only when it holds
        // a value.
        QCOMPARE(result.has_value(), accept);
        if (accept)
            TELLORA_COMPARE_FONT(result->font, awkwardChoice().font);
    } else {
        const std::optional<qint32> result = choosers.chooseColour(colour, nullptr);
        QVERIFY(closed);
        QCOMPARE(result.has_value(), accept);
        // Accepting without touching anything must give back the colour passed in.
        if (accept)
            QCOMPARE(*result, colour);
    }
}

// Creates the QApplication that widgets need. The moc file is included after it because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestFontChooser)
#include "tst_gui_fontchooser.moc"
