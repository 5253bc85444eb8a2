/*
 * Turns the outcome of a read into one sentence for the user: the error kind picks a translated
 * template, and the file name goes into it.
 */
#include "formats/documentread.h"

#include "formats/formatmessages.h"

#include <QCoreApplication>

namespace tellora {

QString documentReadMessage(const QString &sFile, const DocumentReadResult &result)
{
    const auto tr
        = [](const char *text) { return QCoreApplication::translate(formatmessages::kContext, text); };
    switch (result.error) {
    case DocumentReadError::None:
        return {};
    case DocumentReadError::NotDocument:
        return tr(formatmessages::kNotDocument).arg(sFile);
    case DocumentReadError::Encrypted:
        return tr(formatmessages::kEncrypted).arg(sFile);
    case DocumentReadError::TooLarge:
        return tr(formatmessages::kTooLarge).arg(sFile);
    case DocumentReadError::Broken:
        break;
    }
    if (result.detail.isEmpty())
        return tr(formatmessages::kBrokenNoDetail).arg(sFile);
    // Both values go in with one call, so a "%2" inside the file name is not taken for a place to
    // fill.
    return tr(formatmessages::kBroken).arg(sFile, result.detail);
}

} // namespace tellora
