#pragma once

#include <memory>

class QCoreApplication;

namespace tellora {

// The application object for this command line: a plain QCoreApplication when it only
// asks for --help or --version, which then print and exit without needing a display
// (a QApplication cannot even start without one); otherwise the QApplication.
std::unique_ptr<QCoreApplication> createApplication(int &argc, char **argv);

// Whether the arguments (argv[1] on) ask only for a printed answer.
bool onlyPrints(int argc, const char *const *argv);

} // namespace tellora
