#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>

namespace tellora {

// What a remote command does to the prompter. Dispatch runs a command key through the
// dispatcher; the others are the dispatcher's operations with an argument.
enum class RemoteAction { Dispatch, SpeedSet, JumpToMarker, DirectionUp, DirectionDown, NudgeUp, NudgeDown };

struct RemoteCommand {
    RemoteAction action = RemoteAction::Dispatch;
    QString key; // the dispatcher's command key, for Dispatch
    qint32 argument = 0; // SpeedSet: the speed; JumpToMarker: the 1-based marker position
};

// One command the remote accepts. argumentName is the JSON field it needs, or nullptr.
struct RemoteCommandInfo {
    const char *name;
    RemoteAction action;
    const char *argumentName;
};

// Every command the remote accepts; nothing else exists for it.
std::span<const RemoteCommandInfo> remoteCommandTable();

// A command or, when there is none, the reason for the client (one sentence).
struct RemoteCommandParse {
    std::optional<RemoteCommand> command;
    QString error;
    QString id; // the client's own request id (WebSocket), empty when not given
};

// Looks a command up by its exact name and checks its argument. A missing argument is
// std::nullopt; a present one must be a whole number in qint32.
RemoteCommandParse makeRemoteCommand(const QString &name, std::optional<double> argument);

// {"command":"SpeedSet","value":9}, {"command":"JumpToMarker","index":2}, {"command":"Start"};
// "id" (a string or number of at most 64 characters) may come along on the WebSocket.
// Any other field is an error, so a typo is not silently dropped.
RemoteCommandParse parseCommandJson(QByteArrayView json);

} // namespace tellora
