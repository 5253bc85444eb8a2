#pragma once

#include <QStringList>
#include <QUrl>

class QWidget;

namespace tellora {

// The help page files looked for, in order: next to an installed program, in the
// installation's data folder, in the source tree (running from a build folder).
QStringList helpPageCandidates();

// The address Help opens: the build's configured address when it has one, otherwise the
// first help page file that exists; empty when there is none.
QUrl helpAddress();

// Opens the help address in the user's browser (no shell involved). A failure is told
// in a message over owner; the program goes on.
void ShowHelpPage(QWidget *owner);

} // namespace tellora
