#include "output/outputsettings.h"

#include "settings/conversions.h"
#include "settings/settingsstore.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace tellora {

namespace {

constexpr std::array<const char *, 4> kMirrorNames {"none", "horizontal", "vertical", "both"};

QString key(const char *name) { return QString::fromLatin1(name); }
QString section() { return key(outputkeys::kSection); }

QString read(const SettingsStore &store, const char *name)
{
    return store.read(section(), key(name)).trimmed();
}

// Numbers are written in the C locale whatever the user's language, so a file moves between machines.
double readDecimal(const SettingsStore &store, const char *name, double fallback)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(read(store, name), &ok);
    return ok && std::isfinite(value) ? value : fallback;
}

QString decimalText(double value) { return QLocale::c().toString(value, 'g', 6); }

double clampOr(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

OutputSettings clampedOutputSettings(OutputSettings settings)
{
    const OutputSettings defaults;
    settings.leftMarginPercent
        = clampOr(settings.leftMarginPercent, 0, kMaxMarginPercent, defaults.leftMarginPercent);
    settings.rightMarginPercent
        = clampOr(settings.rightMarginPercent, 0, kMaxMarginPercent, defaults.rightMarginPercent);
    settings.textScale = clampOr(settings.textScale, kMinTextScale, kMaxTextScale, defaults.textScale);
    return settings;
}

OutputSettings readOutputSettings(const SettingsStore &store)
{
    OutputSettings settings;
    settings.open = toTruth(read(store, outputkeys::kOpen)).value_or(settings.open);
    settings.screenName = read(store, outputkeys::kScreen);
    outputMirrorFromName(read(store, outputkeys::kMirror), settings.flipHorizontal, settings.flipVertical);
    settings.readingLine = toTruth(read(store, outputkeys::kReadingLine)).value_or(settings.readingLine);
    settings.leftMarginPercent = readDecimal(store, outputkeys::kLeftMargin, settings.leftMarginPercent);
    settings.rightMarginPercent = readDecimal(store, outputkeys::kRightMargin, settings.rightMarginPercent);
    settings.textScale = readDecimal(store, outputkeys::kTextScale, settings.textScale);
    if (read(store, outputkeys::kWhenScreenLost).compare(key(outputkeys::kLossMove), Qt::CaseInsensitive)
        == 0)
        settings.screenLoss = ScreenLoss::MoveToAnotherScreen;
    return clampedOutputSettings(settings);
}

void writeOutputSettings(SettingsStore &store, const OutputSettings &settings)
{
    const auto write
        = [&store](const char *name, const QString &value) { store.write(section(), key(name), value); };
    write(outputkeys::kOpen, truthText(settings.open));
    write(outputkeys::kScreen, settings.screenName);
    write(outputkeys::kMirror, outputMirrorName(settings.flipHorizontal, settings.flipVertical));
    write(outputkeys::kReadingLine, truthText(settings.readingLine));
    write(outputkeys::kLeftMargin, decimalText(settings.leftMarginPercent));
    write(outputkeys::kRightMargin, decimalText(settings.rightMarginPercent));
    write(outputkeys::kTextScale, decimalText(settings.textScale));
    write(outputkeys::kWhenScreenLost,
          key(settings.screenLoss == ScreenLoss::Close ? outputkeys::kLossClose : outputkeys::kLossMove));
}

QString outputMirrorName(bool flipHorizontal, bool flipVertical)
{
    return QLatin1String(kMirrorNames[size_t(flipHorizontal) + 2 * size_t(flipVertical)]);
}

void outputMirrorFromName(const QString &name, bool &flipHorizontal, bool &flipVertical)
{
    const QString word = name.trimmed().toLower();
    size_t index = 0;
    for (size_t i = 0; i < kMirrorNames.size(); ++i) {
        if (word == QLatin1String(kMirrorNames[i]))
            index = i;
    }
    flipHorizontal = index & 1;
    flipVertical = index & 2;
}

} // namespace tellora
