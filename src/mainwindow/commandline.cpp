/*
 * Defines the program's options and filters Qt's own out of the raw arguments. onlyPrints() runs
 * the filter first and then parses what is left with the options that addTo() registers, so its
 * answer follows the same definitions as a real start. The filter has to know which options take a
 * value, or it would split an option from the argument that belongs to it.
 */
#include "mainwindow/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace tellora {

namespace {
QString text(const char *source) { return QCoreApplication::translate("main", source); }

// The options QGuiApplication and QApplication take for themselves (with one or two dashes);
// they leave the arguments once the application exists, but this look comes before it.
const QStringList kQtOptionsWithValue {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display",    "name",
    "title",       "geometry",           "style",         "stylesheet", "qmljsdebugger"};
const QStringList kQtFlags {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
// Tellora's own options that take the next argument as their value, whatever it looks like.
const QStringList kOwnOptionsWithValue {"--remote", "--remote-token", "--output", "--run"};

} // namespace

// The descriptions are translated while the object is made, so a translator must be installed
// before that for the help to appear in its language.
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

QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The program's name is kept whatever it looks like, and so is an argument without a dash,
        // such as the script file. The values of Qt's options don't get here, because the loop has
        // already stepped over them.
        if (i == 0 || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--")) {
            kept << argument;
            if (argument == QLatin1String("--") && i > 0) {
                kept << arguments.mid(i + 1); // files only from here on
                break;
            }
            continue;
        }
        // The value is taken along unexamined: in "--output -style" the second word is a screen
        // name, and looked at by itself it would be dropped together with the argument after it.
        // mid() returns just the option when nothing follows. The "--output=NAME" form doesn't
        // match here and is kept at the end of the loop.
        if (kOwnOptionsWithValue.contains(argument)) {
            kept << arguments.mid(i, 2);
            ++i;
            continue;
        }
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (kQtFlags.contains(name))
            continue;
        // "-style fusion" removes two arguments, "-style=fusion" only one, as the value is then in
        // the same argument. If the option comes last, the extra step just ends the loop.
        if (kQtOptionsWithValue.contains(equals < 0 ? name : name.left(equals))) {
            if (equals < 0)
                ++i; // its value
            continue;
        }
        // Unknown options stay in, so that the parser can report them as mistakes.
        kept << argument;
    }
    return kept;
}
bool onlyPrints(const QStringList &arguments)
{
    // parse() only returns whether it succeeded, where process() would print the message and end
    // the program here.
    QCommandLineParser parser;
    CommandLine().addTo(parser);
    if (!parser.parse(withoutQtOptions(arguments)))
        return true; // the mistake is printed
    // More than one file is refused with a message, too.
    return parser.positionalArguments().size() > 1 || parser.isSet(QStringLiteral("help"))
        || parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version"));
}

} // namespace tellora
