#include "settings/appearance.h"

#include "settings/conversions.h"
#include "settings/modsettings.h"
#include "settings/settingsstore.h"

namespace tellora {

Appearance ReadAppearance(ModSettings &settings)
{
    // The order matters: each getter may record its default in the store. The defaults
    // reach the file in one write.
    const SettingsBatch batch(settings.store());
    Appearance appearance;
    appearance.foreColor = settings.GetForeColor();
    appearance.fontName = settings.GetFontName();
    appearance.fontBold = settings.GetFontBold();
    appearance.fontItalic = settings.GetFontItalic();
    appearance.fontSize = settings.GetFontSize();
    appearance.fontStrikethrough = settings.GetFontStrikethrough();
    appearance.fontUnderline = settings.GetFontUnderline();
    appearance.backColor = settings.GetBackColor();
    appearance.lineColor = settings.GetLineColor();
    return appearance;
}

void WriteAppearance(ModSettings &settings, const Appearance &appearance)
{
    const SettingsBatch batch(settings.store()); // the nine keys in one write of the file
    settings.SetForeColor(QString::number(appearance.foreColor));
    settings.SetFontName(appearance.fontName);
    settings.SetFontBold(truthText(appearance.fontBold));
    settings.SetFontItalic(truthText(appearance.fontItalic));
    settings.SetFontSize(QString::number(appearance.fontSize));
    settings.SetFontStrikethrough(truthText(appearance.fontStrikethrough));
    settings.SetFontUnderline(truthText(appearance.fontUnderline));
    settings.SetBackColor(QString::number(appearance.backColor));
    settings.SetLineColor(QString::number(appearance.lineColor));
}

} // namespace tellora
