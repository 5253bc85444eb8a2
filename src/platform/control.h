#pragma once

#include <QRectF>
#include <QString>

class QObject;
class QWidget;

namespace tellora {

// Operations every control has, in twips (15 twips per logical pixel) and in the colour
// convention of colourvalue.h. Geometry is kept as 32-bit floats (fractions such as
// 3777.5 read back exactly) and reaches Qt rounded to whole pixels, with negative sizes
// shown as 0. RichTextBox geometry is forwarded to the box's own logical geometry.

float Left(const QWidget *control);
float Top(const QWidget *control);
float Width(const QWidget *control);
float Height(const QWidget *control);
void SetLeft(QWidget *control, float twips);
void SetTop(QWidget *control, float twips);
void SetWidth(QWidget *control, float twips);
void SetHeight(QWidget *control, float twips);
void Move(QWidget *control, float left, float top, float width, float height);
QRectF TwipsRect(const QWidget *control);

// Background colour of a picture box or label; reads back the value it was given
// (system colours included).
qint32 BackColor(const QWidget *control);
void SetBackColor(QWidget *control, qint32 colour);

// Free text kept with any control.
QString Tag(const QObject *control);
void SetTag(QObject *control, const QString &tag);

// Pointer shapes by code: 0 default, 1 arrow, 2 cross, 3 I-beam, 5 size (four-headed),
// 7 size north-south, 9 size west-east, 11 hourglass, 12 no drop, 15 size all.
void SetMousePointer(QWidget *control, int code);
int MousePointer(const QWidget *control);

// A window's inner (client) and outer size in twips.
float ClientWidth(const QWidget *window);
float ClientHeight(const QWidget *window);
float OuterWidth(const QWidget *window);
float OuterLeft(const QWidget *window); // outer top-left corner on the screen
float OuterTop(const QWidget *window);

} // namespace tellora
