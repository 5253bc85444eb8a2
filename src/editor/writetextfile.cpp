/*
 * Encodes the text in full before touching the disk, so text with a character the encoding lacks
 * is refused and an existing file stays unchanged.
 */
#include "editor/writetextfile.h"

#include "editor/editormessages.h"
#include "editor/textfileencoding.h"
#include "files/savefilebytes.h"

#include <QCoreApplication>

namespace tellora {

QString WriteTextFile(const QString &sFile, const QString &sText)
{
    const EncodedTextFile encoded = encodeTextFile(sText);
    if (!encoded.complete)
        return QCoreApplication::translate(editormessages::kContext, editormessages::kUnencodable);

    return saveFileBytes(sFile, encoded.bytes);
}

} // namespace tellora
