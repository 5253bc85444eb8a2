/*
 * Turns the texts of a SettingsStore into typed appearance values and passes new texts back to it.
 * The typed getters share readTyped, which fetches the text through ReadSetting, converts it and
 * falls back to a default when the conversion fails. Reading can therefore write: a missing or
 * unusable entry is replaced by its default text on the first read. The setters store their text
 * unchecked, so a bad one is only noticed by the next getter.
 */
#include "settings/modsettings.h"

#include "settings/conversions.h"
#include "settings/settingsstore.h"

namespace tellora {

namespace {

// Default texts as they are recorded in the store, and the values they stand for.
constexpr char kDefaultBackColor[] = "&HC0FFFF";
// Text and value of a default must agree: the value is returned after a failed conversion, while
// the text is what the next read converts. Here hexadecimal C0FFFF is 12648447.
constexpr qint32 kDefaultBackColorValue = 12648447;
constexpr char kDefaultForeColor[] = "&H80000012&";
// Hexadecimal 80000012 is above the largest qint32, so it is held as the signed number with the
// same 32 bits: 2147483666 - 4294967296 = -2147483630.
constexpr qint32 kDefaultForeColorValue = -2147483630;
constexpr char kDefaultFontName[] = "MS Sans Serif";
constexpr char kDefaultFalse[] = "False";
constexpr char kDefaultFontSize[] = "28";
constexpr qint16 kDefaultFontSizeValue = 28;
constexpr char kDefaultLineColor[] = "&H0000C000&";
constexpr qint32 kDefaultLineColorValue = 49152;

QString section() { return QString::fromLatin1(settingkeys::kSection); }

} // namespace

// The store is kept by reference and not owned, so it must outlive this object.
ModSettings::ModSettings(SettingsStore &store) : m_store(store) { }

QString ModSettings::AppTitle() { return QStringLiteral("Tellora"); }

// An entry stored as empty text cannot be told from one never written: after SetFontName with an
// empty text, GetFontName gives the default name and records it.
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

// A stored text that is not a value of the getter's type (hand-edited or damaged) gives
// the default value, and the default text replaces it so the file is valid again.
namespace {

std::optional<qint32> colourFrom(const QString &text)
{
    // Checked before the conversion because 0 is a valid colour (black), so a result of 0 could
    // not signal that the text held no number.
    if (!readNumber(text).found)
        return std::nullopt;
    return toInt32(text);
}

std::optional<qint16> sizeFrom(const QString &text)
{
    // A size of 0 points or less cannot be shown (a non-numeric text reads as 0).
    const std::optional<qint16> size = toInt16(text);
    if (!size || *size <= 0)
        return std::nullopt;
    return size;
}

} // namespace

// For a missing key ReadSetting already supplies the default text, which is converted like any
// other, so defaultValue is needed only when convert refuses a text. For example, a stored
// FontSize of "0" is refused by sizeFrom: "28" is written, 28 is returned, and the next read
// converts "28" normally.
template<typename T, typename Convert>
T ModSettings::readTyped(const char *key, const char *defaultText, T defaultValue, Convert convert)
{
    const QString keyText = QString::fromLatin1(key);
    const QString defaultString = QString::fromLatin1(defaultText);
    if (const std::optional<T> value = convert(ReadSetting(section(), keyText, defaultString)))
        return *value;
    WriteSetting(section(), keyText, defaultString);
    return defaultValue;
}

qint32 ModSettings::GetBackColor()
{
    return readTyped<qint32>(settingkeys::kBackColor, kDefaultBackColor, kDefaultBackColorValue, colourFrom);
}

qint32 ModSettings::GetForeColor()
{
    return readTyped<qint32>(settingkeys::kForeColor, kDefaultForeColor, kDefaultForeColorValue, colourFrom);
}

// Needs no conversion: any text that is not empty is accepted as a name, even if the system has no
// such face.
QString ModSettings::GetFontName()
{
    return ReadSetting(section(), QString::fromLatin1(settingkeys::kFontName),
                       QString::fromLatin1(kDefaultFontName));
}

bool ModSettings::GetFontBold()
{
    return readTyped<bool>(settingkeys::kFontBold, kDefaultFalse, false, toTruth);
}

bool ModSettings::GetFontItalic()
{
    return readTyped<bool>(settingkeys::kFontItalic, kDefaultFalse, false, toTruth);
}

qint16 ModSettings::GetFontSize()
{
    return readTyped<qint16>(settingkeys::kFontSize, kDefaultFontSize, kDefaultFontSizeValue, sizeFrom);
}

bool ModSettings::GetFontStrikethrough()
{
    return readTyped<bool>(settingkeys::kFontStrikethrough, kDefaultFalse, false, toTruth);
}

bool ModSettings::GetFontUnderline()
{
    return readTyped<bool>(settingkeys::kFontUnderline, kDefaultFalse, false, toTruth);
}

qint32 ModSettings::GetLineColor()
{
    return readTyped<qint32>(settingkeys::kLineColor, kDefaultLineColor, kDefaultLineColorValue, colourFrom);
}

// Like the other setters, this is one write to the store. When several settings change together,
// hold a SettingsBatch around the calls so that a file store saves once.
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

// No range check happens here: "-3" is stored as given, and the next GetFontSize replaces it with
// "28".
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
