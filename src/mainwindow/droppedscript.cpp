#include "mainwindow/droppedscript.h"

#include "files/scriptfilekind.h"

#include <QMimeData>
#include <QUrl>

namespace tellora {

QString droppedScript(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    // The same rule as the editor's Open File, so a drop reads what it would read.
    const QString path = url.toLocalFile();
    return scriptFileKind(path) == ScriptFileKind::Unsupported ? QString() : path;
}

} // namespace tellora
