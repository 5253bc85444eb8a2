/*
 * Checks that script text stays readable whatever colours are stored, without the stored choice
 * being altered. One test writes a pair of colours to a temporary settings folder, opens the main
 * window on them and looks at the colours of single characters, then runs Options and captures the
 * session to see that the substitute does not leak into either. The other sets colours on a
 * PreviewBox directly and follows its note and its palette. The settings must be written before
 * the window is made, since it starts from them.
 */
#include "../mainwindow/windowtesting.h"
#include "../platform/boxtesting.h"
#include "core/colourvalue.h"
#include "mainwindow/frmmain.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "session/scriptcontent.h"
#include "session/sessiondata.h"
#include "settings/dlgoptions.h"
#include "settings/inisettingsstore.h"
#include "settings/previewbox.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tellora;
using namespace tellora::test;

// Colours that would make the script unreadable are shown as black or white instead; the
// user's choice stays stored, and the Options preview says what is going on.
class TestReadableScript : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Deleting the folder object removes the folder from disk, so no colours reach the next row.
    void cleanup() { m_config.reset(); }

    void unreadableColoursAreReplaced_data();
    void unreadableColoursAreReplaced();
    void optionsPreviewSaysSo();

private:
    void store(const QString &fore, const QString &back);
    std::unique_ptr<QTemporaryDir> m_config;
    // The window is given the address of this clock; as a member it outlives the window, which is
    // local to the test.
    ManualClock m_clock;
};

void TestReadableScript::init()
{
    // Runs before every data row. The folder has to exist before its path goes into the
    // environment, and both come before the first settings store of the test.
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
}

void TestReadableScript::store(const QString &fore, const QString &back)
{
    IniSettingsStore settings;
    settings.write(QStringLiteral("General"), QStringLiteral("ForeColor"), fore);
    settings.write(QStringLiteral("General"), QStringLiteral("BackColor"), back);
}

void TestReadableScript::unreadableColoursAreReplaced_data()
{
    QTest::addColumn<QString>("fore");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QColor>("shown");
    // Colours keep red in the lowest byte: &HC0FFFF is red 255, green 255, blue 192, a pale
    // yellow. By the same rule 0x00FFFF is yellow and 0x800000 is dark blue in the last row.
    QTest::newRow("nominal: readable colours stay") << "&H0"
                                                    << "&HC0FFFF" << QColor(Qt::black);
    // QString::number writes decimal text, here 14540253, so the rows cover both the hex and the
    // decimal form of a stored colour.
    QTest::newRow("robustness: light grey on pale yellow: black")
        << QString::number(0xDDDDDD) << "&HC0FFFF" << QColor(Qt::black);
    QTest::newRow("robustness: black on black: white") << "0"
                                                       << "0" << QColor(Qt::white);
    QTest::newRow("nominal: yellow on dark blue stays")
        << QString::number(0x00FFFF) << QString::number(0x800000) << QColor(255, 255, 0);
}

void TestReadableScript::unreadableColoursAreReplaced()
{
    QFETCH(QString, fore);
    QFETCH(QString, back);
    QFETCH(QColor, shown);
    store(fore, back);
    FrmMain window(&m_clock);
    window.show();
    auto *doc = requireControl<RichTextBox>(window, "rtDoc");
    // Taken before anything is edited: this is the chosen colour as text, against which the later
    // checks are made.
    const QString tag = doc->Tag();
    doc->SetText(QStringLiteral("Read this aloud, then this marked part"));
    doc->SetSelStart(0);
    doc->SetSelLength(doc->TextLength());
    doc->SetSelColor(tag.toInt()); // as Done and loading give the script its colour
    // "marked" starts at position 27 and is 6 characters long. Position 29 below is therefore
    // inside the mark, while position 2 lies in "Read", in plain script text.
    doc->SetSelStart(27);
    doc->SetSelLength(6);
    doc->SetSelColor(kMarkerColour);
    doc->SetSelLength(0);
    // Waits instead of comparing at once, as the replacement may only happen when events are
    // processed.
    QTRY_COMPARE(colourAt(*doc, 2), shown);
    QCOMPARE(colourAt(*doc, 29), toQColor(kMarkerColour)); // a mark keeps its own colour
    QCOMPARE(doc->Tag(), tag); // the choice itself is kept...

    // ...and stored as chosen (Options saves even when cancelled).
    QTimer::singleShot(0, &window, [&window] {
        // Runs while the Options dialog is open, so the timer has to be started before the command
        // that opens it.
        if (auto *options = window.findChild<DlgOptions *>())
            options->reject();
    });
    window.RunCommand(QStringLiteral("Options"));
    // A fresh store reads the file again, so this sees what was saved and not what the window
    // remembers.
    QCOMPARE(IniSettingsStore().read(QStringLiteral("General"), QStringLiteral("ForeColor")), tag);
    QTRY_COMPARE(colourAt(*doc, 2), shown); // Options' recolouring is checked again

    // The kept session does not mistake the substitute for a colour of the script's.
    SessionData session;
    captureScript(*doc, session);
    // Only the mark counts as a colour of its own. A second entry would mean that the script's
    // ordinary text, perhaps in its substitute black or white, had been recorded too.
    QCOMPARE(session.colours.size(), 1);
    QCOMPARE(session.colours.first().colour, kMarkerColour);
}

void TestReadableScript::optionsPreviewSaysSo()
{
    PreviewBox preview;
    preview.resize(300, 130);
    // A child of a hidden widget never counts as visible, so the preview must be shown for the
    // isVisible() checks to mean anything.
    preview.show();
    preview.SetBackColor(rgbValue(255, 255, 192));
    preview.SetForeColor(rgbValue(0xDD, 0xDD, 0xDD));
    auto *note = preview.findChild<QLabel *>(QStringLiteral("lblContrastNote"));
    QVERIFY(note);
    QVERIFY(preview.showsSubstitute());
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("black")));
    QCOMPARE(preview.palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(preview.ForeColor(), rgbValue(0xDD, 0xDD, 0xDD)); // the pending choice is unchanged
    // The note must fit inside the small preview and not be cut off at 300 by 130.
    QVERIFY(preview.rect().contains(note->geometry()));

    // Dark blue on the same pale yellow is readable, so the substitute and its note must both go
    // away again, not just stay off from the start.
    preview.SetForeColor(rgbValue(0, 0, 128));
    QVERIFY(!preview.showsSubstitute());
    QVERIFY(!note->isVisible());
    QCOMPARE(preview.palette().color(QPalette::Text), QColor(0, 0, 128));
}

QTEST_MAIN(TestReadableScript)
#include "tst_gui_readablescript.moc"
