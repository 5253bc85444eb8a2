#pragma once

#include <QCommandLineOption>
#include <QStringList>

class QCommandLineParser;

namespace tellora {

// The program's command line: its options and the one script file.
struct CommandLine {
    CommandLine();
    // Help, version, the options below and the FILE argument.
    void addTo(QCommandLineParser &parser) const;

    QCommandLineOption frameStats;
    QCommandLineOption remote;
    QCommandLineOption remoteToken;
    QCommandLineOption output;
    QCommandLineOption run; // start at once, at this speed
};

// True when these arguments (the program's name first) end in printed text only: help,
// version, or a mistake in the options or the files. Decided by the program's own parser, so that an
// option's value that looks like "-h" (--output -h) is not taken for help, and "-vh" is.
bool onlyPrints(const QStringList &arguments);

// The arguments less Qt's own options (-platform, -geometry, -style...), which a plain
// core application does not take out for itself.
QStringList withoutQtOptions(const QStringList &arguments);

} // namespace tellora
