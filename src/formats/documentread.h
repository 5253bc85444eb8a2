#pragma once

#include "formats/formattedtext.h"

#include <QString>

namespace tellora {

// Why a document could not be read; each has a sentence for the user.
enum class DocumentReadError {
    None,
    NotDocument, // not that kind of document at all
    Encrypted,
    TooLarge, // would unpack to more than is allowed
    Broken, // damaged or malformed
};

struct DocumentReadResult {
    FormattedText text;
    DocumentReadError error = DocumentReadError::None;
    QString detail; // what the parser said, for a broken document

    bool ok() const { return error == DocumentReadError::None; }
};

// The sentence shown when sFile could not be read.
QString documentReadMessage(const QString &sFile, const DocumentReadResult &result);

} // namespace tellora
