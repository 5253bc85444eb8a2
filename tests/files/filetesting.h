#pragma once

// Files on disk for the tests of anything that reads or writes one: putting bytes there,
// reading them back, and a folder that cannot be made.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace tellora::test {

// The file's bytes; "<unreadable>" when it cannot be opened, so that a missing file never
// passes for an empty one in a comparison.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces the file with exactly these bytes; false when any of them did not get there.
[[nodiscard]] inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file in the folder, hidden ones too: a temporary file left behind shows here.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// Makes the folder impossible (a file stands where it would be, so neither it nor anything
// in it can be made), or possible again; unlike a read-only folder this holds for root too.
[[nodiscard]] inline bool blockFolder(const QString &folder, bool blocked)
{
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    if (!blocked)
        return !QFile::exists(folder);
    QFile blocker(folder);
    return blocker.open(QIODevice::WriteOnly);
}

} // namespace tellora::test
