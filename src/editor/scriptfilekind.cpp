#include "editor/scriptfilekind.h"

#include <QCoreApplication>

namespace tellora {

namespace {

// A name shorter than three characters is taken whole.
QString lastThreeLowered(QStringView fileName) { return fileName.right(3).toString().toLower(); }

} // namespace

ScriptFileKind scriptFileKind(QStringView fileName)
{
    const QString ending = lastThreeLowered(fileName);
    if (ending == u"txt")
        return ScriptFileKind::Text;
    if (ending == u"doc")
        return ScriptFileKind::WordDocument;
    return ScriptFileKind::Unsupported;
}

bool isTextFileName(QStringView fileName) { return scriptFileKind(fileName) == ScriptFileKind::Text; }

QString wordCountCaption(qint32 count)
{
    // Plain digits, no group separators, whatever the locale.
    return QCoreApplication::translate("FrmEditText", " %1 Words").arg(QString::number(count));
}

} // namespace tellora
