#pragma once

// Turns a fuzzer's bytes into a document file for the .docx and .odt readers. Whole zip
// archives rarely survive mutation (checksums, inflation), so most inputs are XML parts
// that are packed here, uncompressed, into an archive in memory: the readers' XML side
// gets the mutations. The first byte chooses: even, the rest is the file itself; odd,
// the rest is up to three parts separated by two NUL bytes.
#include "formats/documentread.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace fuzzinput {

inline QByteArray packParts(const QByteArray &input, std::initializer_list<const char *> names)
{
    QList<QByteArray> joined;
    for (qsizetype from = 0;;) {
        const qsizetype separator = input.indexOf(QByteArrayView("\0\0", 2), from);
        joined.append(input.mid(from, separator < 0 ? -1 : separator - from));
        if (separator < 0)
            break;
        from = separator + 2;
    }
    QByteArray archive;
    QBuffer buffer(&archive);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        std::abort();
    qsizetype index = 0;
    for (const char *name : names) {
        if (index >= joined.size())
            break;
        QuaZipFile file(&zip);
        // Stored, not deflated: level 0.
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)), nullptr, 0, Z_DEFLATED,
                       0))
            std::abort();
        file.write(joined[index++]);
        file.close();
    }
    zip.close();
    return archive;
}

inline QByteArray documentFile(const uint8_t *data, size_t size, std::initializer_list<const char *> names)
{
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    return (data[0] & 1) ? packParts(rest, names) : rest;
}

// What every reading must keep, whatever the input.
inline void checkResult(const tellora::DocumentReadResult &result)
{
    if (!result.ok() && !result.text.paragraphs.empty())
        std::abort();
    for (const tellora::TextParagraph &paragraph : result.text.paragraphs) {
        for (const tellora::TextRun &run : paragraph.runs) {
            if (run.text.isEmpty() || run.text.contains(u'\n') || run.text.contains(u'\r'))
                std::abort();
            if (run.sizeStep < tellora::kSmallestSizeStep || run.sizeStep > tellora::kLargestSizeStep)
                std::abort();
        }
    }
}

// One fuzz input through a reader of zipped XML parts.
template<typename Reader>
int readDocument(const uint8_t *data, size_t size, std::initializer_list<const char *> names, Reader reader)
{
    if (size == 0)
        return 0;
    checkResult(reader(documentFile(data, size, names)));
    return 0;
}

} // namespace fuzzinput
