#include "mainwindow/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace tellora {

namespace {
QString text(const char *source) { return QCoreApplication::translate("main", source); }
} // namespace

CommandLine::CommandLine()
    : frameStats(QStringLiteral("frame-stats"),
                 text("Write one line a second to stderr on the frames shown: count, "
                      "motion per frame in pixels, longest interval, frames that did not move.")),
      remote(QStringLiteral("remote"),
             text("Turn the remote control on at HOST:PORT, e.g. 127.0.0.1:8765 (port 0: any "
                  "free port). The address to open is printed."),
             QStringLiteral("HOST:PORT")),
      remoteToken(QStringLiteral("remote-token"),
                  text("The access code for --remote (or set TELLORA_REMOTE_TOKEN, which stays out "
                       "of the process list); without either, the kept code."),
                  QStringLiteral("TOKEN")),
      output(QStringLiteral("output"), text("Open the talent output on the screen named SCREEN at start."),
             QStringLiteral("SCREEN")),
      run(QStringLiteral("run"), text("Start the prompter at once, at this speed (1 to 16)."),
          QStringLiteral("SPEED"))
{
}

void CommandLine::addTo(QCommandLineParser &parser) const
{
    parser.setApplicationDescription(text("Teleprompter for one presenter"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(frameStats);
    parser.addPositionalArgument(QStringLiteral("FILE"), text("A script to show: a .txt or .doc file."),
                                 QStringLiteral("[FILE]"));
    parser.addOption(remote);
    parser.addOption(remoteToken);
    parser.addOption(output);
    parser.addOption(run);
}

bool onlyPrints(const QStringList &arguments)
{
    QCommandLineParser parser;
    CommandLine().addTo(parser);
    if (!parser.parse(arguments))
        return true; // the mistake is printed
    // More than one file is refused with a message, too.
    return parser.positionalArguments().size() > 1 || parser.isSet(QStringLiteral("help"))
        || parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version"));
}

} // namespace tellora
