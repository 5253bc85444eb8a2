#pragma once

#include <QString>

namespace tellora {

class SettingsStore;

// The nine appearance settings of section "General", with their defaults.
class ModSettings {
public:
    explicit ModSettings(SettingsStore &store);

    static QString AppTitle(); // "Tellora"

    // The stored text, or (when it is empty) the default, which is then written.
    QString ReadSetting(const QString &section, const QString &key, const QString &defaultText);
    void WriteSetting(const QString &section, const QString &key, const QString &value);

    // A text the conversion cannot turn into the getter's type gives the default value.
    qint32 GetBackColor();
    qint32 GetForeColor();
    QString GetFontName();
    bool GetFontBold();
    bool GetFontItalic();
    qint16 GetFontSize(); // points, > 0
    bool GetFontStrikethrough();
    bool GetFontUnderline();
    qint32 GetLineColor();

    void SetBackColor(const QString &value);
    void SetForeColor(const QString &value);
    void SetFontName(const QString &value);
    void SetFontBold(const QString &value);
    void SetFontItalic(const QString &value);
    void SetFontSize(const QString &value);
    void SetFontStrikethrough(const QString &value);
    void SetFontUnderline(const QString &value);
    void SetLineColor(const QString &value);

    SettingsStore &store() { return m_store; }

private:
    template<typename T, typename Convert>
    T readTyped(const char *key, const char *defaultText, T defaultValue, Convert convert);

    SettingsStore &m_store;
};

// Keys and default texts, one table.
namespace settingkeys {
inline constexpr char kSection[] = "General";
inline constexpr char kBackColor[] = "BackColor";
inline constexpr char kForeColor[] = "ForeColor";
inline constexpr char kFontName[] = "FontName";
inline constexpr char kFontBold[] = "FontBold";
inline constexpr char kFontItalic[] = "FontItalic";
inline constexpr char kFontSize[] = "FontSize";
inline constexpr char kFontStrikethrough[] = "FontStrikethrough";
inline constexpr char kFontUnderline[] = "FontUnderline";
inline constexpr char kLineColor[] = "LineColor";
} // namespace settingkeys

} // namespace tellora
