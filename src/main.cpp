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
    if (!files.isEmpty()) {
        // A script that cannot be read is reported; the prompter starts empty.
        frmMain.openScript(files.constFirst());
    }
    frmMain.show();
    return app.exec();
}
