#pragma once

#include "remote/remotecommand.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

namespace tellora {

// One OSC 1.0 message as it arrives in a UDP datagram: the address, then the arguments
// of the types a control desk sends (i int32, h int64, f float32, d float64, s string,
// T true, F false). Bundles, blobs and other types are refused with a reason.
struct OscMessage {
    QByteArray address;
    QList<QVariant> arguments;
};

struct OscParse {
    std::optional<OscMessage> message;
    QString error;
};

inline constexpr qsizetype kMaxOscDatagram = 64 * 1024;

OscParse parseOscMessage(QByteArrayView datagram);

// The access code and the command an OSC message carries: /tellora/<command> with the
// code as its first argument (a string) and, for SpeedSet and JumpToMarker, the number
// after it: /tellora/SpeedSet "CODE" 9. Command names are those of the JSON API in any
// case; /tellora/speed and /tellora/jump are short forms of SpeedSet and JumpToMarker.
struct OscCommand {
    QByteArray code;
    RemoteCommandParse parse;
};

OscCommand oscToCommand(const OscMessage &message);

// Encodes a message (tests and tools; the server itself never answers over UDP).
QByteArray encodeOscMessage(const OscMessage &message);

} // namespace tellora
