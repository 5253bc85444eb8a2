#include "editor/countwords.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace tellora {

qint32 CountWords(QStringView sText)
{
    if (sText.isEmpty())
        return 0;
    // Only the space (code 32) separates words; one pass over the caller's characters.
    const char16_t *begin = sText.utf16();
    const qsizetype spaces = std::count(begin, begin + sText.size(), u' ');
    if (spaces == 0)
        return 1;
    if (spaces >= std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(spaces + 1);
}

QString wordCountCaption(qint32 count)
{
    // Plain digits, no group separators, whatever the locale.
    return QCoreApplication::translate("FrmEditText", " %1 Words").arg(QString::number(count));
}

} // namespace tellora
