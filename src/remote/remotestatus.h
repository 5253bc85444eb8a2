#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QJsonObject;

namespace tellora {

// What a remote sees of the prompter. Deliberately no text: neither the script, nor a
// marker's words, nor a file name or setting ever leaves the program.
struct RemoteStatus {
    struct Marker {
        qint32 index = 0; // 1-based, as JumpToMarker takes it
        double percent = 0; // where it starts, as a share of the script's characters
    };

    bool running = false;
    bool marking = false;
    bool fullScreen = false;
    bool directionUp = false;
    int speed = 0;
    int speedMin = 0;
    int speedMax = 0;
    double progress = 0; // percent, as the progress bar shows it
    QString timeLeft; // as the time-left label shows it, "m:ss"
    QList<Marker> markers;
};

// {"running":true,"speed":9,...}: the object, to go inside another reply, and as
// compact JSON text.
QJsonObject statusObject(const RemoteStatus &status);
QByteArray statusJson(const RemoteStatus &status);

} // namespace tellora
