#pragma once

#include "remote/remoteprompter.h"

namespace tellora {

class CommandDispatcher;

// Carries a checked remote command out through the dispatcher, and says what became of
// it: done, ignored (marking mode lets only "Exit" through) or refused (a speed outside
// the slider's range, a marker that does not exist).
CommandOutcome runRemoteCommand(CommandDispatcher &dispatcher, const RemoteCommand &command);

} // namespace tellora
