#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tellora {

// What the prompter keeps between runs (the hot exit). Positions are the script box's
// character positions (from 0, a line break counting as CR and LF).
struct SessionData {
    struct ColourRun {
        qint32 start = 0;
        qint32 length = 0;
        qint32 colour = 0; // colour value, 0x00BBGGRR
        friend bool operator==(const ColourRun &, const ColourRun &) = default;
    };
    struct Marker {
        qint32 start = 0;
        qint32 length = 0;
        QString text;
        friend bool operator==(const Marker &, const Marker &) = default;
    };

    QString text; // the script's plain text, lines separated by CR LF
    // Stretches whose colour differs from the script's text colour (marked text).
    QList<ColourRun> colours;
    QList<Marker> markers;
    // The place: the character at the reading line (the window may be another size next
    // time, so a pixel offset would not find it again).
    qint32 readingCharacter = 0;
    float intoLine = 0; // twips from the top of that character's line to the reading line
    qint32 speed = 1;
    bool directionUp = true;
    // The Edit Text window's text, when the program ended while it was open.
    std::optional<QString> editorText;

    friend bool operator==(const SessionData &, const SessionData &) = default;
};

} // namespace tellora
