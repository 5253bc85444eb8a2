#include "editor/writetextfile.h"

#include "editor/editormessages.h"
#include "editor/textfileencoding.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace tellora {

QString WriteTextFile(const QString &sFile, const QString &sText)
{
    const EncodedTextFile encoded = encodeTextFile(sText);
    if (!encoded.complete)
        return QCoreApplication::translate(editormessages::kContext, editormessages::kUnencodable);

    QSaveFile file(sFile);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write is not an error yet: the write of the rest then fails with the
    // system's reason ("No space left on device"), where the short one says nothing.
    qint64 written = 0;
    while (written < encoded.bytes.size()) {
        const qint64 step = file.write(encoded.bytes.constData() + written, encoded.bytes.size() - written);
        if (step <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += step;
    }
    // What is still buffered fails here with its reason; in commit() it would be lost.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace tellora
