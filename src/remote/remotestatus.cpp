/*
 * Builds the JSON that remote clients receive from a RemoteStatus. statusObject() makes the object
 * for embedding in a reply, and statusJson() turns that same object into text, so both forms carry
 * the same fields.
 */
#include "remote/remotestatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tellora {

namespace {
// Tenths of a percent are as fine as a phone can show.
double tenths(double value) { return std::round(value * 10.0) / 10.0; }
} // namespace

QJsonObject statusObject(const RemoteStatus &status)
{
    // An empty marker list still gives "markers":[], so a client can count on the field.
    // Percentages are rounded, 12.34 to 12.3.
    QJsonArray markers;
    for (const RemoteStatus::Marker &marker : status.markers)
        markers.append(QJsonObject {{QStringLiteral("index"), marker.index},
                                    {QStringLiteral("percent"), tenths(marker.percent)}});
    return QJsonObject {
        {QStringLiteral("running"), status.running},
        {QStringLiteral("marking"), status.marking},
        {QStringLiteral("fullScreen"), status.fullScreen},
        {QStringLiteral("direction"), status.directionUp ? QStringLiteral("up") : QStringLiteral("down")},
        {QStringLiteral("speed"), status.speed},
        {QStringLiteral("speedMin"), status.speedMin},
        {QStringLiteral("speedMax"), status.speedMax},
        {QStringLiteral("progress"), tenths(status.progress)},
        {QStringLiteral("timeLeft"), status.timeLeft},
        {QStringLiteral("markers"), markers},
    };
}

// RemoteService::statusMessage() cuts off the first byte of such text, so it has to begin directly
// with the brace, as the compact form does.
QByteArray statusJson(const RemoteStatus &status)
{
    return QJsonDocument(statusObject(status)).toJson(QJsonDocument::Compact);
}

} // namespace tellora
