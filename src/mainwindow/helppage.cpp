#include "mainwindow/helppage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#ifndef TELLORA_HELP_URL
#define TELLORA_HELP_URL ""
#endif
#ifndef TELLORA_DATADIR
#define TELLORA_DATADIR ""
#endif
#ifndef TELLORA_SOURCE_DATADIR
#define TELLORA_SOURCE_DATADIR ""
#endif

namespace tellora {

namespace {
QString text(const char *source) { return QCoreApplication::translate("FrmMain", source); }
} // namespace

QStringList helpPageCandidates()
{
    return {
        QDir::cleanPath(QCoreApplication::applicationDirPath()
                        + QStringLiteral("/../share/tellora/help/index.html")),
        QStringLiteral(TELLORA_DATADIR "/tellora/help/index.html"),
        QStringLiteral(TELLORA_SOURCE_DATADIR "/help/index.html"),
    };
}

QUrl helpAddress()
{
    const QString configured = QStringLiteral(TELLORA_HELP_URL);
    if (!configured.isEmpty())
        return QUrl(configured);
    const QStringList candidates = helpPageCandidates();
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return QUrl::fromLocalFile(path);
    }
    return {};
}

void ShowHelpPage(QWidget *owner)
{
    const QUrl address = helpAddress();
    if (address.isEmpty() || !address.isValid()) {
        QMessageBox::warning(owner, text("Help"),
                             text("The help page of Tellora could not be found. It belongs in %1.")
                                 .arg(helpPageCandidates().constFirst()));
        return;
    }
    if (!QDesktopServices::openUrl(address)) {
        QMessageBox::warning(owner, text("Help"),
                             text("The help page could not be opened in a web browser:\n%1\n\n"
                                  "Open this address in your browser yourself, or install a "
                                  "browser (and xdg-utils) to open it from Tellora.")
                                 .arg(address.toDisplayString()));
    }
}

} // namespace tellora
