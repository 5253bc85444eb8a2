#pragma once

#include "formats/documentread.h"

#include <QByteArray>

namespace tellora {

// Reads an Office Open XML word-processing document (.docx) from its bytes, in memory.
// Kept: paragraphs and breaks, bold, italic, underline, strike-through, colour, size,
// alignment, tabs, list numbers and bullets as text, table rows as lines of tab-separated
// cells, tracked insertions. Left out: headers, footers, notes, comments, tracked
// deletions, hidden text, drawings and images.
DocumentReadResult readDocx(const QByteArray &bytes);

} // namespace tellora
