/*
 * Decides which commands the remote may give and checks their arguments, whether they come as JSON
 * or as a name with a number. Both ways end in makeCommand, so the rules for names and numbers are
 * the same for each. parseCommandJson adds the checks on the JSON fields and hands the caller's id
 * back with the result, so an answer can be matched to its request. Nothing is carried out here; a
 * result holds either a command or an error.
 */
#include "remote/remotecommand.h"

#include "commands/commandtable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <array>
#include <cmath>
#include <limits>

namespace tellora {

namespace {

using namespace commandkeys;

// A command missing from this table cannot be given remotely. The third column names the JSON
// field of a required number, null where none is taken. The array size must match the rows: a
// spare entry would have a null name.
constexpr std::array<RemoteCommandInfo, 13> kRemoteCommands {{
    {kStart, RemoteAction::Dispatch, nullptr},
    {kStop, RemoteAction::Dispatch, nullptr},
    {kReset, RemoteAction::Dispatch, nullptr},
    {kSpeedUp, RemoteAction::Dispatch, nullptr},
    {kSpeedDown, RemoteAction::Dispatch, nullptr},
    {kFullScreen, RemoteAction::Dispatch, nullptr},
    {kClearAll, RemoteAction::Dispatch, nullptr},
    {"SpeedSet", RemoteAction::SpeedSet, "value"},
    {"JumpToMarker", RemoteAction::JumpToMarker, "index"},
    {"DirectionUp", RemoteAction::DirectionUp, nullptr},
    {"DirectionDown", RemoteAction::DirectionDown, nullptr},
    {"NudgeUp", RemoteAction::NudgeUp, nullptr},
    {"NudgeDown", RemoteAction::NudgeDown, nullptr},
}};

// Limits the id, and also how much of an unknown name or field is quoted back in an error.
constexpr qsizetype kMaxIdLength = 64;

RemoteCommandParse failure(const QString &reason)
{
    RemoteCommandParse result;
    result.error = reason;
    return result;
}

// Names are matched with their case, so "speedset" finds nothing; oscToCommand therefore looks up
// the proper spelling first.
const RemoteCommandInfo *findRemoteCommand(const QString &name)
{
    for (const RemoteCommandInfo &candidate : kRemoteCommands) {
        if (name == QLatin1String(candidate.name))
            return &candidate;
    }
    return nullptr;
}

// The command `name` stands for (info, or null when the remote has none of that name).
RemoteCommandParse makeCommand(const RemoteCommandInfo *info, const QString &name,
                               std::optional<double> argument)
{
    if (!info) {
        // The commands that open a window on the prompter's screen, or end the program,
        // would leave the operator with a dialog nobody there asked for.
        if (findCommand(name))
            return failure(QStringLiteral("\"%1\" is a command of the prompter's own screen and cannot be "
                                          "given remotely")
                               .arg(name.left(kMaxIdLength)));
        return failure(QStringLiteral("unknown command \"%1\"").arg(name.left(kMaxIdLength)));
    }
    RemoteCommand command;
    command.action = info->action;
    // The key is filled in for Dispatch alone; the other actions are told apart by the action
    // itself.
    if (info->action == RemoteAction::Dispatch)
        command.key = QLatin1String(info->name);
    if (!info->argumentName) {
        if (argument)
            return failure(QStringLiteral("\"%1\" takes no argument").arg(name));
    } else {
        const QString field = QLatin1String(info->argumentName);
        if (!argument)
            return failure(QStringLiteral("\"%1\" needs \"%2\", a whole number").arg(name, field));
        const double v = *argument;
        // 9.0 passes, 9.5 fails the trunc test and 3000000000 the range test. The range must be
        // checked before the cast below, as converting a double that does not fit is undefined.
        // Both limits are exact in a double.
        if (!std::isfinite(v) || v != std::trunc(v) || v < double(std::numeric_limits<qint32>::min())
            || v > double(std::numeric_limits<qint32>::max()))
            return failure(QStringLiteral("\"%1\" must be a whole number").arg(field));
        command.argument = qint32(v);
    }
    RemoteCommandParse result;
    result.command = command;
    return result;
}

} // namespace

// The span points at a constant array that lives as long as the program, so it may be kept.
std::span<const RemoteCommandInfo> remoteCommandTable() { return kRemoteCommands; }

RemoteCommandParse makeRemoteCommand(const QString &name, std::optional<double> argument)
{
    return makeCommand(findRemoteCommand(name), name, argument);
}

// For {"id":7,"command":"SpeedSet","value":9} the result has the id "7" and the argument 9. Errors
// found before the id is accepted come back without one.
RemoteCommandParse parseCommandJson(QByteArrayView json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return failure(QStringLiteral("the body is not valid JSON (%1 at offset %2)")
                           .arg(error.errorString())
                           .arg(error.offset));
    if (!document.isObject())
        return failure(QStringLiteral("the body must be a JSON object such as {\"command\":\"Start\"}"));
    const QJsonObject object = document.object();

    QString id;
    const QJsonValue idValue = object.value(QLatin1String("id"));
    if (idValue.isString())
        id = idValue.toString();
    else if (idValue.isDouble())
        id = QString::number(idValue.toDouble(), 'g', 17);
    else if (!idValue.isUndefined())
        return failure(QStringLiteral("\"id\" must be a string or a number"));
    if (id.size() > kMaxIdLength)
        return failure(QStringLiteral("\"id\" is longer than %1 characters").arg(kMaxIdLength));

    const QJsonValue commandValue = object.value(QLatin1String("command"));
    if (!commandValue.isString()) {
        RemoteCommandParse result = failure(QStringLiteral("\"command\" must be given, as a string"));
        result.id = id;
        return result;
    }
    const QString name = commandValue.toString();

    std::optional<double> argument;
    QString argumentField;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString field = it.key();
        if (field == QLatin1String("command") || field == QLatin1String("id"))
            continue;
        // Besides "command" and "id", one number field is allowed. With both "value" and "index"
        // given, the second one met is reported as unexpected.
        if ((field != QLatin1String("value") && field != QLatin1String("index")) || argument) {
            RemoteCommandParse result
                = failure(QStringLiteral("unexpected field \"%1\"").arg(field.left(kMaxIdLength)));
            result.id = id;
            return result;
        }
        if (!it.value().isDouble()) {
            RemoteCommandParse result = failure(QStringLiteral("\"%1\" must be a whole number").arg(field));
            result.id = id;
            return result;
        }
        argument = it.value().toDouble();
        // Remembered because makeCommand sees the number but not the field it came in.
        argumentField = field;
    }

    const RemoteCommandInfo *info = findRemoteCommand(name);
    RemoteCommandParse result = makeCommand(info, name, argument);
    // The field must be the one this command names: "index" for a speed is a mistake.
    if (result.command && info->argumentName && argumentField != QLatin1String(info->argumentName))
        result = failure(QStringLiteral("\"%1\" needs \"%2\", not \"%3\"")
                             .arg(name, QLatin1String(info->argumentName), argumentField));
    // Set last, because both makeCommand and failure return a result without an id.
    result.id = id;
    return result;
}

} // namespace tellora
