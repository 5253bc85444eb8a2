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
    // Formatting the text brought with it (from a .docx, .odt, .md or .html script).
    struct StyleRun {
        qint32 start = 0;
        qint32 length = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        int sizeStep = 0; // steps larger (1..) or smaller (-1..) than the script's font
        std::optional<qint32> colour; // the text's own colour, 0x00BBGGRR
        friend bool operator==(const StyleRun &, const StyleRun &) = default;
    };
    enum class Alignment { Left, Centre, Right, Justify };
    struct ParagraphAlignment {
        qint32 paragraph = 0; // counted from 0
        Alignment alignment = Alignment::Left;
        friend bool operator==(const ParagraphAlignment &, const ParagraphAlignment &) = default;
    };
    struct Marker {
        qint32 start = 0;
        qint32 length = 0;
        QString text;
        friend bool operator==(const Marker &, const Marker &) = default;
    };

    QString text; // the script's plain text, lines separated by CR LF
    QList<StyleRun> styles;
    QList<ParagraphAlignment> alignments; // paragraphs not aligned left
    // Stretches in another colour than the script's text colour that is not the text's
    // own (marked text).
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
