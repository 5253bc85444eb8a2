#pragma once

#include "remote/remotestatus.h"

#include <QString>

namespace tellora {

struct RemoteCommand;

struct CommandOutcome {
    enum class Result { Done, Ignored, Refused };
    Result result = Result::Done;
    QString reason; // for Ignored and Refused
};

// The prompter as the remote server sees it.
class RemotePrompter {
public:
    virtual ~RemotePrompter() = default;
    virtual RemoteStatus status() const = 0;
    virtual CommandOutcome execute(const RemoteCommand &command) = 0;
};

} // namespace tellora
