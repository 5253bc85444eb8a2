#pragma once

#include "formats/documentread.h"

#include <QByteArray>

namespace tellora {

// Reads a Rich Text Format document (.rtf) from its bytes, in memory. Keeps and leaves
// out the same as the other readers: paragraphs and line breaks, bold, italic,
// underline, strike-through, colour, size, alignment, tabs, list labels (as Word writes
// them for readers without lists), table rows as lines of tab-separated cells and
// tracked insertions; fonts, headers, footers, notes, comments, fields' codes, tracked
// deletions, hidden text and pictures are left out.
DocumentReadResult readRtf(const QByteArray &bytes);

} // namespace tellora
