#pragma once

#include "display/mirrormode.h"

#include <QString>

namespace tellora {

class SettingsStore;

// What happens to the open output when its screen goes away.
enum class ScreenLoss {
    Close, // the output closes; it can be opened again once a screen is there
    MoveToAnotherScreen, // another screen takes it, the main window's when no other is left
};

// How the talent output shows the script, kept in its own section of the settings file.
struct OutputSettings {
    MirrorMode mirror = MirrorMode::None; // its own, apart from the operator's
    bool readingLine = true; // the translucent band shown on the output too
    double leftMarginPercent = 0; // of the output screen's width
    double rightMarginPercent = 0;
    double textScale = 1; // on top of the fit of the operator's width to the screen's
    QString screenName; // the screen chosen last; empty: none chosen yet
    ScreenLoss screenLoss = ScreenLoss::Close;
    bool open = false; // open when the program last changed it: reopened at start

    bool operator==(const OutputSettings &) const = default;
};

// Limits a hand-edited file cannot get past: the text keeps at least a fifth of the width.
inline constexpr double kMaxMarginPercent = 40;
inline constexpr double kMinTextScale = 0.25;
inline constexpr double kMaxTextScale = 4;

// The same settings inside the limits (margins 0..40 % each, scale 0.25..4; a value
// that is not a number gives the default).
OutputSettings clampedOutputSettings(OutputSettings settings);

// Reads the section; a key missing or unreadable gives its default (nothing is written).
OutputSettings readOutputSettings(const SettingsStore &store);
// Writes every key of the section.
void writeOutputSettings(SettingsStore &store, const OutputSettings &settings);

namespace outputkeys {
inline constexpr char kSection[] = "Output";
inline constexpr char kOpen[] = "Open";
inline constexpr char kScreen[] = "Screen";
inline constexpr char kMirror[] = "Mirror";
inline constexpr char kReadingLine[] = "ReadingLine";
inline constexpr char kLeftMargin[] = "LeftMarginPercent";
inline constexpr char kRightMargin[] = "RightMarginPercent";
inline constexpr char kTextScale[] = "TextScale";
inline constexpr char kWhenScreenLost[] = "WhenScreenLost";
inline constexpr char kLossClose[] = "close";
inline constexpr char kLossMove[] = "move";
} // namespace outputkeys

} // namespace tellora
