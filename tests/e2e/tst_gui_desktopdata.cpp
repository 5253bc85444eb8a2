#include "commands/commandtable.h"
#include "platform/imagelist.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTranslator>
#include <QtTest>

using namespace tellora;

// The program's own data as the program reaches it: the tool pictures linked in as resources
// and the help page, which must keep up with the command table.
class TestDesktopData : public QObject {
    Q_OBJECT

private slots:
    void toolPicture_data();
    void toolPicture();
    void helpDocumentsCommand_data();
    void helpDocumentsCommand();
    void toolbarTranslated_data();
    void toolbarTranslated();

private:
    QString m_help;
};

void TestDesktopData::toolPicture_data()
{
    QTest::addColumn<QString>("key");
    QStringList keys = ImageList::toolImages().keys();
    for (const CommandInfo &command : commandTable())
        keys.append(QString::fromLatin1(command.imageKey));
    keys.removeDuplicates();
    QVERIFY(!keys.isEmpty());
    for (const QString &key : keys)
        QTest::newRow(qPrintable(key)) << key;
}

void TestDesktopData::toolPicture()
{
    QFETCH(QString, key);
    const QString path = QStringLiteral(":/tools/%1.svg").arg(key);
    QVERIFY2(QFile::exists(path), qPrintable(path + QStringLiteral(" is not linked into the program")));

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 16, 16));

    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    // A legible 16 px picture covers a fair part of its square, yet not all of it.
    QVERIFY2(painted >= 20 && painted < 256, qPrintable(QString::number(painted)));
}

void TestDesktopData::helpDocumentsCommand_data()
{
    QFile file(QStringLiteral(TELLORA_TEST_DATA "/../../data/help/index.html"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    m_help = QString::fromUtf8(file.readAll());

    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    for (const CommandInfo &command : commandTable()) {
        QTest::newRow(command.key) << QString::fromLatin1(command.caption).trimmed()
                                   << QString::fromLatin1(command.shortcut);
    }
}

void TestDesktopData::helpDocumentsCommand()
{
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString cell = QStringLiteral("<td>%1</td>").arg(caption);
    QString row;
    for (const QRegularExpressionMatch &match : rowPattern.globalMatch(m_help)) {
        if (match.captured(1).contains(cell)) {
            row = match.captured(1);
            break;
        }
    }
    QVERIFY2(!row.isEmpty(), qPrintable(QStringLiteral("no help row for ") + caption));
    // Every key a tooltip names is shown in the command's row, "-" and "+" included.
    QVERIFY2(row.contains(QStringLiteral("<kbd>%1</kbd>").arg(shortcut)), qPrintable(row));
}

void TestDesktopData::toolbarTranslated_data()
{
    QTest::addColumn<QString>("source");
    for (const CommandInfo &command : commandTable()) {
        QTest::newRow(qPrintable(QStringLiteral("caption:") + QLatin1String(command.key)))
            << QString::fromLatin1(command.caption);
        QTest::newRow(qPrintable(QStringLiteral("tooltip:") + QLatin1String(command.key)))
            << QString::fromLatin1(command.toolTip);
    }
}

// The German catalogue is embedded and covers every toolbar text, so a caption changed in the
// table without its translation shows up here rather than as English on a German desktop.
void TestDesktopData::toolbarTranslated()
{
#ifndef TELLORA_HAS_TRANSLATIONS
    QSKIP("built without translations");
#else
    QFETCH(QString, source);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/tellora_de.qm")));
    QVERIFY(!translator.translate("Toolbar", source.toUtf8().constData()).isEmpty());
#endif
}

QTEST_MAIN(TestDesktopData)
#include "tst_gui_desktopdata.moc"
