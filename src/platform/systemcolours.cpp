#include "platform/systemcolours.h"

#include "core/colourvalue.h"

#include <QGuiApplication>
#include <QPalette>

namespace tellora {

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows system colour numbers 0..24 and the palette roles that play the same part.
constexpr SystemRole kSystemRoles[] = {
    {QPalette::Active, QPalette::Button}, // 0 scroll bar
    {QPalette::Active, QPalette::Dark}, // 1 desktop
    {QPalette::Active, QPalette::Highlight}, // 2 active caption
    {QPalette::Inactive, QPalette::Highlight}, // 3 inactive caption
    {QPalette::Active, QPalette::Window}, // 4 menu
    {QPalette::Active, QPalette::Base}, // 5 window background
    {QPalette::Active, QPalette::Shadow}, // 6 window frame
    {QPalette::Active, QPalette::WindowText}, // 7 menu text
    {QPalette::Active, QPalette::Text}, // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button}, // 10 active border
    {QPalette::Inactive, QPalette::Button}, // 11 inactive border
    {QPalette::Active, QPalette::Dark}, // 12 application workspace
    {QPalette::Active, QPalette::Highlight}, // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button}, // 15 button face
    {QPalette::Active, QPalette::Dark}, // 16 button shadow
    {QPalette::Disabled, QPalette::Text}, // 17 grey (disabled) text
    {QPalette::Active, QPalette::ButtonText}, // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light}, // 20 button highlight
    {QPalette::Active, QPalette::Shadow}, // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight}, // 22 3D light
    {QPalette::Active, QPalette::ToolTipText}, // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase}, // 24 tooltip background
};

} // namespace

QColor toQColor(qint32 value)
{
    if (!isSystemColour(value))
        return QColor(redOf(value), greenOf(value), blueOf(value));
    const QPalette palette = QGuiApplication::palette();
    const int index = systemColourIndex(value);
    if (index >= int(std::size(kSystemRoles)))
        return palette.color(QPalette::Active, QPalette::WindowText);
    const SystemRole &r = kSystemRoles[index];
    return palette.color(r.group, r.role);
}

qint32 fromQColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return rgbValue(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace tellora
