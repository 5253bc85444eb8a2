#include "convert/convertertext.h"

#include <algorithm>

namespace tellora {

QString tidyConverterText(const QByteArray &output)
{
    QString text = QString::fromUtf8(output);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    // Blank lines, and a byte order mark that a converter put before the text (it is no
    // character of the script), go from the start.
    qsizetype begin = 0;
    while (begin < end && (text[begin] == u'\n' || text[begin] == QChar(0xFEFF)))
        ++begin;
    text = text.mid(begin, end - begin);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

bool hasWordSignature(QByteArrayView start)
{
    static constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    return start.startsWith(QByteArrayView(kSignature, 8));
}

qint64 converterOutputLimit(qint64 fileBytes)
{
    constexpr qint64 kMost = qint64(64) * 1024 * 1024;
    constexpr qint64 kLeast = qint64(1024) * 1024;
    constexpr qint64 kTimes = 20;
    const qint64 bytes = std::max<qint64>(fileBytes, 0);
    // Compared before multiplying, so no file size can overflow.
    if (bytes > kMost / kTimes)
        return kMost;
    return std::max(bytes * kTimes, kLeast);
}

bool refusesAsNotWord(QByteArrayView errors)
{
    // antiword's own words, in every version: "... is not a Word Document."
    return QByteArray(errors.data(), errors.size()).toLower().contains("is not a word document");
}

} // namespace tellora
