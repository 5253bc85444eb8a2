/*
 * Gives Qt widgets a geometry in twips, a background colour code, a tag and a pointer code, kept
 * as dynamic properties on the widget itself. The single-edge readers go through TwipsRect and the
 * single-edge setters through Move, so rounding and the stored rectangle are handled in one place.
 * Geometry, background colour and tag calls that meet a RichTextBox are handed to its own methods
 * and leave these properties untouched.
 */
#include "platform/control.h"

#include "core/colourvalue.h"
#include "core/twips.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"

#include <QCursor>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace tellora {

namespace {

// The twips rectangle is kept with the widget so fractions read back exactly; it is
// trusted only while the widget still stands where that rectangle put it.
constexpr char kTwipsRect[] = "tellora.twipsRect";
constexpr char kBackColor[] = "tellora.backColor";
constexpr char kTag[] = "tellora.tag";
constexpr char kPointer[] = "tellora.mousePointer";

// storedRect compares this result with the live geometry, so Move has to place widgets through the
// same conversion. A width of -150 twips becomes 0 pixels.
QRect pixelsFor(const QRectF &twips)
{
    return QRect(twipsToPixels(float(twips.x())), twipsToPixels(float(twips.y())),
                 std::max(0, twipsToPixels(float(twips.width()))),
                 std::max(0, twipsToPixels(float(twips.height()))));
}

QRectF storedRect(const QWidget *control)
{
    const QVariant stored = control->property(kTwipsRect);
    if (stored.isValid()) {
        const QRectF rect = stored.toRectF();
        // A layout, a size limit or a direct setGeometry call can make the stored rectangle stale;
        // the pixels then win. A width of 3777.5 set by Move reads back as such, but once the
        // widget is resized to 300 pixels it reads 300 * 15 = 4500.
        if (pixelsFor(rect) == control->geometry())
            return rect;
    }
    const QRect g = control->geometry();
    return QRectF(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
                  pixelsToTwips(g.height()));
}

const RichTextBox *asBox(const QWidget *control) { return qobject_cast<const RichTextBox *>(control); }

} // namespace

QRectF TwipsRect(const QWidget *control)
{
    if (const RichTextBox *box = asBox(control))
        return QRectF(box->Left(), box->Top(), box->Width(), box->Height());
    return storedRect(control);
}

float Left(const QWidget *control) { return float(TwipsRect(control).x()); }

float Top(const QWidget *control) { return float(TwipsRect(control).y()); }

float Width(const QWidget *control) { return float(TwipsRect(control).width()); }

float Height(const QWidget *control) { return float(TwipsRect(control).height()); }

void Move(QWidget *control, float left, float top, float width, float height)
{
    if (auto *box = qobject_cast<RichTextBox *>(control)) {
        box->Move(left, top, width, height);
        return;
    }
    const QRectF rect(left, top, width, height);
    // Stored before setGeometry, because a visible widget gets its move and resize events inside
    // that call, and a handler that reads Width() there must already find the matching rectangle.
    control->setProperty(kTwipsRect, rect);
    control->setGeometry(pixelsFor(rect));
}

void SetLeft(QWidget *control, float twips)
{
    // Starts from the twips rectangle rather than the pixels, so the three other values keep their
    // fractions. Each such setter is a full Move; changing several edges with one Move avoids the
    // geometries in between.
    const QRectF r = TwipsRect(control);
    Move(control, twips, float(r.y()), float(r.width()), float(r.height()));
}

void SetTop(QWidget *control, float twips)
{
    const QRectF r = TwipsRect(control);
    Move(control, float(r.x()), twips, float(r.width()), float(r.height()));
}

void SetWidth(QWidget *control, float twips)
{
    const QRectF r = TwipsRect(control);
    Move(control, float(r.x()), float(r.y()), twips, float(r.height()));
}

void SetHeight(QWidget *control, float twips)
{
    const QRectF r = TwipsRect(control);
    Move(control, float(r.x()), float(r.y()), float(r.width()), twips);
}

qint32 BackColor(const QWidget *control)
{
    if (const RichTextBox *box = asBox(control))
        return box->BackColor();
    // The stored code comes first, because the palette holds only the resolved colour and not the
    // system colour code that was set. Once a code is stored, a palette changed elsewhere no
    // longer affects the result.
    const QVariant stored = control->property(kBackColor);
    if (stored.isValid())
        return stored.toInt();
    return fromQColor(control->palette().color(control->backgroundRole()));
}

void SetBackColor(QWidget *control, qint32 colour)
{
    if (auto *box = qobject_cast<RichTextBox *>(control)) {
        box->SetBackColor(colour);
        return;
    }
    control->setProperty(kBackColor, colour);
    QPalette p = control->palette();
    p.setColor(control->backgroundRole(), toQColor(colour));
    control->setPalette(p);
    // Without this a plain child widget leaves its background to the parent, and the palette
    // colour would not show.
    control->setAutoFillBackground(true);
}

QString Tag(const QObject *control)
{
    if (const auto *box = qobject_cast<const RichTextBox *>(control))
        return box->Tag();
    return control->property(kTag).toString();
}

void SetTag(QObject *control, const QString &tag)
{
    if (auto *box = qobject_cast<RichTextBox *>(control)) {
        box->SetTag(tag);
        return;
    }
    control->setProperty(kTag, tag);
}

void SetMousePointer(QWidget *control, int code)
{
    // Kept before the code is interpreted, so MousePointer also returns codes that have no shape
    // here: 4 takes the default branch and still reads back as 4.
    control->setProperty(kPointer, code);
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case 0:
        // Dropping the cursor lets the parent's one show through, which an explicit arrow would
        // hide.
        control->unsetCursor();
        return;
    case 1:
        shape = Qt::ArrowCursor;
        break;
    case 2:
        shape = Qt::CrossCursor;
        break;
    case 3:
        shape = Qt::IBeamCursor;
        break;
    case 5:
        shape = Qt::SizeAllCursor;
        break;
    case 6:
        shape = Qt::SizeBDiagCursor;
        break;
    case 7:
        shape = Qt::SizeVerCursor;
        break;
    case 8:
        shape = Qt::SizeFDiagCursor;
        break;
    case 9:
        shape = Qt::SizeHorCursor;
        break;
    case 10:
        shape = Qt::UpArrowCursor;
        break;
    case 11:
        shape = Qt::WaitCursor;
        break;
    case 12:
        shape = Qt::ForbiddenCursor;
        break;
    case 13:
        shape = Qt::BusyCursor;
        break;
    case 14:
        shape = Qt::WhatsThisCursor;
        break;
    case 15:
        shape = Qt::SizeAllCursor;
        break;
    default:
        control->unsetCursor();
        return;
    }
    control->setCursor(shape);
}

int MousePointer(const QWidget *control) { return control->property(kPointer).toInt(); }

float ClientWidth(const QWidget *window) { return pixelsToTwips(window->width()); }

float ClientHeight(const QWidget *window) { return pixelsToTwips(window->height()); }

// frameGeometry includes the window manager's frame, while the client sizes above leave it out.
float OuterWidth(const QWidget *window) { return pixelsToTwips(window->frameGeometry().width()); }

float OuterLeft(const QWidget *window) { return pixelsToTwips(window->frameGeometry().x()); }

float OuterTop(const QWidget *window) { return pixelsToTwips(window->frameGeometry().y()); }

} // namespace tellora
