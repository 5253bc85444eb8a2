/*
 * Picks the application class from argv, decoded here by hand because
 * QCoreApplication::arguments() needs an existing application object.
 */
#include "mainwindow/startup.h"

#include "mainwindow/commandline.h"

#include <QApplication>
#include <QStringList>

namespace tellora {

bool onlyPrints(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return onlyPrints(arguments);
}

// Qt keeps references to argc and argv, so both must outlive the returned object.
std::unique_ptr<QCoreApplication> createApplication(int &argc, char **argv)
{
    if (onlyPrints(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace tellora
