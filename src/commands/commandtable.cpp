/*
 * Holds the fixed table of toolbar buttons and answers lookups and translations from it. The table
 * keeps the English source texts, since QT_TRANSLATE_NOOP only marks them for the translation
 * tools. The real translation happens on each call of commandCaption or commandToolTip, so a newly
 * installed translator takes effect at the next call.
 */
#include "commands/commandtable.h"

#include <QCoreApplication>

namespace tellora {

namespace {

// The caption of Start carries five blanks on each side so the most used button is the
// widest; every tooltip has two blanks before its parenthesis.
constexpr std::array<CommandInfo, kCommandCount> kCommands {{
    {commandkeys::kEditText, QT_TRANSLATE_NOOP("Toolbar", "Edit Text"), "Edit",
     QT_TRANSLATE_NOOP("Toolbar", "Edit Text  (F2)"), "F2"},
    {commandkeys::kStart, QT_TRANSLATE_NOOP("Toolbar", "     Start     "), "Start",
     QT_TRANSLATE_NOOP("Toolbar", "Prompter Start  (F3)"), "F3"},
    {commandkeys::kStop, QT_TRANSLATE_NOOP("Toolbar", "Stop"), "Stop",
     QT_TRANSLATE_NOOP("Toolbar", "Prompter Stop  (F3)"), "F3"},
    {commandkeys::kReset, QT_TRANSLATE_NOOP("Toolbar", "Reset"), "Reset",
     QT_TRANSLATE_NOOP("Toolbar", "Reset  (F4)"), "F4"},
    {commandkeys::kMark, QT_TRANSLATE_NOOP("Toolbar", "Mark"), "Mark",
     QT_TRANSLATE_NOOP("Toolbar", "Mark  (F5)"), "F5"},
    {commandkeys::kJumpTo, QT_TRANSLATE_NOOP("Toolbar", "Jump To"), "JumpTo",
     QT_TRANSLATE_NOOP("Toolbar", "Jump To Marker  (F6)"), "F6"},
    {commandkeys::kUnmark, QT_TRANSLATE_NOOP("Toolbar", "Unmark"), "Unmark",
     QT_TRANSLATE_NOOP("Toolbar", "Unmark  (F7)"), "F7"},
    {commandkeys::kClearAll, QT_TRANSLATE_NOOP("Toolbar", "Clear All"), "ClearAll",
     QT_TRANSLATE_NOOP("Toolbar", "Clear All Markers  (F8)"), "F8"},
    {commandkeys::kFullScreen, QT_TRANSLATE_NOOP("Toolbar", "Full Screen"), "FullScreen",
     QT_TRANSLATE_NOOP("Toolbar", "Full Screen Toggle  (F9)"), "F9"},
    {commandkeys::kSpeedDown, QT_TRANSLATE_NOOP("Toolbar", "Speed Down"), "Minus",
     QT_TRANSLATE_NOOP("Toolbar", "Speed Down  (-)"), "-"},
    {commandkeys::kSpeedUp, QT_TRANSLATE_NOOP("Toolbar", "Speed Up"), "Plus",
     QT_TRANSLATE_NOOP("Toolbar", "Speed Up  (+)"), "+"},
    {commandkeys::kOptions, QT_TRANSLATE_NOOP("Toolbar", "Options"), "Options",
     QT_TRANSLATE_NOOP("Toolbar", "Options  (F10)"), "F10"},
    {commandkeys::kHelp, QT_TRANSLATE_NOOP("Toolbar", "Help"), "Help",
     QT_TRANSLATE_NOOP("Toolbar", "Help  (F1)"), "F1"},
    {commandkeys::kExit, QT_TRANSLATE_NOOP("Toolbar", "Exit"), "Exit",
     QT_TRANSLATE_NOOP("Toolbar", "Exit  (Esc)"), "Esc"},
}};

} // namespace

// The array size is fixed by kCommandCount: an extra entry without raising it does not compile,
// while a missing one would leave an entry of null pointers at the end.
const std::array<CommandInfo, kCommandCount> &commandTable() { return kCommands; }

const CommandInfo *findCommand(const QString &key)
{
    // The pointer returned leads into the static table, so it stays valid for the whole run and is
    // not the caller's to delete.
    for (const CommandInfo &command : kCommands) {
        if (key == QLatin1String(command.key))
            return &command;
    }
    // Mirror, Display, TalentOutput and Remote end here too: RunCommand knows them, but they have
    // no button.
    return nullptr;
}

QString commandCaption(const CommandInfo &command)
{
    // The context and the text must match the marked ones exactly, the blanks around Start
    // included, or the English text comes back.
    return QCoreApplication::translate("Toolbar", command.caption);
}

QString commandToolTip(const CommandInfo &command)
{
    return QCoreApplication::translate("Toolbar", command.toolTip);
}

} // namespace tellora
