/*
 * Turns the bytes of a text file into a QString by trying encodings from the most certain to the
 * least: a byte order mark decides at once, then strict UTF-8 is tried, and Windows-1252 takes
 * what UTF-8 refuses. That last step has a character for every byte value, so it cannot fail. The
 * binary check shares the mark detection with the decoder.
 */
#include "platform/textdecoding.h"

#include <QStringDecoder>

namespace tellora {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes there
// keep their C1 code points, as Windows itself maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

enum class Bom { None, Utf8, Utf16LE, Utf16BE };

Bom byteOrderMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Bom::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return Bom::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Bom::Utf16BE;
    return Bom::None;
}

QString decodeStrict(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *ok)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // decode() only returns a proxy; the conversion runs on assignment to the QString, so
    // hasError() has to be asked afterwards.
    QString text = decoder.decode(bytes);
    *ok = !decoder.hasError();
    return text;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        // char may be signed, so without the cast 0x80 could compare as negative and miss the
        // table; as it is, 0x80 reads entry 0, U+20AC.
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString decodeText(const QByteArray &bytes)
{
    bool ok = true;
    // Once a mark is found, ok is ignored: malformed bytes do not lead to the Windows-1252
    // fallback.
    switch (byteOrderMark(bytes)) {
    case Bom::Utf8:
        return decodeStrict(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3), &ok);
    case Bom::Utf16LE:
        return decodeStrict(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2), &ok);
    case Bom::Utf16BE:
        return decodeStrict(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2), &ok);
    case Bom::None:
        break;
    }
    QString text = decodeStrict(QStringConverter::Utf8, bytes, &ok);
    if (ok)
        return text;
    return decodeWindows1252(bytes);
}

bool looksBinary(const QByteArray &bytes)
{
    // UTF-16 stores "A" as 0x41 and 0x00, so NUL bytes prove nothing there.
    const Bom bom = byteOrderMark(bytes);
    if (bom == Bom::Utf16LE || bom == Bom::Utf16BE)
        return false;
    return bytes.contains('\0');
}

} // namespace tellora
