/*
 * Checks the contrast ratio of two 0xRRGGBB colours and the choice of black or white text for a
 * background. Qt Test runs a _data slot first and then the slot of the same name once per row. The
 * second test feeds the chosen text colour back into contrastRatio(), so both functions have to
 * agree on kReadableContrast.
 */
#include "settings/contrast.h"

#include <QTest>

using namespace tellora;

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void readableOn_data();
    void readableOn();
};

void TestContrast::ratio_data()
{
    QTest::addColumn<quint32>("a");
    QTest::addColumn<quint32>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("nominal: black on white") << 0x000000u << 0xFFFFFFu << 21.0;
    QTest::newRow("nominal: the same colour") << 0x336699u << 0x336699u << 1.0;
    QTest::newRow("nominal: order does not matter") << 0xFFFFFFu << 0x000000u << 21.0;
    // The faults seen: light grey theme text on the pale yellow background, and the
    // classic marker blue on black.
    QTest::newRow("robustness: light grey on pale yellow") << 0xDDDDDDu << 0xFFFFC0u << 1.32;
    // Full blue has luminance 0.0722, so the ratio is (0.0722 + 0.05) / (0 + 0.05) = 2.44.
    QTest::newRow("robustness: blue on black") << 0x0000FFu << 0x000000u << 2.44;
    QTest::newRow("edge: alpha byte ignored") << 0xFF000000u << 0x00FFFFFFu << 21.0;
}

void TestContrast::ratio()
{
    QFETCH(quint32, a);
    QFETCH(quint32, b);
    QFETCH(double, expected);
    QVERIFY2(qAbs(contrastRatio(a, b) - expected) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
}

void TestContrast::readableOn_data()
{
    QTest::addColumn<quint32>("background");
    QTest::addColumn<quint32>("text");
    QTest::newRow("pale yellow: black") << 0xFFFFC0u << 0x000000u;
    QTest::newRow("black: white") << 0x000000u << 0xFFFFFFu;
    QTest::newRow("dark blue: white") << 0x000080u << 0xFFFFFFu;
    // Close to the switch: this grey has luminance 0.216, which gives black text about 5.3 and
    // white text about 3.9.
    QTest::newRow("mid grey: black") << 0x808080u << 0x000000u;
}

void TestContrast::readableOn()
{
    QFETCH(quint32, background);
    QFETCH(quint32, text);
    // The namespace is needed, as the bare name finds the test slot here.
    QCOMPARE(tellora::readableOn(background), text);
    QVERIFY(contrastRatio(tellora::readableOn(background), background) >= kReadableContrast);
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
