#include "settings/modsettings.h"

#include "settings/conversions.h"
#include "settings/settingsstore.h"

namespace tellora {

namespace {

// Default texts as they are recorded in the store, and the values they stand for.
constexpr char kDefaultBackColor[] = "&HC0FFFF";
constexpr qint32 kDefaultBackColorValue = 12648447;
constexpr char kDefaultForeColor[] = "&H80000012&";
constexpr qint32 kDefaultForeColorValue = -2147483630;
constexpr char kDefaultFontName[] = "MS Sans Serif";
constexpr char kDefaultFalse[] = "False";
constexpr char kDefaultFontSize[] = "28";
constexpr qint16 kDefaultFontSizeValue = 28;
constexpr char kDefaultLineColor[] = "&H0000C000&";
constexpr qint32 kDefaultLineColorValue = 49152;

QString section() { return QString::fromLatin1(settingkeys::kSection); }

} // namespace

ModSettings::ModSettings(SettingsStore &store) : m_store(store) { }

QString ModSettings::AppTitle() { return QStringLiteral("Tellora"); }

QString ModSettings::ReadSetting(const QString &section, const QString &key, const QString &defaultText)
{
    const QString text = m_store.read(section, key);
    if (!text.isEmpty())
        return text;
    WriteSetting(section, key, defaultText);
    return defaultText;
}

void ModSettings::WriteSetting(const QString &section, const QString &key, const QString &value)
{
    m_store.write(section, key, value);
}

// A stored text that is not a number of the getter's type (hand-edited or damaged) gives
// the default value; the store keeps the text, so the user can still see what was there.
namespace {

qint32 colourOr(const QString &text, qint32 defaultValue)
{
    if (!readNumber(text).found)
        return defaultValue;
    return toInt32(text).value_or(defaultValue);
}

bool truthOr(const QString &text, bool defaultValue) { return toTruth(text).value_or(defaultValue); }

} // namespace

qint32 ModSettings::GetBackColor()
{
    return colourOr(ReadSetting(section(), QString::fromLatin1(settingkeys::kBackColor),
                                QString::fromLatin1(kDefaultBackColor)),
                    kDefaultBackColorValue);
}

qint32 ModSettings::GetForeColor()
{
    return colourOr(ReadSetting(section(), QString::fromLatin1(settingkeys::kForeColor),
                                QString::fromLatin1(kDefaultForeColor)),
                    kDefaultForeColorValue);
}

QString ModSettings::GetFontName()
{
    return ReadSetting(section(), QString::fromLatin1(settingkeys::kFontName),
                       QString::fromLatin1(kDefaultFontName));
}

bool ModSettings::GetFontBold()
{
    return truthOr(ReadSetting(section(), QString::fromLatin1(settingkeys::kFontBold),
                               QString::fromLatin1(kDefaultFalse)),
                   false);
}

bool ModSettings::GetFontItalic()
{
    return truthOr(ReadSetting(section(), QString::fromLatin1(settingkeys::kFontItalic),
                               QString::fromLatin1(kDefaultFalse)),
                   false);
}

qint16 ModSettings::GetFontSize()
{
    const std::optional<qint16> size = toInt16(ReadSetting(
        section(), QString::fromLatin1(settingkeys::kFontSize), QString::fromLatin1(kDefaultFontSize)));
    // A size of 0 points or less cannot be shown (a non-numeric text reads as 0).
    if (!size || *size <= 0)
        return kDefaultFontSizeValue;
    return *size;
}

bool ModSettings::GetFontStrikethrough()
{
    return truthOr(ReadSetting(section(), QString::fromLatin1(settingkeys::kFontStrikethrough),
                               QString::fromLatin1(kDefaultFalse)),
                   false);
}

bool ModSettings::GetFontUnderline()
{
    return truthOr(ReadSetting(section(), QString::fromLatin1(settingkeys::kFontUnderline),
                               QString::fromLatin1(kDefaultFalse)),
                   false);
}

qint32 ModSettings::GetLineColor()
{
    return colourOr(ReadSetting(section(), QString::fromLatin1(settingkeys::kLineColor),
                                QString::fromLatin1(kDefaultLineColor)),
                    kDefaultLineColorValue);
}

void ModSettings::SetBackColor(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kBackColor), value);
}

void ModSettings::SetForeColor(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kForeColor), value);
}

void ModSettings::SetFontName(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kFontName), value);
}

void ModSettings::SetFontBold(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kFontBold), value);
}

void ModSettings::SetFontItalic(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kFontItalic), value);
}

void ModSettings::SetFontSize(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kFontSize), value);
}

void ModSettings::SetFontStrikethrough(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kFontStrikethrough), value);
}

void ModSettings::SetFontUnderline(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kFontUnderline), value);
}

void ModSettings::SetLineColor(const QString &value)
{
    WriteSetting(section(), QString::fromLatin1(settingkeys::kLineColor), value);
}

} // namespace tellora
