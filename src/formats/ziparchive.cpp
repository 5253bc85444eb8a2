/*
 * Unpacks named entries of a zip held in memory under one byte allowance. The constructor opens
 * the archive and adds up the declared sizes; its outcome in m_status stays fixed and gates read,
 * which stores each call's own outcome in m_lastStatus. m_inflated grows over the object's life,
 * so reading an entry twice is charged twice, while a damaged or missing entry does not stop
 * others from being read.
 */
#include "formats/ziparchive.h"

#include <QBuffer>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <algorithm>

namespace tellora {

// An archive of 1,000,000 bytes may unpack to 100,000,000; from 2,684,355 bytes on, the fixed cap
// of 268,435,456 is the smaller.
qint64 ZipArchive::unpackLimitFor(qint64 archiveBytes)
{
    return std::min(kMaxUnpackedBytes, std::max<qint64>(archiveBytes, 0) * kMaxUnpackRatio);
}

ZipArchive::ZipArchive(const QByteArray &bytes) : ZipArchive(bytes, unpackLimitFor(bytes.size())) { }

// Holds its own QByteArray, as the buffer reads from m_bytes for as long as the archive lives. An
// early return leaves m_status at NotZip.
ZipArchive::ZipArchive(const QByteArray &bytes, qint64 maxUnpackedBytes)
    : m_bytes(bytes), m_buffer(std::make_unique<QBuffer>(&m_bytes)), m_limit(maxUnpackedBytes)
{
    if (!m_buffer->open(QIODevice::ReadOnly))
        return;
    m_zip = std::make_unique<QuaZip>(m_buffer.get());
    if (!m_zip->open(QuaZip::mdUnzip)) {
        m_zip.reset();
        return;
    }
    // The declared sizes first: a bomb usually says what it will become.
    qint64 declared = 0;
    const QList<QuaZipFileInfo64> entries = m_zip->getFileInfoList64();
    if (m_zip->getZipError() != UNZ_OK) {
        m_zip.reset();
        return;
    }
    // Compares unsigned before casting, since a huge 64-bit size would turn negative as qint64 and
    // pass for a small one.
    for (const QuaZipFileInfo64 &entry : entries) {
        if (entry.uncompressedSize > quint64(m_limit)
            || (declared += qint64(entry.uncompressedSize)) > m_limit) {
            m_status = Status::TooLarge;
            return;
        }
    }
    m_status = Status::Ok;
}

ZipArchive::~ZipArchive()
{
    // QuaZip refers to the buffer, the buffer to the bytes: close in that order.
    if (m_zip)
        m_zip->close();
    m_zip.reset();
}

std::optional<QByteArray> ZipArchive::read(const QString &name)
{
    m_lastStatus = m_status;
    if (m_status != Status::Ok)
        return std::nullopt;
    if (!m_zip->setCurrentFile(name, QuaZip::csSensitive)) {
        m_lastStatus = Status::Missing;
        return std::nullopt;
    }
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info)) {
        m_lastStatus = Status::Broken;
        return std::nullopt;
    }
    if (info.isEncrypted()) {
        m_lastStatus = Status::Encrypted;
        return std::nullopt;
    }
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastStatus = Status::Broken;
        return std::nullopt;
    }
    // The actual bytes too: the declared size may lie. Never more than it declared, and
    // never more than the archive's allowance over all entries read.
    const qint64 declared = qint64(info.uncompressedSize);
    QByteArray data;
    data.reserve(qsizetype(std::min<qint64>(declared, m_limit - m_inflated)));
    char chunk[64 * 1024];
    // Each chunk is charged before it is appended, so data itself stays within both limits. The
    // allowance is tested first: a chunk that passes both limits reports TooLarge, not Broken.
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0) {
            m_lastStatus = Status::Broken;
            return std::nullopt;
        }
        if (got == 0)
            break;
        m_inflated += got;
        if (m_inflated > m_limit) {
            m_lastStatus = Status::TooLarge;
            return std::nullopt;
        }
        if (data.size() + got > declared) {
            m_lastStatus = Status::Broken;
            return std::nullopt;
        }
        data.append(chunk, qsizetype(got));
    }
    file.close();
    // Closing checks the entry's checksum.
    if (file.getZipError() != UNZ_OK || data.size() != declared) {
        m_lastStatus = Status::Broken;
        return std::nullopt;
    }
    m_lastStatus = Status::Ok;
    return data;
}

// NotZip and Missing share an answer: an archive lacking the part asked for is not the expected
// kind of document.
DocumentReadError documentReadError(ZipArchive::Status status)
{
    switch (status) {
    case ZipArchive::Status::Ok:
        return DocumentReadError::None;
    case ZipArchive::Status::Encrypted:
        return DocumentReadError::Encrypted;
    case ZipArchive::Status::TooLarge:
        return DocumentReadError::TooLarge;
    case ZipArchive::Status::Broken:
        return DocumentReadError::Broken;
    case ZipArchive::Status::NotZip:
    case ZipArchive::Status::Missing:
        break;
    }
    return DocumentReadError::NotDocument;
}

} // namespace tellora
