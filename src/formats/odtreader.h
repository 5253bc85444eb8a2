#pragma once

#include "formats/documentread.h"

#include <QByteArray>

namespace tellora {

// Reads an OpenDocument text document (.odt) from its bytes, in memory. Keeps and leaves
// out the same as the .docx reader: headers and footers, notes, annotations, tracked
// deletions, frames and images are left out.
DocumentReadResult readOdt(const QByteArray &bytes);

} // namespace tellora
