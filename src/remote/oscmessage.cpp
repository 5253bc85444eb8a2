/*
 * Reads OSC datagrams into messages, turns messages into remote commands and writes messages back
 * to bytes. parseOscMessage walks the datagram with one position that the read helpers advance:
 * address, type tags, then the argument each tag calls for. oscToCommand takes the access code and
 * an optional number from the result and leaves the check of command and number to
 * makeRemoteCommand, but it does not judge the code itself. The QVariant types chosen while
 * parsing are the ones oscToCommand tests for, so the two must change together.
 */
#include "remote/oscmessage.h"

#include <QtEndian>

#include <cstring>

namespace tellora {

namespace {

// An OSC string: ASCII up to a NUL, padded with NULs to a multiple of four bytes.
bool readString(QByteArrayView data, qsizetype &pos, QByteArray &out)
{
    const qsizetype nul = data.indexOf('\0', pos);
    if (nul < 0)
        return false;
    out = data.sliced(pos, nul - pos).toByteArray();
    // Rounds up past at least one NUL: a NUL at 5 gives 8, and one at 8 gives 12. This counts from
    // the start of the datagram, which works because pos is a multiple of four whenever a string
    // begins: strings are padded and numbers take 4 or 8 bytes.
    const qsizetype next = (nul + 4) & ~qsizetype(3);
    if (next > data.size())
        return false;
    // Padding that is not NUL means the string and the data after it are out of step, so the
    // packet is refused.
    for (qsizetype i = nul; i < next; ++i) {
        if (data[i] != '\0')
            return false;
    }
    pos = next;
    return true;
}

// Checks the bytes left before reading, and moves pos only on success.
template<typename T> bool readBig(QByteArrayView data, qsizetype &pos, T &out)
{
    if (data.size() - pos < qsizetype(sizeof(T)))
        return false;
    out = qFromBigEndian<T>(data.data() + pos);
    pos += sizeof(T);
    return true;
}

OscParse fail(const QString &reason)
{
    OscParse result;
    result.error = reason;
    return result;
}

// One NUL is added even when the text already fills four bytes: "CODE" becomes 8 bytes. The
// padding looks at the size of the whole buffer, so out must be a multiple of four long
// beforehand.
void appendPadded(QByteArray &out, const QByteArray &text)
{
    out += text;
    out += '\0';
    while (out.size() % 4)
        out += '\0';
}

template<typename T> void appendBig(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

OscParse parseOscMessage(QByteArrayView datagram)
{
    if (datagram.size() > kMaxOscDatagram)
        return fail(QStringLiteral("the datagram is larger than 64 KB"));
    if (datagram.size() % 4 != 0)
        return fail(QStringLiteral("an OSC packet is a multiple of four bytes"));
    // Tested before the address, because a bundle would otherwise be refused with the less helpful
    // message about a missing address.
    if (datagram.startsWith("#bundle"))
        return fail(QStringLiteral("OSC bundles are not accepted; send single messages"));
    qsizetype pos = 0;
    OscMessage message;
    // An empty datagram passes the size checks above and is refused here, as no NUL is found.
    if (!readString(datagram, pos, message.address) || !message.address.startsWith('/'))
        return fail(QStringLiteral("the packet does not start with an OSC address"));
    for (char c : message.address) {
        if (quint8(c) <= 0x20 || quint8(c) >= 0x7f)
            return fail(QStringLiteral("the address holds a character OSC does not allow"));
    }
    if (pos == datagram.size())
        return {message, {}}; // old senders leave out an empty type tag string
    QByteArray tags;
    if (!readString(datagram, pos, tags) || !tags.startsWith(','))
        return fail(QStringLiteral("the type tag string is missing"));
    // Starts at 1 to skip the comma.
    for (qsizetype t = 1; t < tags.size(); ++t) {
        switch (tags[t]) {
        case 'i': {
            qint32 v = 0;
            if (!readBig(datagram, pos, v))
                return fail(QStringLiteral("an int32 argument is cut short"));
            // Widened to 64 bits, so that 'i' and 'h' arguments reach oscToCommand as one type,
            // LongLong; 'f' and 'd' likewise both become Double.
            message.arguments.append(QVariant(qint64(v)));
            break;
        }
        case 'h': {
            qint64 v = 0;
            if (!readBig(datagram, pos, v))
                return fail(QStringLiteral("an int64 argument is cut short"));
            message.arguments.append(QVariant(v));
            break;
        }
        case 'f': {
            quint32 bits = 0;
            if (!readBig(datagram, pos, bits))
                return fail(QStringLiteral("a float32 argument is cut short"));
            float v;
            // The byte order is turned on the integer and the bits are then copied into the float:
            // 0x41100000 becomes 9.0.
            std::memcpy(&v, &bits, sizeof v);
            message.arguments.append(QVariant(double(v)));
            break;
        }
        case 'd': {
            quint64 bits = 0;
            if (!readBig(datagram, pos, bits))
                return fail(QStringLiteral("a float64 argument is cut short"));
            double v;
            std::memcpy(&v, &bits, sizeof v);
            message.arguments.append(QVariant(v));
            break;
        }
        case 's': {
            QByteArray text;
            if (!readString(datagram, pos, text))
                return fail(QStringLiteral("a string argument is not terminated"));
            // Kept as a QByteArray, not a QString; oscToCommand accepts the access code in that
            // type alone.
            message.arguments.append(QVariant(text));
            break;
        }
        // T and F carry their value in the tag and take no bytes from the argument data.
        case 'T':
            message.arguments.append(QVariant(true));
            break;
        case 'F':
            message.arguments.append(QVariant(false));
            break;
        default:
            return fail(QStringLiteral("argument type '%1' is not accepted").arg(QChar::fromLatin1(tags[t])));
        }
    }
    // Leftover bytes mean that tags and data disagree, so the message is refused as a whole.
    if (pos != datagram.size())
        return fail(QStringLiteral("bytes follow the last argument"));
    return {message, {}};
}

OscCommand oscToCommand(const OscMessage &message)
{
    OscCommand result;
    static const QByteArray prefix("/tellora/");
    if (!message.address.startsWith(prefix)) {
        result.parse.error = QStringLiteral("OSC addresses start with /tellora/");
        return result;
    }
    if (message.arguments.isEmpty() || message.arguments.constFirst().typeId() != QMetaType::QByteArray) {
        result.parse.error = QStringLiteral("the access code must be the first argument, as a string");
        return result;
    }
    // Set before the command is looked up, so the errors below still carry the code. It stays
    // empty when the prefix or the first argument is wrong.
    result.code = message.arguments.constFirst().toByteArray();

    // The name is compared in lower case, but the prefix above is not: "/tellora/NUDGEUP" is
    // found, "/Tellora/NudgeUp" is refused.
    const QByteArray name = message.address.sliced(prefix.size()).toLower();
    QString command;
    if (name == "speed")
        command = QStringLiteral("SpeedSet");
    else if (name == "jump")
        command = QStringLiteral("JumpToMarker");
    for (const RemoteCommandInfo &info : remoteCommandTable()) {
        // The table's own spelling is passed on, because makeRemoteCommand compares names with
        // their case.
        if (command.isEmpty() && name == QByteArray(info.name).toLower())
            command = QLatin1String(info.name);
    }
    if (command.isEmpty()) {
        // An address can be nearly as long as the datagram, so the message quotes its first 64
        // bytes.
        result.parse.error
            = QStringLiteral("unknown OSC command %1").arg(QString::fromLatin1(message.address.left(64)));
        return result;
    }
    if (message.arguments.size() > 2) {
        result.parse.error = QStringLiteral("too many arguments");
        return result;
    }
    std::optional<double> argument;
    if (message.arguments.size() == 2) {
        const QVariant &value = message.arguments.at(1);
        if (value.typeId() == QMetaType::LongLong)
            argument = double(value.toLongLong());
        else if (value.typeId() == QMetaType::Double)
            argument = value.toDouble();
        else {
            result.parse.error = QStringLiteral("the argument after the access code must be a number");
            return result;
        }
    }
    // This refuses 9.5, a missing number, or a number for a command that takes none.
    result.parse = makeRemoteCommand(command, argument);
    return result;
}

// The tags stand before the arguments but grow with them, so both are gathered apart and joined at
// the end. "/tellora/SpeedSet" with "CODE" and the int 9 takes 20 bytes of address, 4 of tags
// (",si") and 12 of arguments, 36 in all.
QByteArray encodeOscMessage(const OscMessage &message)
{
    QByteArray out;
    appendPadded(out, message.address);
    QByteArray tags(",");
    QByteArray payload;
    for (const QVariant &value : message.arguments) {
        switch (value.typeId()) {
        case QMetaType::Int:
            tags += 'i';
            appendBig(payload, qint32(value.toInt()));
            break;
        case QMetaType::LongLong:
            tags += 'h';
            appendBig(payload, qint64(value.toLongLong()));
            break;
        case QMetaType::Float: {
            tags += 'f';
            const float f = value.toFloat();
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            appendBig(payload, bits);
            break;
        }
        case QMetaType::Double: {
            tags += 'd';
            const double d = value.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            appendBig(payload, bits);
            break;
        }
        case QMetaType::Bool:
            tags += value.toBool() ? 'T' : 'F';
            break;
        // Other types go out as strings in whatever form QVariant's toByteArray gives them.
        default:
            tags += 's';
            appendPadded(payload, value.toByteArray());
            break;
        }
    }
    appendPadded(out, tags);
    out += payload;
    return out;
}

} // namespace tellora
