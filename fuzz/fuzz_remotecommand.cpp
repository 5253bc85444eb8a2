// Feeds arbitrary bytes to what the remote control reads from the network: the request
// head, the JSON command and the OSC datagram. The first byte picks the reader. Beyond
// "no crash, no undefined behaviour" it checks properties the readers must keep.
#include "remote/httprequest.h"
#include "remote/oscmessage.h"
#include "remote/remotecommand.h"

#include <cstdint>
#include <cstdlib>

using namespace tellora;

namespace {

void checkCommand(const RemoteCommandParse &parse)
{
    // Exactly one of a command and a reason.
    if (parse.command.has_value() == !parse.error.isEmpty())
        std::abort();
    if (parse.command && parse.command->action == RemoteAction::Dispatch && parse.command->key.isEmpty())
        std::abort();
}

void http(QByteArrayView data)
{
    const HttpHeadParse parse = parseHttpHead(data);
    switch (parse.state) {
    case HttpHeadParse::State::Complete:
        if (parse.headLength <= 0 || parse.headLength > data.size()
            || parse.headLength > httplimits::kMaxHead)
            std::abort();
        if (parse.head.contentLength < 0 || parse.head.contentLength > httplimits::kMaxBody)
            std::abort();
        if (parse.head.path.isEmpty() || parse.head.path.at(0) != '/'
            || parse.head.headers.size() > httplimits::kMaxHeaders)
            std::abort();
        break;
    case HttpHeadParse::State::Error:
        if (parse.errorReason.isEmpty() || parse.errorStatus < 400 || parse.errorStatus > 505)
            std::abort();
        break;
    case HttpHeadParse::State::Incomplete:
        // More data can only help while the head is within its limit.
        if (data.size() > httplimits::kMaxHead)
            std::abort();
        break;
    }
}

void osc(QByteArrayView data)
{
    const OscParse parse = parseOscMessage(data);
    if (parse.message.has_value() == !parse.error.isEmpty())
        std::abort();
    if (!parse.message)
        return;
    // What was read encodes back to the same message.
    const OscParse again = parseOscMessage(encodeOscMessage(*parse.message));
    if (!again.message || again.message->address != parse.message->address
        || again.message->arguments.size() != parse.message->arguments.size())
        std::abort();
    const OscCommand command = oscToCommand(*parse.message);
    checkCommand(command.parse);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        checkCommand(parseCommandJson(rest));
        break;
    case 1:
        osc(rest);
        break;
    default:
        http(rest);
        break;
    }
    return 0;
}
