#pragma once

#include <QString>
#include <QStringView>

namespace tellora {

// Words counted from the spaces (code 32) alone: n spaces give n + 1 words, a text with
// no space gives 1, the empty text 0. One pass, no copy.
qint32 CountWords(QStringView sText);

// The word-count label's caption: one space, the count in decimal digits, " Words" (the
// same word for every count).
QString wordCountCaption(qint32 count);

} // namespace tellora
