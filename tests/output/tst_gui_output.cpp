#include "../mainwindow/windowtesting.h"
#include "commands/commandtable.h"
#include "display/frameclock.h"
#include "display/scriptrenderer.h"
#include "display/scriptsurface.h"
#include "mainwindow/frmmain.h"
#include "output/frmoutput.h"
#include "output/outputcontroller.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <functional>
#include <optional>

using namespace tellora;
using tellora::test::ManualClock;
using tellora::test::requireControl;

// Qt's offscreen platform with screens described in a configuration: "desk" carries the
// main window, "glass" is the monitor under the camera. The configuration can be changed
// while the program runs, which adds and removes screens as a cable would.
namespace {

QJsonObject screenJson(const char *name, int x, int width, int height, double dpr = 1)
{
    return QJsonObject {{"name", QLatin1String(name)},
                        {"x", x},
                        {"y", 0},
                        {"width", width},
                        {"height", height},
                        {"logicalDpi", 96},
                        {"logicalBaseDpi", 96},
                        {"dpr", dpr}};
}

QJsonObject configuration(const QJsonArray &screens)
{
    return QJsonObject {
        {"synchronousWindowSystemEvents", true}, {"windowFrameMargins", false}, {"screens", screens}};
}

const QJsonArray kDeskAndGlass {screenJson("desk", 0, 1280, 800), screenJson("glass", 1280, 1920, 1080)};

void setScreens(const QJsonArray &screens)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    auto set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY(set != nullptr);
    set(configuration(screens), native);
}

QString longScript(int lines)
{
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Line %1 of the script, long enough that a narrow column wraps it in two.")
                    .arg(i);
    return text.join(QStringLiteral("\r\n"));
}

// The text of the laid-out line of `document` at `y` (document units).
QString lineTextAt(const QTextDocument &document, double y)
{
    const int position = document.documentLayout()->hitTest(QPointF(1, y), Qt::FuzzyHit);
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid() || !block.layout())
        return {};
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return block.text().mid(line.textStart(), line.textLength());
}

// Pixels of two images of one size that differ clearly (by more than anti-aliasing does).
int clearlyDifferentPixels(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int d = std::max({std::abs(qRed(p[column]) - qRed(q[column])),
                                    std::abs(qGreen(p[column]) - qGreen(q[column])),
                                    std::abs(qBlue(p[column]) - qBlue(q[column]))});
            count += d > 96;
        }
    }
    return count;
}

// Calls `seen` as each paint of `widget` begins.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *widget, std::function<void()> seen) : m_seen(std::move(seen))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

} // namespace

class TestGuiOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensFullScreenOnTheOtherScreen();
    void remembersItsScreenAndSettings();
    void commandLineScreen();
    void noSecondScreen();
    void mirror_data();
    void mirror();
    void inStepWhileRunning_data();
    void inStepWhileRunning();
    void ownLayoutOnlyWhenTheWrapDiffers();
    void opensWithinItsTileBudget_data();
    void opensWithinItsTileBudget();
    void movedFramesShowWhatAFullPaintShows_data();
    void movedFramesShowWhatAFullPaintShows();
    void keysActAsInTheMainWindow();
    void displayPanelOpensAndSetsTheOutput();
    void screenRemovedWhileOpen_data();
    void screenRemovedWhileOpen();
    void screenOfAnotherPixelRatio();
    void followsTheRateOfItsScreen();

private:
    OutputController &output() { return m_window->talentOutput(); }
    FrmOutput *outputWindow() { return output().window(); }
    QString confPath() const { return m_config.filePath(QStringLiteral("Tellora/Tellora.conf")); }
    void paintOutput();
    QImage grabOutput();

    QTemporaryDir m_config;
    ManualClock m_clock;
    std::unique_ptr<FrmMain> m_window;
};

void TestGuiOutput::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void TestGuiOutput::init()
{
    setScreens(kDeskAndGlass);
    QFile::remove(confPath());
    m_clock.ms = 1000;
    m_window = std::make_unique<FrmMain>(&m_clock);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->screen()->name(), QStringLiteral("desk"));
}

void TestGuiOutput::cleanup() { m_window.reset(); }

void TestGuiOutput::paintOutput()
{
    outputWindow()->frame();
    outputWindow()->repaint();
}

// The output as a whole paint shows it once its text is all drawn (a paint draws a few tiles).
QImage TestGuiOutput::grabOutput()
{
    QImage image = outputWindow()->grab().toImage();
    for (int paints = 1; !outputWindow()->complete() && paints < 100; ++paints)
        image = outputWindow()->grab().toImage();
    return image;
}

void TestGuiOutput::opensFullScreenOnTheOtherScreen()
{
    m_window->HandleKey(122, 0); // F11
    QVERIFY(output().isOpen());
    QCOMPARE(output().screen()->name(), QStringLiteral("glass"));
    QTRY_COMPARE(outputWindow()->geometry(), QRect(1280, 0, 1920, 1080));
    QVERIFY(outputWindow()->windowState() & Qt::WindowFullScreen);
    // The operator's window keeps its controls and its place.
    QCOMPARE(m_window->screen()->name(), QStringLiteral("desk"));
    QVERIFY(requireControl<QWidget>(*m_window, "tlbMain")->isVisible());

    m_window->HandleKey(122, 0);
    QVERIFY(!output().isOpen());
    // Closed, the prompter goes on as before.
    m_window->RunCommand(QStringLiteral("Start"));
    QVERIFY(m_window->running());
}

void TestGuiOutput::remembersItsScreenAndSettings()
{
    OutputSettings settings = output().settings();
    settings.screenName = QStringLiteral("glass");
    settings.mirror = MirrorMode::Horizontal;
    settings.textScale = 1.5;
    output().setSettings(settings);
    QVERIFY(output().open().isEmpty());
    m_window.reset(); // exit with the output open

    {
        QSettings file(confPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Output/Open")).toString(), QStringLiteral("True"));
        QCOMPARE(file.value(QStringLiteral("Output/Screen")).toString(), QStringLiteral("glass"));
        QCOMPARE(file.value(QStringLiteral("Output/Mirror")).toString(), QStringLiteral("horizontal"));
        // The appearance keeps its own section to itself.
        QVERIFY(!file.childKeys().contains(QStringLiteral("Open")));
    }

    m_window = std::make_unique<FrmMain>(&m_clock);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(output().isOpen());
    QCOMPARE(output().screen()->name(), QStringLiteral("glass"));
    QCOMPARE(output().settings().textScale, 1.5);
    QCOMPARE(output().settings().mirror, MirrorMode::Horizontal);
}

void TestGuiOutput::commandLineScreen()
{
    QString message = output().openOnScreenNamed(QStringLiteral("HDMI-9"));
    QVERIFY(!output().isOpen());
    QVERIFY2(message.contains(QLatin1String("\"desk\", \"glass\"")), qPrintable(message));

    // Named explicitly, even the main window's own screen takes the output.
    message = output().openOnScreenNamed(QStringLiteral("desk"));
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(output().screen()->name(), QStringLiteral("desk"));
    QCOMPARE(output().settings().screenName, QStringLiteral("desk"));
}

void TestGuiOutput::noSecondScreen()
{
    setScreens(QJsonArray {screenJson("desk", 0, 1280, 800)});
    const QString message = output().toggle();
    QVERIFY(!output().isOpen());
    QVERIFY(!message.isEmpty());
    setScreens(kDeskAndGlass);
    QVERIFY(output().toggle().isEmpty());
    QCOMPARE(output().screen()->name(), QStringLiteral("glass"));
}

void TestGuiOutput::mirror_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << true << false;
    QTest::newRow("vertical") << false << true;
    QTest::newRow("both") << true << true;
}

// A mirrored output is the plain one flipped: script, margins and reading line together.
void TestGuiOutput::mirror()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    requireControl<RichTextBox>(*m_window, "rtDoc")->SetText(longScript(200));
    m_window->ArrangeControls();
    m_window->Scroll(1, 1000, false);
    OutputSettings settings = output().settings();
    settings.leftMarginPercent = 15; // not symmetric, so a flip shows
    output().setSettings(settings);
    QVERIFY(output().open().isEmpty());
    const QImage plain = grabOutput();

    settings.mirror = MirrorMode(int(horizontal) + 2 * int(vertical));
    output().setSettings(settings);
    const QImage mirrored = grabOutput();
    QVERIFY(clearlyDifferentPixels(mirrored, plain) > 20000);
    // The same images of the text, flipped: pixel for pixel.
    QCOMPARE(mirrored, plain.mirrored(horizontal, vertical));
}

void TestGuiOutput::inStepWhileRunning_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("outputHz");
    QTest::newRow("the operator's lines, both screens at 60 Hz") << 1.0 << 0.0 << 60.0;
    QTest::newRow("the operator's lines, the output's screen at 75 Hz") << 1.0 << 0.0 << 75.0;
    QTest::newRow("the operator's lines, the output's screen at 120 Hz") << 1.0 << 0.0 << 120.0;
    QTest::newRow("a layout of its own, the output's screen at 50 Hz") << 2.0 << 10.0 << 50.0;
}

// The operator's screen at 60 Hz, the output's at its own rate (the offscreen platform
// gives every screen 60 Hz, so both frame clocks are driven here on one simulated time
// line, with the engine's step timer at its 20 ms marks). Each output frame shows the
// line the operator's reading line is on, on its own reading line; the two never show
// places more than one frame apart; and every output frame moves (a frame that only
// repeated the operator's last would stand still now and then).
void TestGuiOutput::inStepWhileRunning()
{
    QFETCH(double, scale);
    QFETCH(double, margin);
    QFETCH(double, outputHz);
    auto *rtDoc = requireControl<RichTextBox>(*m_window, "rtDoc");
    rtDoc->SetText(longScript(300));
    m_window->ArrangeControls();
    requireControl<Slider>(*m_window, "sldSpeed")->SetValue(16);
    OutputSettings settings = output().settings();
    settings.textScale = scale;
    settings.leftMarginPercent = margin;
    settings.rightMarginPercent = margin;
    output().setSettings(settings);
    QVERIFY(output().open().isEmpty());

    m_window->RunCommand(QStringLiteral("Start"));
    ScriptSurface *surface = m_window->surface();
    const double start = m_clock.ms;
    const double operatorPeriod = 1000.0 / 60, outputPeriod = 1000.0 / outputHz;
    double nextOperator = start + operatorPeriod, nextOutput = start + outputPeriod, nextStep = start + 20;
    std::optional<double> operatorTop, outputTop;
    double operatorMove = 0, outputMove = 0, apart = 0;
    int outputFrames = 0, still = 0;
    while (nextOperator < start + 2500) {
        const double at = std::min({nextOperator, nextOutput, nextStep});
        m_clock.ms = quint32(std::lround(at));
        if (at == nextStep) {
            m_window->timTick_Timer();
            nextStep += 20;
            continue;
        }
        if (at == nextOperator) {
            emit surface->frameClock()->frame();
            surface->repaint();
            const double top = surface->boxRectAt(surface->shownTop()).top();
            operatorMove = std::max(operatorMove, operatorTop ? std::abs(top - *operatorTop) : 0);
            operatorTop = top;
            nextOperator += operatorPeriod;
        } else {
            QVERIFY(outputWindow()->frameClock()->isActive());
            emit outputWindow()->frameClock()->frame();
            outputWindow()->repaint();
            const FrmOutput::Shown &shown = outputWindow()->shown();
            if (outputTop) {
                outputMove = std::max(outputMove, std::abs(shown.operatorTop - *outputTop));
                still += at > start + 100 && shown.operatorTop == *outputTop; // moving by then
            }
            outputTop = shown.operatorTop;
            ++outputFrames;
            const QString operatorLine = lineTextAt(*rtDoc->document(), shown.anchor);
            const double onOutput = (shown.geometry.readingY - shown.documentTop) / shown.geometry.scale;
            const QString outputLine = lineTextAt(*outputWindow()->drawnDocument(), onOutput);
            QVERIFY(!operatorLine.isEmpty());
            // A line the output wrapped elsewhere starts or ends within the operator's.
            QVERIFY2(
                operatorLine.contains(outputLine) || outputLine.contains(operatorLine),
                qPrintable(QStringLiteral("operator \"%1\", output \"%2\"").arg(operatorLine, outputLine)));
            nextOutput += outputPeriod;
        }
        if (operatorTop && outputTop)
            apart = std::max(apart, std::abs(*operatorTop - *outputTop));
    }
    QVERIFY(rtDoc->Top() < -3000); // it really moved, by many lines
    QVERIFY(outputFrames >= int(2500 / outputPeriod) - 1);
    QCOMPARE(still, 0);
    // One frame of the slower screen at most, and a pixel for placing both on whole pixels.
    const double oneFrame = outputPeriod > operatorPeriod ? outputMove : operatorMove;
    QVERIFY2(apart <= oneFrame + 1,
             qPrintable(QStringLiteral("%1 px apart, a frame moves up to %2 px").arg(apart).arg(oneFrame)));
}

// The operator's layout is drawn as it is; a layout of its own only when the wrap differs,
// and kept while the settings stay.
void TestGuiOutput::ownLayoutOnlyWhenTheWrapDiffers()
{
    auto *rtDoc = requireControl<RichTextBox>(*m_window, "rtDoc");
    rtDoc->SetText(longScript(50));
    m_window->ArrangeControls();
    QVERIFY(output().open().isEmpty());
    paintOutput();
    QCOMPARE(outputWindow()->drawnDocument(), rtDoc->document());

    OutputSettings settings = output().settings();
    settings.textScale = 2;
    output().setSettings(settings);
    paintOutput();
    const QTextDocument *own = outputWindow()->drawnDocument();
    QVERIFY(own != rtDoc->document());
    m_window->Scroll(1, 1000, false);
    paintOutput();
    QCOMPARE(outputWindow()->drawnDocument(), own);
    QCOMPARE(own->textWidth(), outputWindow()->shown().geometry.wrapWidth);

    settings.textScale = 1;
    output().setSettings(settings);
    paintOutput();
    QCOMPARE(outputWindow()->drawnDocument(), rtDoc->document());
}

void TestGuiOutput::movedFramesShowWhatAFullPaintShows_data()
{
    QTest::addColumn<int>("mirror");
    QTest::addColumn<double>("scale");
    QTest::newRow("plain") << int(MirrorMode::None) << 1.0;
    QTest::newRow("upside down, its own layout") << int(MirrorMode::Vertical) << 1.7;
}

// Frames that only move the text copy the pixels shown and paint what comes into view and
// the reading line: the window then holds what painting it all would give.
void TestGuiOutput::movedFramesShowWhatAFullPaintShows()
{
    QFETCH(int, mirror);
    QFETCH(double, scale);
    requireControl<RichTextBox>(*m_window, "rtDoc")->SetText(longScript(300));
    m_window->ArrangeControls();
    requireControl<Slider>(*m_window, "sldSpeed")->SetValue(16);
    OutputSettings settings = output().settings();
    settings.mirror = MirrorMode(mirror);
    settings.textScale = scale;
    output().setSettings(settings);
    QVERIFY(output().open().isEmpty());
    QCoreApplication::processEvents();

    m_window->RunCommand(QStringLiteral("Start"));
    ScriptSurface *surface = m_window->surface();
    const qint64 partialBefore = outputWindow()->shown().partial;
    for (int frame = 0; frame < 60; ++frame) {
        m_clock.ms += 17;
        emit surface->frameClock()->frame();
        emit outputWindow()->frameClock()->frame();
        QCoreApplication::processEvents(); // the windows paint as they would
    }
    QVERIFY(outputWindow()->shown().partial - partialBefore > 30);
    // The windows' clocks run on real timers too: stopped, so no frame moves the text
    // between the scroll of the last one and the paint of the rows it brought into view.
    surface->frameClock()->setActive(false);
    outputWindow()->frameClock()->setActive(false);
    QCoreApplication::processEvents();
    const QImage shown = outputWindow()->screen()->grabWindow(outputWindow()->winId()).toImage();
    const QImage full = outputWindow()->grab().toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), full.convertToFormat(QImage::Format_RGB32));
}

void TestGuiOutput::opensWithinItsTileBudget_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("while the prompter runs") << true;
    QTest::newRow("stopped") << false;
}

// Opened, the output draws its text over its first paints, never more new tiles in one
// than its time budget holds, and is complete after a few frames; its pixels then are
// what a full paint gives (no rows left blank, none moved while they waited for a tile).
void TestGuiOutput::opensWithinItsTileBudget()
{
    QFETCH(bool, running);
    requireControl<RichTextBox>(*m_window, "rtDoc")->SetText(longScript(300));
    m_window->ArrangeControls();
    m_window->Scroll(1, 1000, false); // text over all the output's height
    requireControl<Slider>(*m_window, "sldSpeed")->SetValue(16);
    // On the budget's clock each tile takes 2.5 ms: two fit in a paint.
    constexpr double kTileMs = 2.5;
    const int perPaint = int(ScriptRenderer::kTileBudgetMs / kTileMs);
    QCOMPARE(perPaint, 2);
    outputWindow()->setTileClock([this] { return outputWindow()->renderer().tilesDrawn() * kTileMs; });
    // The tiles drawn so far at the start of each paint of the output.
    QList<int> atPaint;
    PaintWatch watch(outputWindow(), [&] { atPaint << outputWindow()->renderer().tilesDrawn(); });
    const int before = outputWindow()->renderer().tilesDrawn();

    if (running)
        m_window->RunCommand(QStringLiteral("Start"));
    QVERIFY(output().open().isEmpty());
    ScriptSurface *surface = m_window->surface();
    int frames = 0;
    while (!(outputWindow()->complete() && !atPaint.isEmpty()) && frames < 50) {
        if (running) { // stopped, nothing but the output itself asks for its paints
            m_clock.ms += 17;
            emit surface->frameClock()->frame();
            emit outputWindow()->frameClock()->frame();
        }
        QCoreApplication::processEvents();
        ++frames;
    }
    QVERIFY(outputWindow()->complete());
    // A 1080-row screen shows five or six 256-row tiles: three paints of two.
    QVERIFY2(frames <= 4, qPrintable(QString::number(frames)));
    surface->frameClock()->setActive(false);
    outputWindow()->frameClock()->setActive(false);
    QCoreApplication::processEvents();
    atPaint << outputWindow()->renderer().tilesDrawn();
    QVERIFY(atPaint.constLast() - before >= 5);
    for (qsizetype i = 1; i < atPaint.size(); ++i)
        QVERIFY2(
            atPaint[i] - atPaint[i - 1] <= perPaint,
            qPrintable(QStringLiteral("paint %1 drew %2 tiles").arg(i).arg(atPaint[i] - atPaint[i - 1])));
    const QImage shown = outputWindow()->screen()->grabWindow(outputWindow()->winId()).toImage();
    const QImage full = outputWindow()->grab().toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), full.convertToFormat(QImage::Format_RGB32));
}

void TestGuiOutput::keysActAsInTheMainWindow()
{
    auto *speed = requireControl<Slider>(*m_window, "sldSpeed");
    speed->SetValue(5);
    QVERIFY(output().open().isEmpty());
    QTest::keyClick(outputWindow(), Qt::Key_Right);
    QCOMPARE(speed->Value(), 6);
    QTest::keyClick(outputWindow(), Qt::Key_Space);
    QVERIFY(m_window->running());
    QTest::keyClick(outputWindow(), Qt::Key_F11);
    QVERIFY(!output().isOpen());
}

// The Display panel holds the output's button and settings; they act as the key does.
void TestGuiOutput::displayPanelOpensAndSetsTheOutput()
{
    m_window->HandleKey(123, 2); // Ctrl+F12: the Display panel
    auto *button = requireControl<QPushButton>(*m_window, "cmdOutput");
    QVERIFY(button->isVisible());
    button->click();
    QVERIFY(output().isOpen());
    QVERIFY(button->isChecked());
    QCOMPARE(output().screen()->name(), QStringLiteral("glass"));

    auto *mirror = requireControl<QComboBox>(*m_window, "cboOutputMirror");
    mirror->setCurrentIndex(int(MirrorMode::Both));
    emit mirror->activated(mirror->currentIndex());
    QCOMPARE(output().settings().mirror, MirrorMode::Both);
    auto *scale = requireControl<QDoubleSpinBox>(*m_window, "spnOutputScale");
    scale->setValue(2);
    QCOMPARE(output().settings().textScale, 2.0);
    QSettings file(confPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Output/Mirror")).toString(), QStringLiteral("both"));

    button->click();
    QVERIFY(!output().isOpen());
    QVERIFY(!button->isChecked());
}

void TestGuiOutput::screenRemovedWhileOpen_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("close") << false;
    QTest::newRow("move to the main window's screen") << true;
}

void TestGuiOutput::screenRemovedWhileOpen()
{
    QFETCH(bool, move);
    requireControl<RichTextBox>(*m_window, "rtDoc")->SetText(longScript(100));
    m_window->ArrangeControls();
    OutputSettings settings = output().settings();
    settings.screenLoss = move ? ScreenLoss::MoveToAnotherScreen : ScreenLoss::Close;
    output().setSettings(settings);
    QVERIFY(output().open().isEmpty());
    m_window->RunCommand(QStringLiteral("Start"));

    setScreens(QJsonArray {screenJson("desk", 0, 1280, 800)});
    QCOMPARE(QGuiApplication::screens().size(), 1);
    if (move) {
        QVERIFY(output().isOpen());
        QCOMPARE(output().screen()->name(), QStringLiteral("desk"));
        QTRY_COMPARE(outputWindow()->geometry(), QRect(0, 0, 1280, 800));
    } else {
        QVERIFY(!output().isOpen());
    }
    // The operator goes on.
    QVERIFY(m_window->running());
    m_clock.ms += 20;
    m_window->timTick_Timer();
    paintOutput();
    QVERIFY(m_window->documentTop() < 0);

    // The screen comes back: the output returns to it.
    setScreens(kDeskAndGlass);
    QVERIFY(output().isOpen());
    QCOMPARE(output().screen()->name(), QStringLiteral("glass"));
    QTRY_COMPARE(outputWindow()->geometry(), QRect(1280, 0, 1920, 1080));
}

// A screen at twice the pixel density: the same logical place, so the same lines at the
// same reading-line height, drawn with twice the device pixels.
void TestGuiOutput::screenOfAnotherPixelRatio()
{
    setScreens(QJsonArray {screenJson("desk", 0, 1280, 800), screenJson("glass", 1280, 1920, 1080),
                           screenJson("retina", 3200, 1920, 1080, 2)});
    requireControl<RichTextBox>(*m_window, "rtDoc")->SetText(longScript(100));
    m_window->ArrangeControls();
    m_window->Scroll(1, 2000, false);

    QVERIFY(output().openOnScreenNamed(QStringLiteral("glass")).isEmpty());
    paintOutput();
    const FrmOutput::Shown atOne = outputWindow()->shown();
    const QImage one = outputWindow()->grab().toImage();

    QVERIFY(output().openOnScreenNamed(QStringLiteral("retina")).isEmpty());
    QTRY_COMPARE(outputWindow()->geometry(), QRect(3200, 0, 1920, 1080));
    paintOutput();
    const FrmOutput::Shown atTwo = outputWindow()->shown();
    QCOMPARE(outputWindow()->devicePixelRatioF(), 2.0);
    QCOMPARE(atTwo.geometry.readingY, atOne.geometry.readingY);
    // Placed at whole device pixels: half a logical pixel at most apart.
    QVERIFY2(qAbs(atTwo.documentTop - atOne.documentTop) <= 0.5,
             qPrintable(QStringLiteral("%1 against %2").arg(atTwo.documentTop).arg(atOne.documentTop)));
    QCOMPARE(outputWindow()->grab().toImage().size(), one.size() * 2);
}

// Moved to a screen of another refresh rate, the output's frames come at that screen's
// rate and keep coming. (The offscreen platform gives every screen 60 Hz: the rates are
// the test's own.)
void TestGuiOutput::followsTheRateOfItsScreen()
{
    requireControl<RichTextBox>(*m_window, "rtDoc")->SetText(longScript(100));
    m_window->ArrangeControls();
    OutputSettings settings = output().settings();
    settings.screenLoss = ScreenLoss::MoveToAnotherScreen;
    output().setSettings(settings);
    QVERIFY(output().open().isEmpty());
    FrameClock *clock = outputWindow()->frameClock();
    clock->setRateOf(
        [](const QScreen &screen) { return screen.name() == QLatin1String("glass") ? 75.0 : 50.0; });
    int frames = 0;
    connect(outputWindow(), &FrmOutput::frameShown, this, [&frames] { ++frames; });
    m_window->RunCommand(QStringLiteral("Start"));
    QTRY_COMPARE(clock->periodMs(), 1000.0 / 75);
    QTRY_VERIFY(frames > 3);

    setScreens(QJsonArray {screenJson("desk", 0, 1280, 800)});
    QCOMPARE(output().screen()->name(), QStringLiteral("desk"));
    QTRY_COMPARE(clock->periodMs(), 1000.0 / 50);
    const int before = frames;
    QTRY_VERIFY(frames > before + 3);
    QVERIFY(clock->isActive());
}

int main(int argc, char *argv[])
{
    // The platform reads its screens before the application exists.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(configuration(kDeskAndGlass)).toJson()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
    QApplication app(argc, argv);
    TestGuiOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_output.moc"
