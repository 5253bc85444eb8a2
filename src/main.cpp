#include "display/scriptsurface.h"
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tellora"));
    QApplication::setOrganizationName(QStringLiteral("Tellora"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.tellora.Tellora"));
    QApplication::setApplicationVersion(QStringLiteral(TELLORA_VERSION));

    // The catalogues are embedded; English needs none.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("tellora"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "Teleprompter for one presenter"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption frameStats(
        QStringLiteral("frame-stats"),
        QCoreApplication::translate(
            "main",
            "Write one line a second to stderr on the frames shown: count, "
            "motion per frame in pixels, longest interval, frames that did not move."));
    parser.addOption(frameStats);
    parser.addPositionalArgument(
        QStringLiteral("FILE"), QCoreApplication::translate("main", "A script to show: a .txt or .doc file."),
        QStringLiteral("[FILE]"));
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        fputs(qPrintable(QCoreApplication::translate("main", "Give at most one script file.\n")), stderr);
        return 1;
    }

    tellora::FrmMain frmMain;
    if (parser.isSet(frameStats))
        frmMain.surface()->setFrameStats(QStringLiteral("operator"));
    if (!files.isEmpty()) {
        // A script that cannot be read is reported; the prompter starts empty.
        frmMain.openScript(files.constFirst());
    }
    frmMain.show();
    return app.exec();
}
