#include "frmline.h"

#include "core/twips.h"
#include "overlay/linegeometry.h"
#include "platform/control.h"
#include "platform/systemcolours.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace tellora {

namespace {

constexpr int kTickMs = 10;
constexpr int kAlpha = 128; // uniform opacity 128/255

QRect pixelRect(const QRectF &twips)
{
    return QRect(twipsToPixels(float(twips.left())), twipsToPixels(float(twips.top())),
                 std::max(0, twipsToPixels(float(twips.width()))),
                 std::max(0, twipsToPixels(float(twips.height()))));
}

} // namespace

// The band is a child of picBack rather than a window of its own: a program cannot place
// top-level windows on every desktop, and frames and captions differ between window
// managers, so only a child lies exactly over the line. Moving the main window moves it.
FrmLine::FrmLine(QWidget *picBack, QWidget *picLine)
    : QWidget(picBack), m_picBack(picBack), m_picLine(picLine), m_timResize(new QTimer(this))
{
    setObjectName(QStringLiteral("frmLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_colour = QColor(0x80, 0xFF, 0x80, kAlpha);

    m_timResize->setObjectName(QStringLiteral("timResize"));
    m_timResize->setInterval(kTickMs);
    m_timResize->setTimerType(Qt::PreciseTimer);
    connect(m_timResize, &QTimer::timeout, this, &FrmLine::ResizeLine);

    ResizeLine();
    show();
    m_timResize->start();
}

// Runs 100 times a second: touches geometry, colour and stacking only when they changed,
// so an unchanged line costs a few comparisons and no repaint.
void FrmLine::ResizeLine()
{
    const QRect target = pixelRect(bandRectInBack(TwipsRect(m_picLine)));
    if (geometry() != target)
        setGeometry(target);

    QColor colour = toQColor(BackColor(m_picLine));
    colour.setAlpha(kAlpha);
    if (colour != m_colour) {
        m_colour = colour;
        update();
    }

    keepAboveSiblings();
}

// Controls added to picBack later, or raised (the marking copy), would cover the band.
void FrmLine::keepAboveSiblings()
{
    const QObjectList &siblings = m_picBack->children();
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
        const QWidget *widget = qobject_cast<const QWidget *>(*it);
        if (widget == nullptr || widget->isWindow())
            continue;
        if (widget != this)
            raise();
        return;
    }
}

void FrmLine::paintEvent(QPaintEvent *event)
{
    // Source-over with alpha 128: the script under the band stays visible through it.
    QPainter painter(this);
    painter.fillRect(event->rect(), m_colour);
}

} // namespace tellora
