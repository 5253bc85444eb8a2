#include "../files/filetesting.h"
#include "../mainwindow/windowtesting.h"
#include "../platform/boxtesting.h"
#include "../settings/fakechoosers.h"
#include "core/colourvalue.h"
#include "mainwindow/frmmain.h"
#include "markers/cmarkers.h"
#include "markers/markercolourpanel.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "settings/inisettingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tellora;
using namespace tellora::test;

namespace {
// Marks `length` characters of the script from `start` the usual way: Mark, a selection in
// the copy, the Mark button.
void markStretch(FrmMain &window, qint32 start, qint32 length)
{
    window.RunCommand(QStringLiteral("Mark"));
    auto *mirror = requireControl<RichTextBox>(window, "rtMirror");
    mirror->SetSelStart(start);
    mirror->SetSelLength(length);
    requireControl<QPushButton>(window, "cmdMark")->click();
}
} // namespace

// The marker colour: chosen in the Display panel, given to existing marks and new ones,
// kept in [Markers] for the next start.
class TestMarkerColour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void choiceRecoloursAndIsKept();
    void cancelledChooserChangesNothing();
    void failedWriteIsTold();

private:
    QTemporaryDir m_config;
    ManualClock m_clock;
};

void TestMarkerColour::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestMarkerColour::choiceRecoloursAndIsKept()
{
    const qint32 orange = rgbValue(255, 160, 0);
    {
        FrmMain window(&m_clock);
        window.show();
        auto *doc = requireControl<RichTextBox>(window, "rtDoc");
        doc->SetText(QStringLiteral("One marked word here and another there"));
        markStretch(window, 4, 6); // in the default blue
        QCOMPARE(colourAt(*doc, 5), toQColor(kMarkerColour));

        auto *panel = requireControl<MarkerColourPanel>(window, "pnlMarkerColour");
        QVERIFY(!requireControl<QPushButton>(window, "cmdMarkerColour")->accessibleName().isEmpty());
        // Blue on a black background is hard to read, and the panel says so.
        doc->SetBackColor(0);
        panel->refresh();
        QVERIFY(requireControl<QLabel>(window, "lblMarkerContrast")
                    ->text()
                    .contains(QStringLiteral("hard to read")));
        FakeChoosers choosers;
        choosers.colourAnswers.push_back(orange);
        panel->setChoosers(&choosers);
        requireControl<QPushButton>(window, "cmdMarkerColour")->click();
        QCOMPARE(choosers.colourOpenedWith, QList<qint32> {kMarkerColour});
        QCOMPARE(colourAt(*doc, 5), toQColor(orange)); // the existing mark
        QVERIFY(colourAt(*doc, 1) != toQColor(orange)); // unmarked text untouched
        QVERIFY(
            !requireControl<QLabel>(window, "lblMarkerContrast")->text().contains(QStringLiteral("hard")));

        markStretch(window, 24, 7);
        QCOMPARE(colourAt(*doc, 25), toQColor(orange)); // a new mark
        window.close();
    }
    const IniSettingsStore store;
    QCOMPARE(store.read(QStringLiteral("Markers"), QStringLiteral("Colour")), QString::number(orange));
    QCOMPARE(store.read(QStringLiteral("General"), QStringLiteral("Colour")), QString());
    FrmMain again(&m_clock);
    QCOMPARE(MarkerColourPanel::storedColour(store), orange);
}

void TestMarkerColour::cancelledChooserChangesNothing()
{
    FrmMain window(&m_clock);
    auto *panel = requireControl<MarkerColourPanel>(window, "pnlMarkerColour");
    FakeChoosers choosers; // no answer: cancelled
    panel->setChoosers(&choosers);
    const QString before = IniSettingsStore().read(QStringLiteral("Markers"), QStringLiteral("Colour"));
    panel->cmdMarkerColour_Click();
    QCOMPARE(choosers.colourOpenedWith.size(), 1);
    QCOMPARE(IniSettingsStore().read(QStringLiteral("Markers"), QStringLiteral("Colour")), before);
}

// The settings cannot be stored any more (a file stands where their folder was): the
// colour still applies, and the user is told, as a failed Options save is, each time.
void TestMarkerColour::failedWriteIsTold()
{
    const QString folder = m_config.filePath(QStringLiteral("Tellora"));
    FrmMain window(&m_clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *doc = requireControl<RichTextBox>(window, "rtDoc");
    doc->SetText(QStringLiteral("One marked word"));
    markStretch(window, 4, 6);
    QVERIFY(blockFolder(folder, true));
    auto *panel = requireControl<MarkerColourPanel>(window, "pnlMarkerColour");
    FakeChoosers choosers;
    const qint32 orange = rgbValue(255, 160, 0), green = rgbValue(0, 160, 0);
    choosers.colourAnswers = {orange, green};
    panel->setChoosers(&choosers);

    QStringList told;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told << box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        }
    });
    answer.start(10);
    panel->cmdMarkerColour_Click();
    panel->cmdMarkerColour_Click();
    answer.stop();
    QVERIFY(blockFolder(folder, false));

    QCOMPARE(told.size(), 2);
    for (const QString &message : std::as_const(told)) {
        QVERIFY2(message.startsWith(QStringLiteral("Settings|")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("could not be saved")), qPrintable(message));
    }
    QCOMPARE(colourAt(*doc, 5), toQColor(green)); // applied all the same
}

QTEST_MAIN(TestMarkerColour)
#include "tst_gui_markercolour.moc"
