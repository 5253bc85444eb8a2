/*
 * Decides by names and indices alone which screen the output takes, with no access to real
 * screens. The rules after a loss reuse the ordinary choice, with no wanted name and the main
 * window's screen allowed as a last resort.
 */
#include "output/outputscreens.h"

#include <QCoreApplication>

namespace tellora {

int chooseOutputScreen(const QStringList &screens, const QString &wanted, int mainScreen, bool mainAllowed)
{
    const int count = int(screens.size());
    if (!wanted.isEmpty()) {
        int named = -1;
        for (int i = 0; i < count; ++i) {
            // A later match replaces an earlier one only if the earlier is the main screen. With
            // "A", "A" and the main window on 0, the result is 1; with the main window on 1, it
            // stays 0.
            if (screens.at(i) == wanted && (named < 0 || named == mainScreen))
                named = i;
        }
        if (named >= 0)
            return named;
    }
    // Also reached when the wanted name was not found. With mainScreen at -1 no index is excluded,
    // so the first screen is taken.
    for (int i = 0; i < count; ++i) {
        if (i != mainScreen)
            return i;
    }
    // The range test keeps an unknown or outdated main index from being returned as a screen.
    return mainAllowed && mainScreen >= 0 && mainScreen < count ? mainScreen : -1;
}

int screenAfterLoss(const QStringList &remaining, int mainScreen, ScreenLoss policy)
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
