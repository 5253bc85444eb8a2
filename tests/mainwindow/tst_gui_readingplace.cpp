#include "commands/virtualkeys.h"
#include "core/documentmeasure.h"
#include "core/rounding.h"
#include "layout/scriptlayout.h"
#include "mainwindow/frmmain.h"
#include "markers/cmarkers.h"
#include "platform/control.h"
#include "platform/heightfinder.h"
#include "platform/richtextbox.h"
#include "windowtesting.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>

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
    void movesWhileLongScriptLaidOut_data();
    void movesWhileLongScriptLaidOut();
    void jumpToMarkerWhileLongScriptLaidOut();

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
    auto *layout = ScriptLayout::of(*doc()->document());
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

void TestReadingPlace::movesWhileLongScriptLaidOut_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<bool>("fromEnd"); // the reader at the end of the scroll range first
    QTest::addColumn<bool>("waits"); // for the whole layout
    QTest::addColumn<float>("by"); // twips the top moves while the layout is still made
    const QStringList pagesOn(12, QStringLiteral("PageDown"));
    const QStringList pagesBack(12, QStringLiteral("PageUp"));
    QTest::newRow("nominal: down arrow") << QStringList {"Down"} << false << false << -605.0f;
    QTest::newRow("nominal: up arrow") << QStringList {"Up"} << false << false << 605.0f;
    QTest::newRow("nominal: wheel toward the reader") << QStringList {"WheelOn"} << false << false << -605.0f;
    QTest::newRow("nominal: wheel away") << QStringList {"WheelBack"} << false << false << 605.0f;
    QTest::newRow("nominal: page down") << QStringList {"PageDown"} << false << false << -3005.0f;
    QTest::newRow("nominal: page up") << QStringList {"PageUp"} << false << false << 3005.0f;
    QTest::newRow("nominal: several moves")
        << QStringList {"PageDown", "Down", "Down", "WheelOn", "PageUp"} << false << false << -1815.0f;
    QTest::newRow("nominal: Home, the start is laid out at once")
        << QStringList {"Home"} << false << false << 0.0f;
    QTest::newRow("nominal: End goes to the true end") << QStringList {"End"} << false << true << 0.0f;
    QTest::newRow("edge: page downs past what is laid out") << pagesOn << false << true << 0.0f;
    QTest::newRow("edge: page ups past what is laid out") << pagesBack << false << true << 0.0f;
    QTest::newRow("edge: down arrow at the end of the range") << QStringList {"Down"} << true << true << 0.0f;
}

// A long script re-wrapping in the background: a small move among the paragraphs already
// laid out goes at once, by its own distance, and the place it reaches is kept when the
// exact layout lands; a move to the end or onto paragraphs still estimated waits for the
// whole layout. Either way it ends where the same moves end on the exact layout.
void TestReadingPlace::movesWhileLongScriptLaidOut()
{
    QFETCH(QStringList, moves);
    QFETCH(bool, fromEnd);
    QFETCH(bool, waits);
    QFETCH(float, by);
    doc()->SetText(wrappingScript(1500));
    auto *layout = ScriptLayout::of(*doc()->document());
    QVERIFY(layout);
    m_window->ArrangeControls();
    layout->finish();
    const auto endOfRange
        = [&] { return -std::round(m_window->documentHeight() - m_window->viewportHeight()); };
    m_window->setDocumentTop(fromEnd ? endOfRange() : -300000.0f);
    m_window->resize(420, m_window->height());
    m_window->ArrangeControls();
    QVERIFY(!layout->complete());
    if (fromEnd)
        m_window->setDocumentTop(endOfRange()); // the estimated range
    // The rows that leave what is laid out go farther than the first layout reaches.
    QVERIFY(12 * 3005 > 3 * m_window->viewportHeight());
    const ReadingPlace start = m_window->readingPlace();
    const float top = m_window->documentTop();

    const auto moveAll = [&] {
        auto *picBack = requireControl<QWidget>(*m_window, "picBack");
        for (const QString &move : moves) {
            if (move.startsWith(QLatin1String("Wheel"))) {
                const QPoint centre = picBack->rect().center();
                QWheelEvent wheel(centre, picBack->mapToGlobal(centre), QPoint(),
                                  QPoint(0, move == QLatin1String("WheelOn") ? -120 : 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(picBack, &wheel);
                continue;
            }
            static const QHash<QString, int> keys {{"Down", vk::kDown},     {"Up", vk::kUp},
                                                   {"PageDown", vk::kNext}, {"PageUp", vk::kPrior},
                                                   {"Home", vk::kHome},     {"End", vk::kEnd}};
            m_window->HandleKey(qint16(keys.value(move)), 0);
        }
    };
    moveAll();
    QCOMPARE(layout->complete(), waits);
    if (moves == QStringList {"Home"})
        QVERIFY(qAbs(m_window->documentTop()) <= 0.5f); // the step from a top between whole twips rounds
    else if (!waits)
        QCOMPARE(m_window->documentTop(), top + by);
    const ReadingPlace moved = m_window->readingPlace();
    QTRY_VERIFY(layout->complete());
    QCOMPARE(m_window->readingPlace().character, moved.character);
    QVERIFY(qAbs(m_window->readingPlace().intoLine - moved.intoLine) <= 1.0f);
    const float lineHeight = Height(requireControl<QLabel>(*m_window, "lblHeightFinder"));
    const float height = documentHeightFor(lineHeight, doc()->GetLineFromChar(doc()->TextLength()),
                                           m_window->viewportHeight());
    QCOMPARE(m_window->documentHeight(), height);
    if (moves == QStringList {"End"} || fromEnd)
        QCOMPARE(m_window->documentTop(), endOfRange());

    // The same moves from the same place, the layout exact from the start.
    m_window->showReadingPlace(start);
    moveAll();
    QCOMPARE(m_window->readingPlace().character, moved.character);
}

// Jump To while a long script is laid out in the background: the marker's line is the
// exact layout's, waited for once the marker is chosen (the chooser itself needs none).
void TestReadingPlace::jumpToMarkerWhileLongScriptLaidOut()
{
    doc()->SetText(wrappingScript(1500));
    ScriptLayout *layout = ScriptLayout::of(*doc()->document());
    QVERIFY(layout);
    m_window->ArrangeControls();
    layout->finish();
    m_window->setDocumentTop(-100000);
    m_window->resize(420, m_window->height());
    m_window->ArrangeControls();
    QVERIFY(!layout->complete());
    auto marker = std::make_shared<CMarker>();
    marker->lStartFrom = doc()->TextLength() * 9 / 10; // among the paragraphs still estimated
    marker->lLength = 5;
    m_window->markers().Add(marker);

    m_window->dispatcher().JumpToMarkerAt(1);
    QVERIFY(layout->complete());
    const double lineTop
        = roundHalfEven(double(m_window->lineHeight()) * double(doc()->GetLineFromChar(marker->lStartFrom)));
    QCOMPARE(m_window->documentTop(), -float(lineTop));
}

QTEST_MAIN(TestReadingPlace)
#include "tst_gui_readingplace.moc"
