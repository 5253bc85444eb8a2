/*
 * Finds the help page and gets it in front of the user. ShowHelpPage takes its address from
 * helpAddress, hands it to the current opener and returns at once; the opener reports back later
 * through a callback. Only a failure leads further, to HelpWindow for a local file or to a message
 * for another address. The opener is a single replaceable function shared by the whole process.
 */
#include "mainwindow/helppage.h"

#include "mainwindow/helpwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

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

void openWithXdgOpen(const QUrl &address, QObject *context, std::function<void(bool)> done)
{
    // The context owns the process and bounds both connections, so done is not called once the
    // context is destroyed.
    auto *process = new QProcess(context);
    QObject::connect(process, &QProcess::finished, context,
                     [process, done](int exitCode, QProcess::ExitStatus status) {
                         // Deferred, because the process is still emitting the signal that runs
                         // this lambda.
                         process->deleteLater();
                         done(status == QProcess::NormalExit && exitCode == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, done](QProcess::ProcessError error) {
                         // A process that failed to start never emits finished(), so this branch
                         // has to report it. Returning on other errors keeps done from being
                         // called twice.
                         if (error != QProcess::FailedToStart)
                             return; // a crash or a read error ends in finished()
                         process->deleteLater();
                         done(false);
                     });
    process->start(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
}

HelpOpener &opener()
{
    static HelpOpener current = openWithXdgOpen;
    return current;
}
} // namespace

HelpOpener defaultHelpOpener() { return openWithXdgOpen; }

void setHelpOpener(HelpOpener replacement)
{
    // An empty std::function would throw when called, so it is swapped for the default.
    opener() = replacement ? std::move(replacement) : openWithXdgOpen;
}

QStringList helpPageCandidates()
{
    // ShowHelpPage names the first entry in its message, so the list must not be empty and its
    // order matters to the user too. cleanPath folds the "..": a program in /opt/app/bin gives
    // /opt/app/share/tellora/help/index.html.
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
    // A configured address wins without a look at the files; ShowHelpPage checks that it is valid.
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
    // The answer arrives after this function has returned, when the owner may be gone. QPointer
    // then reads as null and the callback shows nothing.
    const QPointer<QWidget> window(owner);
    opener()(address, owner, [window, address](bool opened) {
        if (opened || !window)
            return;
        if (address.isLocalFile()) {
            HelpWindow::showPage(window, address);
            return;
        }
        QMessageBox::warning(window, text("Help"),
                             text("The help page could not be opened in a web browser:\n%1\n\n"
                                  "Open this address in your browser yourself, or install a "
                                  "browser (and xdg-utils) to open it from Tellora.")
                                 .arg(address.toDisplayString()));
    });
}

} // namespace tellora
