#include "display/scriptsurface.h"
#include "mainwindow/commandline.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/startup.h"
#include "mainwindow/windowplacement.h"
#include "output/outputcontroller.h"
#include "platform/platform.h"
#include "remote/remotecontrol.h"
#include "session/sessionfile.h"
#include "session/sessionkeeper.h"
#include "session/terminationsignals.h"
#include "settings/inisettingsstore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // --help and --version are answered without a display.
    const std::unique_ptr<QCoreApplication> app = tellora::createApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tellora"));
    QApplication::setOrganizationName(QStringLiteral("Tellora"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.tellora.Tellora"));
    QApplication::setApplicationVersion(QStringLiteral(TELLORA_VERSION));

    // The catalogues are embedded; English needs none.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("tellora"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);

    QCommandLineParser parser;
    const tellora::CommandLine commandLine;
    commandLine.addTo(parser);
    const QCommandLineOption &frameStats = commandLine.frameStats;
    const QCommandLineOption &remoteOption = commandLine.remote;
    const QCommandLineOption &tokenOption = commandLine.remoteToken;
    const QCommandLineOption &output = commandLine.output;
    const QCommandLineOption &run = commandLine.run;
    // A display-less start for help keeps Qt's options in its arguments.
    parser.process(tellora::withoutQtOptions(app->arguments()));

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        fputs(qPrintable(QCoreApplication::translate("main", "Give at most one script file.\n")), stderr);
        return 1;
    }

    int runSpeed = 0;
    if (parser.isSet(run)) {
        bool ok = false;
        runSpeed = parser.value(run).toInt(&ok);
        if (!ok || runSpeed < 1 || runSpeed > 16) {
            fputs(qPrintable(QCoreApplication::translate(
                      "main", "The speed after --run is a whole number from 1 to 16.\n")),
                  stderr);
            return 1;
        }
    }

    tellora::FrmMain frmMain;
    if (parser.isSet(frameStats)) {
        frmMain.surface()->setFrameStats(QStringLiteral("operator"));
        frmMain.talentOutput().setFrameStats();
    }
    tellora::RemoteControl &remote = *frmMain.remote();
    if (parser.isSet(remoteOption)) {
        QString error;
        const QByteArray token = parser.isSet(tokenOption) ? parser.value(tokenOption).toUtf8()
                                                           : qgetenv("TELLORA_REMOTE_TOKEN");
        if (!remote.startFromCommandLine(parser.value(remoteOption), token, &error)) {
            fputs(qPrintable(QCoreApplication::translate("main", "Remote control: %1\n").arg(error)), stderr);
            return 1;
        }
        // Tools started with port 0 read the address from here.
        fputs(
            qPrintable(QCoreApplication::translate("main", "Remote control: %1\n").arg(remote.pageAddress())),
            stdout);
        fflush(stdout);
    }
    frmMain.setOutputScreenAtStart(parser.value(output));
    // The script of the last run comes back (a script named here takes its place).
    tellora::SessionFile sessionFile;
    tellora::SteadyClock clock;
    tellora::SessionKeeper keeper(frmMain, sessionFile, clock);
    keeper.restore(!files.isEmpty());
    // Ended by the system or a terminal: as if the window closed, so the script is kept.
    tellora::TerminationSignals termination;
    QObject::connect(&termination, &tellora::TerminationSignals::terminationRequested, &keeper,
                     &tellora::SessionKeeper::endUnattended);
    if (!files.isEmpty()) {
        // Loaded once the window is on screen; a script that cannot be read is reported
        // and the prompter starts empty.
        frmMain.openScript(files.constFirst());
    }
    // The first window fits its toolbar; later ones come back where they were.
    tellora::IniSettingsStore windowStore;
    tellora::WindowPlacement placement(frmMain, windowStore);
    placement.placeBeforeShow();
    frmMain.show();
    if (runSpeed > 0)
        frmMain.startAt(runSpeed);
    return app->exec();
}
