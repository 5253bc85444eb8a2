#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tellora {

// `--remote HOST:PORT`: an IP address (IPv6 in brackets) or "localhost", and a port.
// Names other than localhost are refused: looking one up could send traffic elsewhere.
struct RemoteEndpoint {
    QString host; // a literal address
    quint16 port = 0;
};

std::optional<RemoteEndpoint> parseRemoteEndpoint(const QString &text, QString *error);

} // namespace tellora
