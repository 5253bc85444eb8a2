#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;
class QWidget;

namespace tellora {

// The help page files looked for, in order: next to an installed program, in the
// installation's data folder, in the source tree (running from a build folder).
QStringList helpPageCandidates();

// The address Help opens: the build's configured address when it has one, otherwise the
// first help page file that exists; empty when there is none.
QUrl helpAddress();

// Opens the help address in the user's browser (xdg-open, no shell involved). When the
// desktop cannot open it (the opener fails to start or exits with an error), a help page
// of our own shows it in a window of Tellora's; an address that is not a local page is
// told in a message instead. The program goes on either way.
void ShowHelpPage(QWidget *owner);

// How the browser is asked: calls done(true) once the page is open, done(false) when
// that failed. Tests replace it; the default runs xdg-open and waits for its exit status
// without blocking (QDesktopServices reports success before xdg-open has even tried).
using HelpOpener = std::function<void(const QUrl &address, QObject *context, std::function<void(bool)> done)>;
void setHelpOpener(HelpOpener opener); // none: the default again
HelpOpener defaultHelpOpener();

} // namespace tellora
