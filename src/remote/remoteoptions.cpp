/*
 * Splits HOST:PORT at the last colon and checks each half by its form alone, without a name
 * lookup. Each refusal sets *error and returns std::nullopt.
 */
#include "remote/remoteoptions.h"

#include <QRegularExpression>

namespace tellora {

namespace {

bool isIpv4(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // The pattern admits 999; this holds each part to 255.
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255)
            return false;
    }
    return true;
}

bool isIpv6(const QString &text)
{
    // The dot is for forms that end in an IPv4 address, such as ::ffff:10.0.0.5.
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    return text.contains(QLatin1Char(':')) && pattern.match(text).hasMatch();
}

} // namespace

std::optional<RemoteEndpoint> parseRemoteEndpoint(const QString &text, QString *error)
{
    // The last colon, since an IPv6 host has its own: [::1]:8765 gives [::1] and 8765. At position
    // 0 the host would be empty.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        *error = QStringLiteral("--remote needs HOST:PORT, for example 127.0.0.1:8765");
        return std::nullopt;
    }
    QString host = text.left(colon);
    bool ok = false;
    const int port = text.sliced(colon + 1).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        *error = QStringLiteral("the port of --remote must be a number from 0 to 65535");
        return std::nullopt;
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.sliced(1, host.size() - 2);
    // Done before the address check, which would refuse the name.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("127.0.0.1");
    if (!isIpv4(host) && !isIpv6(host)) {
        *error = QStringLiteral("the host of --remote must be an IP address or localhost");
        return std::nullopt;
    }
    return RemoteEndpoint {host, quint16(port)};
}

} // namespace tellora
