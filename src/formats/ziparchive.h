#pragma once

#include "formats/documentread.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QBuffer;
class QuaZip;

namespace tellora {

// A zip archive read from memory: nothing is unpacked to disk. Refuses to unpack more
// than maxUnpackedBytes in all, counted both on the sizes the archive declares and on the
// bytes actually inflated, so a zip bomb is stopped before it fills the memory.
class ZipArchive {
public:
    enum class Status {
        Ok,
        NotZip, // not a zip archive, or its directory cannot be read
        Encrypted, // protected by a password
        TooLarge, // would unpack to more than allowed
        Broken, // an entry's data is damaged (checksum, inflation)
        Missing, // no entry of that name
    };

    static constexpr qint64 kMaxUnpackedBytes = qint64(256) * 1024 * 1024;
    static constexpr qint64 kMaxUnpackRatio = 100;

    // The limit for an archive of that size: 256 MB, or 100 times its size if smaller.
    static qint64 unpackLimitFor(qint64 archiveBytes);

    explicit ZipArchive(const QByteArray &bytes);
    ZipArchive(const QByteArray &bytes, qint64 maxUnpackedBytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Ok once the directory has been read and its declared sizes are within the limit.
    Status status() const { return m_status; }

    // The entry's bytes; nullopt with the reason in lastStatus().
    std::optional<QByteArray> read(const QString &name);
    Status lastStatus() const { return m_lastStatus; }

private:
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QuaZip> m_zip;
    qint64 m_limit;
    qint64 m_inflated = 0;
    Status m_status = Status::NotZip;
    Status m_lastStatus = Status::Ok;
};

// What an archive's status means for a document read from it.
DocumentReadError documentReadError(ZipArchive::Status status);

} // namespace tellora
