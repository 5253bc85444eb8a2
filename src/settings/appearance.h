#pragma once

#include <QString>

namespace tellora {

class ModSettings;

// The appearance fields of the main window.
struct Appearance {
    qint32 foreColor = 0;
    qint32 backColor = 0;
    QString fontName;
    bool fontBold = false;
    bool fontItalic = false;
    qint16 fontSize = 0; // whole points
    bool fontStrikethrough = false;
    bool fontUnderline = false;
    qint32 lineColor = 0;

    bool operator==(const Appearance &) const = default;
};

// The getters in the start-up order (ForeColor, FontName, FontBold, FontItalic, FontSize,
// FontStrikethrough, FontUnderline, BackColor, LineColor), each writing its default when
// missing.
Appearance ReadAppearance(ModSettings &settings);

// The nine keys in the saving order, numbers as plain decimal text, truths as True/False.
void WriteAppearance(ModSettings &settings, const Appearance &appearance);

} // namespace tellora
