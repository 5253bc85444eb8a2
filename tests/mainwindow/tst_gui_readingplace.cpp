#include "commands/virtualkeys.h"
#include "core/documentmeasure.h"
#include "layout/scriptlayout.h"
#include "mainwindow/frmmain.h"
#include "platform/control.h"
#include "platform/heightfinder.h"
#include "platform/richtextbox.h"
#include "windowtesting.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <cmath>
#include <memory>

using namespace tellora;
using namespace tellora::test;

namespace {

// Long lines that wrap differently at every width, each one different.
QString wrappingScript(int paragraphs = 300)
{
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i)
        lines << QStringLiteral("Paragraph %1 says something the presenter reads aloud, long enough that "
                                "it wraps onto more lines when the window is narrow")
                     .arg(i + 1);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// The reader's place survives a re-wrap: the character at the reading line before a
// change of width (resize, full screen, font) is on the reading line's line afterwards.
class TestReadingPlace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_window.reset(); }

    void keptAcrossWidths_data();
    void keptAcrossWidths();
    void fullScreenKeepsPlace();
    void startAndEndStayInRange();
    void keptWhileLongScriptLaidOut();
    void endWaitsForTheWholeLayout();

private:
    RichTextBox *doc() { return requireControl<RichTextBox>(*m_window, "rtDoc"); }
    // The character at the reading line is on the same wrapped line as `character`.
    bool onReadingLine(qint32 character)
    {
        return doc()->GetLineFromChar(m_window->readingPlace().character)
            == doc()->GetLineFromChar(character);
    }

    QTemporaryDir m_config;
    ManualClock m_clock;
    std::unique_ptr<FrmMain> m_window;
};

void TestReadingPlace::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestReadingPlace::init()
{
    m_window = std::make_unique<FrmMain>(&m_clock);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    doc()->SetText(wrappingScript());
    m_window->ArrangeControls();
}

void TestReadingPlace::keptAcrossWidths_data()
{
    QTest::addColumn<int>("width"); // pixels
    QTest::addColumn<float>("top"); // twips, before
    QTest::newRow("narrower") << 350 << -30000.0f;
    QTest::newRow("wider") << 780 << -30000.0f;
    QTest::newRow("much narrower, deep in") << 300 << -90000.0f;
}

void TestReadingPlace::keptAcrossWidths()
{
    QFETCH(int, width);
    QFETCH(float, top);
    m_window->setDocumentTop(top);
    const ReadingPlace before = m_window->readingPlace();
    QVERIFY(before.character > 0);
    const int linesBefore = doc()->GetLineFromChar(doc()->TextLength());

    m_window->resize(width, m_window->height());
    m_window->ArrangeControls();

    QVERIFY(doc()->GetLineFromChar(doc()->TextLength()) != linesBefore); // it did re-wrap
    QVERIFY2(onReadingLine(before.character),
             qPrintable(QString::number(m_window->readingPlace().character)));
    // The readouts follow the kept place, not the old pixel offset.
    QVERIFY(m_window->documentTop() != top);
}

void TestReadingPlace::fullScreenKeepsPlace()
{
    m_window->setDocumentTop(-40000);
    const qint32 character = m_window->readingPlace().character;
    m_window->ToggleFullScreen(true);
    QVERIFY(onReadingLine(character));
    m_window->ToggleFullScreen(false);
    QVERIFY(onReadingLine(character));
}

void TestReadingPlace::startAndEndStayInRange()
{
    m_window->setDocumentTop(0);
    m_window->resize(350, m_window->height());
    m_window->ArrangeControls();
    QCOMPARE(m_window->documentTop(), 0.0f); // the start does not move above the top

    const float range = m_window->documentHeight() - m_window->viewportHeight();
    m_window->setDocumentTop(-range);
    m_window->resize(780, m_window->height());
    m_window->ArrangeControls();
    QVERIFY(m_window->documentTop() <= 0);
    QVERIFY(m_window->documentTop() >= -(m_window->documentHeight() - m_window->viewportHeight()) - 1);
}

// A long script re-wraps in the background: the frame at once shows the place, the busy
// pointer stays over the prompter area until the layout is complete, and the switch to
// the exact layout leaves the same character at the reading line with an exact height.
void TestReadingPlace::keptWhileLongScriptLaidOut()
{
    doc()->SetText(wrappingScript(1500));
    QVERIFY(doc()->TextLength() > ScriptLayout::kBackgroundFrom);
    auto *layout = qobject_cast<ScriptLayout *>(doc()->document()->documentLayout());
    QVERIFY(layout);
    m_window->ArrangeControls();
    layout->finish();
    m_window->setDocumentTop(-300000);
    const ReadingPlace before = m_window->readingPlace();
    auto *picBack = requireControl<QWidget>(*m_window, "picBack");

    ReadingPlace atSwitch;
    ReadingPlace afterSwitch;
    bool busyAtSwitch = false;
    int switches = 0;
    connect(layout, &ScriptLayout::completing, this, [&] {
        atSwitch = m_window->readingPlace();
        busyAtSwitch = picBack->cursor().shape() == Qt::BusyCursor;
    });
    connect(layout, &ScriptLayout::completed, this, [&] {
        afterSwitch = m_window->readingPlace();
        ++switches;
    });
    m_window->resize(350, m_window->height());
    m_window->ArrangeControls();
    QVERIFY(!layout->complete());
    QCOMPARE(picBack->cursor().shape(), Qt::BusyCursor);
    // Shown at once (line numbers as far as laid out: the exact ones would wait).
    const int reading = doc()->documentPosition(m_window->readingPlace().character);
    QCOMPARE(layout->lineForPositionSoFar(reading),
             layout->lineForPositionSoFar(doc()->documentPosition(before.character)));
    QVERIFY(!layout->complete());

    QTRY_COMPARE(switches, 1);
    QVERIFY(busyAtSwitch);
    QCOMPARE(afterSwitch.character, atSwitch.character);
    QVERIFY(qAbs(afterSwitch.intoLine - atSwitch.intoLine) <= 1.0f);
    QVERIFY(picBack->cursor().shape() != Qt::BusyCursor);
    QVERIFY(onReadingLine(before.character));
    // The height the whole layout gives.
    const float lineHeight = Height(requireControl<QLabel>(*m_window, "lblHeightFinder"));
    QCOMPARE(m_window->documentHeight(),
             documentHeightFor(lineHeight, doc()->GetLineFromChar(doc()->TextLength()),
                               m_window->viewportHeight()));
}

// End goes by the script's height, which only the whole layout knows: pressed while a
// long script is still being laid out, it waits for that and goes to the true end.
void TestReadingPlace::endWaitsForTheWholeLayout()
{
    doc()->SetText(wrappingScript(1500));
    auto *layout = qobject_cast<ScriptLayout *>(doc()->document()->documentLayout());
    QVERIFY(layout);
    m_window->ArrangeControls();
    layout->finish();
    m_window->setDocumentTop(-100000);
    m_window->resize(420, m_window->height());
    m_window->ArrangeControls();
    QVERIFY(!layout->complete());

    m_window->HandleKey(vk::kEnd, 0);
    QVERIFY(layout->complete());
    const float lineHeight = Height(requireControl<QLabel>(*m_window, "lblHeightFinder"));
    const float height = documentHeightFor(lineHeight, doc()->GetLineFromChar(doc()->TextLength()),
                                           m_window->viewportHeight());
    QCOMPARE(m_window->documentHeight(), height);
    QCOMPARE(m_window->documentTop(), -std::round(height - m_window->viewportHeight()));
}

QTEST_MAIN(TestReadingPlace)
#include "tst_gui_readingplace.moc"
