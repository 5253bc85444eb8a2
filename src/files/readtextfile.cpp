/*
 * Loads a whole plain text file after a chain of checks, each returning its own message for the
 * user. The path is checked first, then the opened file's size, then the bytes read. The caller's
 * text is assigned only after the last check has passed.
 */
#include "files/readtextfile.h"

#include "platform/textdecoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tellora {

namespace {

// Files larger than this are not scripts; refusing them keeps memory bounded.
constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

} // namespace

// The texts keep the translation context of the rich text box, which read these files first.
QString readTextFile(const QString &path, QString *text)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QCoreApplication::translate("tellora::RichTextBox", "The file \"%1\" does not exist.")
            .arg(shown);
    // Tested before isFile(), which is false for folders too and would give the vaguer message.
    if (info.isDir())
        return QCoreApplication::translate("tellora::RichTextBox", "\"%1\" is a folder, not a text file.")
            .arg(shown);
    // Turns away pipes and devices, where opening or reading could block or never end.
    if (!info.isFile())
        return QCoreApplication::translate("tellora::RichTextBox", "\"%1\" is not a text file.").arg(shown);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("tellora::RichTextBox", "The file \"%1\" could not be read: %2")
            .arg(shown, file.errorString());
    // A file of exactly 268435456 bytes still passes.
    if (file.size() > kMaxFileBytes)
        return QCoreApplication::translate("tellora::RichTextBox",
                                           "The file \"%1\" is too large to be a script.")
            .arg(shown);
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so only error() tells a partial read
    // from a full one.
    if (file.error() != QFileDevice::NoError)
        return QCoreApplication::translate("tellora::RichTextBox", "The file \"%1\" could not be read: %2")
            .arg(shown, file.errorString());
    if (looksBinary(bytes))
        return QCoreApplication::translate("tellora::RichTextBox",
                                           "The file \"%1\" does not contain plain text.")
            .arg(shown);
    *text = decodeText(bytes);
    return {};
}

} // namespace tellora
