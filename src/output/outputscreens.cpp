#include "output/outputscreens.h"

#include <QCoreApplication>

namespace tellora {

int chooseOutputScreen(const QStringList &screens, const QString &wanted, const QString &mainScreen,
                       bool mainAllowed)
{
    if (!wanted.isEmpty()) {
        if (const qsizetype named = screens.indexOf(wanted); named >= 0)
            return int(named);
    }
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens.at(i) != mainScreen)
            return int(i);
    }
    return mainAllowed ? int(screens.indexOf(mainScreen)) : -1;
}

int screenAfterLoss(const QStringList &remaining, const QString &mainScreen, ScreenLoss policy)
{
    if (policy == ScreenLoss::Close)
        return -1;
    return chooseOutputScreen(remaining, QString(), mainScreen, true);
}

QString unknownScreenMessage(const QString &name, const QStringList &screens)
{
    QStringList quoted;
    for (const QString &screen : screens)
        quoted << QLatin1Char('"') + screen + QLatin1Char('"');
    return QCoreApplication::translate("Output",
                                       "There is no screen named \"%1\"; Tellora starts without the talent "
                                       "output. Screens: %2.")
        .arg(name,
             screens.isEmpty() ? QCoreApplication::translate("Output", "none")
                               : quoted.join(QStringLiteral(", ")));
}

} // namespace tellora
