#pragma once

#include <QString>

#include <array>

namespace tellora {

// The command keys RunCommand is given, in toolbar order.
namespace commandkeys {
inline constexpr char kEditText[] = "EditText";
inline constexpr char kStart[] = "Start";
inline constexpr char kStop[] = "Stop";
inline constexpr char kReset[] = "Reset";
inline constexpr char kMark[] = "Mark";
inline constexpr char kJumpTo[] = "JumpTo";
inline constexpr char kUnmark[] = "Unmark";
inline constexpr char kClearAll[] = "ClearAll";
inline constexpr char kFullScreen[] = "FullScreen";
inline constexpr char kSpeedDown[] = "SpeedDown";
inline constexpr char kSpeedUp[] = "SpeedUp";
inline constexpr char kOptions[] = "Options";
inline constexpr char kHelp[] = "Help";
inline constexpr char kExit[] = "Exit";
// Not on the toolbar: the next mirror mode, and the Display panel that holds it.
inline constexpr char kMirror[] = "Mirror";
inline constexpr char kDisplay[] = "Display";
// Not on the toolbar either: the talent output on or off.
inline constexpr char kTalentOutput[] = "TalentOutput";
// Not on the toolbar either: the Remote control window.
inline constexpr char kRemote[] = "Remote";
} // namespace commandkeys

// One toolbar button: its command key, caption, image key in imgTools, tooltip and the
// key that reaches the same command (as the user reads it). Captions and tooltips are
// the English source texts; translate them with the "Toolbar" context.
struct CommandInfo {
    const char *key;
    const char *caption;
    const char *imageKey;
    const char *toolTip;
    const char *shortcut;
};

inline constexpr int kCommandCount = 14;

// The fourteen commands in toolbar order, left to right.
const std::array<CommandInfo, kCommandCount> &commandTable();

// The entry for a key, or nullptr when the key is not a command.
const CommandInfo *findCommand(const QString &key);

// Caption and tooltip in the user's language.
QString commandCaption(const CommandInfo &command);
QString commandToolTip(const CommandInfo &command);

} // namespace tellora
