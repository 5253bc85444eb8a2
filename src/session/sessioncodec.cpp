/*
 * Turns a session into indented JSON and back. encodeSession writes every part of the session and
 * leaves out only what a reader can fill in itself. decodeSession first checks that the bytes are
 * a session of a version it knows, then fills a local copy list by list, using the small read
 * helpers, and hands that copy over only at the end. Damage in the text or in one of the lists
 * refuses the whole file, while odd values for the place, speed or direction fall back to
 * defaults. Both directions share the key names and the alignment table, so a change to one side
 * needs the same change to the other.
 */
#include "session/sessioncodec.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace tellora {

namespace {

// The highest version decodeSession accepts as well as the one encodeSession writes: raising it
// makes programs with the lower number refuse the new files.
constexpr int kFormatVersion = 1;
const char *const kFormatName = "tellora-session";

QString tr(const char *text) { return QCoreApplication::translate("SessionCodec", text); }

// A JSON number that is a whole qint32; anything else is a damaged file.
bool readInt(const QJsonObject &object, const char *key, qint32 &value)
{
    // A missing key gives an undefined value, which is not a number either, so absent and wrongly
    // typed look the same to the caller.
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isDouble())
        return false;
    // JSON numbers arrive as doubles: 3.0 passes as 3, while 2.5 differs from its floor and fails.
    // The range is tested before the cast below because converting a double that does not fit a
    // qint32 is undefined. On failure `value` keeps what it had.
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
        || d > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(d);
    return true;
}

// Shared by styles, colours and markers. A length of 0 passes; a negative start or length does
// not.
bool readStretch(const QJsonObject &object, qint32 &start, qint32 &length)
{
    return readInt(object, "start", start) && readInt(object, "length", length) && start >= 0 && length >= 0;
}

// Indexed by SessionData::Alignment, so the order must follow the enum: Left is 0, Justify is 3.
// The words are stored in session files, and renaming one makes files that use the old word count
// as damaged.
const char *const kAlignmentNames[] = {"left", "centre", "right", "justify"};

// An absent flag is fine and leaves `value` alone, because encodeSession writes a flag only when
// it is true. A flag that is present must be a real JSON boolean: 1 or "true" fails.
bool readFlag(const QJsonObject &object, const char *key, bool &value)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    value = v.toBool();
    return v.isBool();
}

// Expects a freshly made run, since keys that are absent leave its defaults in place. It may
// return false with the run half filled; the caller then drops it.
bool readStyle(const QJsonObject &object, SessionData::StyleRun &run)
{
    if (!readStretch(object, run.start, run.length) || !readFlag(object, "bold", run.bold)
        || !readFlag(object, "italic", run.italic) || !readFlag(object, "underline", run.underline)
        || !readFlag(object, "strike", run.strike))
        return false;
    // Absent means the script's own size, step 0. When present it must lie within -10 to 10, so 11
    // refuses the file instead of being clamped.
    if (object.contains(QStringLiteral("sizeStep"))) {
        qint32 step = 0;
        if (!readInt(object, "sizeStep", step) || step < -10 || step > 10)
            return false;
        run.sizeStep = step;
    }
    // The key's presence matters apart from its value: without it the optional stays empty, with 0
    // the run is explicitly black.
    if (object.contains(QStringLiteral("colour"))) {
        qint32 colour = 0;
        if (!readInt(object, "colour", colour) || colour < 0 || colour > 0xFFFFFF)
            return false;
        run.colour = colour;
    }
    return true;
}

} // namespace

QByteArray encodeSession(const SessionData &session)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormatName));
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("text"), session.text);
    QJsonArray styles;
    for (const SessionData::StyleRun &run : session.styles) {
        QJsonObject style {{QStringLiteral("start"), run.start}, {QStringLiteral("length"), run.length}};
        // Only what differs from plain text, so a reader sees at a glance what a run is.
        if (run.bold)
            style.insert(QStringLiteral("bold"), true);
        if (run.italic)
            style.insert(QStringLiteral("italic"), true);
        if (run.underline)
            style.insert(QStringLiteral("underline"), true);
        if (run.strike)
            style.insert(QStringLiteral("strike"), true);
        if (run.sizeStep != 0)
            style.insert(QStringLiteral("sizeStep"), run.sizeStep);
        // Tests whether a colour is set, not whether it is nonzero, so black (0) is written too.
        if (run.colour)
            style.insert(QStringLiteral("colour"), *run.colour);
        styles.append(style);
    }
    root.insert(QStringLiteral("styles"), styles);
    QJsonArray alignments;
    // The enum value is the index into the name table, so Right (2) is written as "right".
    for (const SessionData::ParagraphAlignment &paragraph : session.alignments)
        alignments.append(QJsonObject {
            {QStringLiteral("paragraph"), paragraph.paragraph},
            {QStringLiteral("alignment"), QLatin1String(kAlignmentNames[int(paragraph.alignment)])}});
    root.insert(QStringLiteral("alignments"), alignments);
    QJsonArray colours;
    for (const SessionData::ColourRun &run : session.colours)
        colours.append(QJsonObject {{QStringLiteral("start"), run.start},
                                    {QStringLiteral("length"), run.length},
                                    {QStringLiteral("colour"), run.colour}});
    root.insert(QStringLiteral("colours"), colours);
    QJsonArray markers;
    for (const SessionData::Marker &marker : session.markers)
        markers.append(QJsonObject {{QStringLiteral("start"), marker.start},
                                    {QStringLiteral("length"), marker.length},
                                    {QStringLiteral("text"), marker.text}});
    root.insert(QStringLiteral("markers"), markers);
    root.insert(QStringLiteral("readingCharacter"), session.readingCharacter);
    root.insert(QStringLiteral("intoLine"), double(session.intoLine));
    root.insert(QStringLiteral("speed"), session.speed);
    root.insert(QStringLiteral("directionUp"), session.directionUp);
    // An empty text is still written: it says the edit window was open with nothing in it, which
    // differs from no key at all.
    if (session.editorText)
        root.insert(QStringLiteral("editorText"), *session.editorText);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool decodeSession(const QByteArray &bytes, SessionData &session, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = tr("It is not a saved session (%1).").arg(parseError.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    // The format name is checked before the version, so some other JSON file is not mistaken for a
    // session with a bad version.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)) {
        error = tr("It is not a saved session.");
        return false;
    }
    qint32 version = 0;
    if (!readInt(root, "version", version) || version < 1) {
        error = tr("Its format version is missing.");
        return false;
    }
    if (version > kFormatVersion) {
        error = tr("It was written by a newer Tellora (format version %1).").arg(version);
        return false;
    }

    // Everything is read into this copy, so each early return below leaves the caller's session as
    // it was.
    SessionData read;
    const QJsonValue text = root.value(QStringLiteral("text"));
    if (!text.isString()) {
        error = tr("The script's text is missing.");
        return false;
    }
    read.text = text.toString();
    // Keeps its %1 open; each list below puts its own name there when one of its entries is bad.
    const QString damaged = tr("The list of %1 is damaged.");
    // toArray() gives an empty array for a missing key or a value that is not an array, so an
    // absent list reads as an empty one. Only a bad entry inside a list refuses the file.
    for (const QJsonValue &value : root.value(QStringLiteral("styles")).toArray()) {
        SessionData::StyleRun run;
        if (!value.isObject() || !readStyle(value.toObject(), run)) {
            error = damaged.arg(tr("formatted stretches"));
            return false;
        }
        read.styles.append(run);
    }
    for (const QJsonValue &value : root.value(QStringLiteral("alignments")).toArray()) {
        SessionData::ParagraphAlignment paragraph;
        const QString name = value.toObject().value(QStringLiteral("alignment")).toString();
        // Finds the table entry equal to the name. An unknown or missing name ends at std::end,
        // which the check below refuses before the position is used.
        const auto *found = std::find_if(std::begin(kAlignmentNames), std::end(kAlignmentNames),
                                         [&](const char *known) { return name == QLatin1String(known); });
        if (!value.isObject() || !readInt(value.toObject(), "paragraph", paragraph.paragraph)
            || paragraph.paragraph < 0 || found == std::end(kAlignmentNames)) {
            error = damaged.arg(tr("paragraph alignments"));
            return false;
        }
        // The distance from the table's start is the enum value again: "justify" is found at 3,
        // giving Alignment::Justify.
        paragraph.alignment = SessionData::Alignment(found - std::begin(kAlignmentNames));
        read.alignments.append(paragraph);
    }
    for (const QJsonValue &value : root.value(QStringLiteral("colours")).toArray()) {
        SessionData::ColourRun run;
        if (!value.isObject() || !readStretch(value.toObject(), run.start, run.length)
            || !readInt(value.toObject(), "colour", run.colour)) {
            error = damaged.arg(tr("coloured stretches"));
            return false;
        }
        read.colours.append(run);
    }
    for (const QJsonValue &value : root.value(QStringLiteral("markers")).toArray()) {
        SessionData::Marker marker;
        const QJsonObject object = value.toObject();
        if (!value.isObject() || !readStretch(object, marker.start, marker.length)
            || !object.value(QStringLiteral("text")).isString()) {
            error = damaged.arg(tr("markers"));
            return false;
        }
        marker.text = object.value(QStringLiteral("text")).toString();
        read.markers.append(marker);
    }
    // The place and the speed are worth less than the script: a missing or odd value
    // takes the start-up default instead of refusing the file.
    if (!readInt(root, "readingCharacter", read.readingCharacter) || read.readingCharacter < 0)
        read.readingCharacter = 0;
    // A missing value or one that is not a number becomes 0 here. Negative values and those from a
    // million twips up then become 0 as well, before the narrowing to float.
    const double into = root.value(QStringLiteral("intoLine")).toDouble(0);
    read.intoLine = std::isfinite(into) && into >= 0 && into < 1e6 ? float(into) : 0.0f;
    if (!readInt(root, "speed", read.speed))
        read.speed = 1;
    read.directionUp = root.value(QStringLiteral("directionUp")).toBool(true);
    const QJsonValue editor = root.value(QStringLiteral("editorText"));
    if (editor.isString())
        read.editorText = editor.toString();
    // The only write to the caller's session, reached once everything has passed.
    session = read;
    return true;
}

} // namespace tellora
