// Feeds arbitrary bytes as the command line (arguments separated by NUL bytes): the
// decision whether the program only prints (and so needs no display) must agree with
// what the program's own parser then does.
#include "mainwindow/commandline.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList arguments {QStringLiteral("tellora")};
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &argument : bytes.split('\0'))
        arguments << QString::fromLocal8Bit(argument);

    const bool prints = tellora::onlyPrints(arguments);
    QCommandLineParser parser;
    const tellora::CommandLine commandLine;
    commandLine.addTo(parser);
    const bool parsed = parser.parse(arguments);
    // A window would be needed exactly when parsing succeeds without help or version.
    const bool needsWindow = parsed && !parser.isSet(QStringLiteral("help"))
        && !parser.isSet(QStringLiteral("help-all")) && !parser.isSet(QStringLiteral("version"))
        && parser.positionalArguments().size() <= 1;
    if (prints == needsWindow)
        std::abort();
    if (needsWindow) {
        (void)parser.value(commandLine.remote);
        (void)parser.value(commandLine.output);
    }
    return 0;
}
