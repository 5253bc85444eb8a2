#pragma once

#include "output/outputsettings.h"

#include <QString>
#include <QStringList>

namespace tellora {

// Which screen the output goes to, by index in `screens` (their names; `mainScreen` is the
// main window's index, -1 when unknown): the one named `wanted` when it is there (even the
// main window's: the user asked for it; of two of that name, not the main window's), else
// the first that is not the main window's; the main window's own only when `mainAllowed`.
// -1: none. Screens are told apart by place, not name: two monitors can share a name.
int chooseOutputScreen(const QStringList &screens, const QString &wanted, int mainScreen, bool mainAllowed);

// The open output's screen went away; `remaining` are the screens left, the main window's
// at `mainScreen`. -1: the output closes; else the index in `remaining` it moves to.
int screenAfterLoss(const QStringList &remaining, int mainScreen, ScreenLoss policy);

// For `--output NAME` with no screen of that name: what to tell the user.
QString unknownScreenMessage(const QString &name, const QStringList &screens);

} // namespace tellora
