#include "mainwindow/startup.h"

#include <QApplication>

#include <cstring>

namespace tellora {

bool onlyPrints(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            return false; // file names follow
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argument, option) == 0)
                return true;
        }
    }
    return false;
}

std::unique_ptr<QCoreApplication> createApplication(int &argc, char **argv)
{
    if (onlyPrints(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace tellora
