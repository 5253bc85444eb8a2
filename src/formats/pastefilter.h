#pragma once

#include <memory>

class QMimeData;
class QTextDocument;

namespace tellora {

// Marks what the editing box itself copies or drags, so that moving text inside the
// script keeps its sizes and alignment.
inline constexpr char kScriptMimeType[] = "application/x-tellora-script";

// What a paste of rich text into the editing box inserts: bold, italic, underline,
// strike-through and colours of their own; fonts, sizes, backgrounds, images and
// alignment are dropped so it looks like the rest of the script. Text copied from the
// box itself keeps its sizes (relative to boxPoints, the box's font size) and alignment.
// Null when the data holds no rich text: the caller pastes its plain text.
std::unique_ptr<QTextDocument> pastedDocument(const QMimeData &source, double boxPoints);

} // namespace tellora
