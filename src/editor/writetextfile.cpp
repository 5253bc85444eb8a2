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
    if (file.write(encoded.bytes) != encoded.bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace tellora
