// Bare Qt's cost of what the talent output adds, for scripts/measure-output.sh: N full-screen
// windows (one a screen) scroll text past a translucent band at the prompter's pace, 60
// frames a second, moving the shown pixels and painting the rows that come into view and the
// band, as the prompter's windows do, with nothing else. Its one-window and two-window CPU,
// measured in the same run as the program's, say what a second window costs Qt and the
// window system alone.
//   bare_windows COUNT PIXELS-PER-FRAME
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kTextHeight = 4096;

class ScrollingWindow : public QWidget {
public:
    explicit ScrollingWindow(const QImage &text) : m_text(text)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void frame(double pixels)
    {
        m_exact += pixels;
        const int top = int(std::floor(m_exact));
        const int dy = top - m_top;
        m_top = top;
        if (dy == 0)
            return;
        scroll(0, -dy);
        const QRect band = bandRect();
        update(QRegion(band) | QRegion(band.translated(0, -dy)));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        for (const QRect &r : event->region()) {
            // The text repeats, so any row of the window has a source row.
            const int from = (r.top() + m_top) % (kTextHeight - height());
            painter.drawImage(r.topLeft(), m_text, QRect(r.left(), from, r.width(), r.height()));
        }
        const QRect band = bandRect();
        if (event->region().intersects(band))
            painter.fillRect(band, QColor(255, 255, 0, 64));
    }

private:
    QRect bandRect() const { return QRect(0, height() / 3, width(), 34); }

    const QImage &m_text;
    double m_exact = 0;
    int m_top = 0;
};

QImage textImage(int width)
{
    QImage image(width, kTextHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font;
    font.setPointSize(16);
    painter.setFont(font);
    for (int y = 30, line = 1; y < kTextHeight; y += 30, ++line)
        painter.drawText(20, y,
                         QStringLiteral("The presenter reads this sentence aloud, word by word, at an even "
                                        "pace, line %1.")
                             .arg(line));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const double pixels = argc > 2 ? std::atof(argv[2]) : 3;
    const QList<QScreen *> screens = QGuiApplication::screens();
    int widest = 0;
    for (const QScreen *screen : screens)
        widest = std::max(widest, screen->geometry().width());
    const QImage text = textImage(widest);
    std::vector<std::unique_ptr<ScrollingWindow>> windows;
    for (int i = 0; i < count; ++i) {
        auto window = std::make_unique<ScrollingWindow>(text);
        window->setGeometry(screens.at(i % screens.size())->geometry());
        window->show();
        windows.push_back(std::move(window));
    }
    // Frames on an even grid of 60 a second, as the prompter's frame clock keeps them.
    QElapsedTimer clock;
    clock.start();
    const double period = 1000.0 / 60;
    double due = period;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        while (due + period <= now)
            due += period;
        for (auto &window : windows)
            window->frame(pixels);
        due += period;
        timer.start(std::max(0, int(std::ceil(due - clock.nsecsElapsed() / 1e6))));
    });
    timer.start(int(period));
    return app.exec();
}
