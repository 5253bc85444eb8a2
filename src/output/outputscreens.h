#pragma once

#include "output/outputsettings.h"

#include <QString>
#include <QStringList>

namespace tellora {

// Which screen the output goes to: the one named `wanted` when it is there (even the main
// window's: the user asked for it), else the first that is not the main window's; the main
// window's own only when `mainAllowed`. -1: none.
int chooseOutputScreen(const QStringList &screens, const QString &wanted, const QString &mainScreen,
                       bool mainAllowed);

// The open output's screen `removed` went away; `remaining` are the screens left. -1: the
// output closes; else the index in `remaining` it moves to.
int screenAfterLoss(const QStringList &remaining, const QString &mainScreen, ScreenLoss policy);

// For `--output NAME` with no screen of that name: what to tell the user.
QString unknownScreenMessage(const QString &name, const QStringList &screens);

} // namespace tellora
