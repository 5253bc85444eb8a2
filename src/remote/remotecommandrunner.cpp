/*
 * Turns a checked remote command into a call on the dispatcher, after testing what only the host's
 * present state can tell: marking mode, the speed range and the number of markers. A command that
 * passes these tests counts as done; what the dispatcher does with it is not reported back.
 */
#include "remote/remotecommandrunner.h"

#include "commands/commanddispatcher.h"
#include "commands/commandhost.h"
#include "remote/remotecommand.h"

namespace tellora {

CommandOutcome runRemoteCommand(CommandDispatcher &dispatcher, const RemoteCommand &command)
{
    const CommandHost &host = dispatcher.host();
    // Tested before the switch, so marking mode holds back every action, Dispatch included.
    if (host.marking())
        return {
            CommandOutcome::Result::Ignored,
            QStringLiteral("the operator is marking a stretch of the script; commands wait until that ends")};
    switch (command.action) {
    case RemoteAction::Dispatch:
        dispatcher.RunCommand(command.key);
        break;
    case RemoteAction::SpeedSet:
        if (command.argument < host.speedMin() || command.argument > host.speedMax())
            return {CommandOutcome::Result::Refused,
                    QStringLiteral("\"value\" must be between %1 and %2")
                        .arg(host.speedMin())
                        .arg(host.speedMax())};
        dispatcher.SetSpeed(command.argument);
        break;
    case RemoteAction::JumpToMarker: {
        const qint32 count = host.markerCount();
        // The position is 1-based: with three markers 1 to 3 pass, while 0 and 4 are refused.
        if (command.argument < 1 || command.argument > count)
            return {CommandOutcome::Result::Refused,
                    count == 0 ? QStringLiteral("there are no markers")
                               : QStringLiteral("\"index\" must be between 1 and %1").arg(count)};
        dispatcher.JumpToMarkerAt(command.argument);
        break;
    }
    case RemoteAction::DirectionUp:
    case RemoteAction::DirectionDown:
        dispatcher.SetDirection(command.action == RemoteAction::DirectionUp);
        break;
    case RemoteAction::NudgeUp:
    case RemoteAction::NudgeDown:
        // Up is -1 and down is 1.
        dispatcher.Nudge(command.action == RemoteAction::NudgeUp ? -1 : 1);
        break;
    }
    return {};
}

} // namespace tellora
