/*
 * Moves the output's settings between the settings store and an OutputSettings value. Reading
 * starts from the defaults and replaces what the store holds in usable form, then clamps the
 * numbers, so a damaged or missing entry costs only that one setting. Writing stores the whole set
 * each time.
 */
#include "output/outputsettings.h"

#include "settings/conversions.h"
#include "settings/settingsstore.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tellora {

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }
QString section() { return key(outputkeys::kSection); }

QString read(const SettingsStore &store, const char *name)
{
    // Trimmed, so blanks around a value edited by hand do not spoil the comparison or the number.
    return store.read(section(), key(name)).trimmed();
}

// Numbers are written in the C locale whatever the user's language, so a file moves between machines.
double readDecimal(const SettingsStore &store, const char *name, double fallback)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(read(store, name), &ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// Six significant digits are kept: 12.3456789 is stored as 12.3457, so a value read back can
// differ slightly from the one held in memory.
QString decimalText(double value) { return QLocale::c().toString(value, 'g', 6); }

double clampOr(double value, double low, double high, double fallback)
{
    // NaN would pass through std::clamp unchanged, since its comparisons are false. An infinite
    // value takes the fallback as well, not the nearer limit.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

OutputSettings clampedOutputSettings(OutputSettings settings)
{
    // A fresh value supplies the fallbacks for numbers that are not finite. Only the two margins
    // and the text scale are touched.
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
    // When the text yields no truth value, the default already in settings stays.
    settings.open = toTruth(read(store, outputkeys::kOpen)).value_or(settings.open);
    settings.screenName = read(store, outputkeys::kScreen);
    settings.mirror = mirrorModeFromName(read(store, outputkeys::kMirror));
    settings.readingLine = toTruth(read(store, outputkeys::kReadingLine)).value_or(settings.readingLine);
    settings.leftMarginPercent = readDecimal(store, outputkeys::kLeftMargin, settings.leftMarginPercent);
    settings.rightMarginPercent = readDecimal(store, outputkeys::kRightMargin, settings.rightMarginPercent);
    settings.textScale = readDecimal(store, outputkeys::kTextScale, settings.textScale);
    // Only the word for moving is recognised, in upper or lower case; with any other text the
    // default policy stays.
    if (read(store, outputkeys::kWhenScreenLost).compare(key(outputkeys::kLossMove), Qt::CaseInsensitive)
        == 0)
        settings.screenLoss = ScreenLoss::MoveToAnotherScreen;
    // Numbers that parse but lie out of range are brought to the nearer limit here, so callers
    // receive values they can use directly.
    return clampedOutputSettings(settings);
}

void writeOutputSettings(SettingsStore &store, const OutputSettings &settings)
{
    // It has to be a named local that lives until the function returns, so that all the writes
    // below fall within the batch.
    const SettingsBatch batch(store); // the file is written once, not once per key
    const auto write
        = [&store](const char *name, const QString &value) { store.write(section(), key(name), value); };
    write(outputkeys::kOpen, truthText(settings.open));
    write(outputkeys::kScreen, settings.screenName);
    write(outputkeys::kMirror, mirrorModeName(settings.mirror));
    write(outputkeys::kReadingLine, truthText(settings.readingLine));
    write(outputkeys::kLeftMargin, decimalText(settings.leftMarginPercent));
    write(outputkeys::kRightMargin, decimalText(settings.rightMarginPercent));
    write(outputkeys::kTextScale, decimalText(settings.textScale));
    // Stores one of two fixed words, the one for moving being the word readOutputSettings looks
    // for.
    write(outputkeys::kWhenScreenLost,
          key(settings.screenLoss == ScreenLoss::Close ? outputkeys::kLossClose : outputkeys::kLossMove));
}

} // namespace tellora
