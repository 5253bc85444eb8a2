/*
 * Pins down how setting texts become numbers and truth values. numericValue() reads the longest
 * numeric start of a text as a double; toInt32() and toInt16() give a rounded integer, or no value
 * when it lies outside the type; toTruth() takes a whole word or a whole number. The tables hold
 * the rules, and the test bodies just compare one row at a time, so a new rule needs a new row and
 * no new code.
 */
#include "settings/conversions.h"

#include <QTest>

#include <cmath>

using namespace tellora;

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void numericValue_data();
    void numericValue();
    void toInt32_data();
    void toInt32();
    void toInt16_data();
    void toInt16();
    void toTruth_data();
    void toTruth();
};

void TestConversions::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("nominal: integer") << "28" << 28.0;
    QTest::newRow("nominal: fraction") << "10.5" << 10.5;
    QTest::newRow("nominal: negative") << "-3.25" << -3.25;
    QTest::newRow("nominal: plus sign") << "+7" << 7.0;
    QTest::newRow("nominal: leading point") << ".5" << 0.5;
    QTest::newRow("nominal: exponent") << "1.5E+2" << 150.0;
    QTest::newRow("nominal: negative exponent") << "25e-1" << 2.5;
    // D is accepted as an exponent letter beside E, in either case: 1d2 is 1 * 10^2 = 100.
    QTest::newRow("nominal: D exponent") << "1d2" << 100.0;
    QTest::newRow("nominal: hex") << "&HFF" << 255.0;
    QTest::newRow("nominal: lower-case hex") << "&hff" << 255.0;
    // Up to four hex digits without a closing ampersand are a signed 16-bit number: FFFF is 65535
    // - 65536 = -1. A closing ampersand or a fifth digit makes it 32-bit, so &HFFFF& stays 65535.
    QTest::newRow("nominal: short hex is 16-bit") << "&HFFFF" << -1.0;
    QTest::newRow("nominal: short hex 8000") << "&H8000" << -32768.0;
    QTest::newRow("nominal: short hex 7FFF") << "&H7FFF" << 32767.0;
    QTest::newRow("nominal: closed hex is 32-bit") << "&HFFFF&" << 65535.0;
    QTest::newRow("nominal: long hex is 32-bit") << "&H10000" << 65536.0;
    QTest::newRow("nominal: all ones is -1") << "&HFFFFFFFF" << -1.0;
    // The top bit makes the 32-bit number negative: &H80000012 is 2147483666 - 4294967296 =
    // -2147483630.
    QTest::newRow("nominal: system colour 18") << "&H80000012&" << -2147483630.0;
    // Blue is the high byte here: pale yellow is C0FFFF, while the contrast test writes the same
    // colour as FFFFC0.
    QTest::newRow("nominal: pale yellow") << "&HC0FFFF" << 12648447.0;
    QTest::newRow("nominal: green") << "&H0000C000&" << 49152.0;
    // Nine digits would be too many for 32 bits, so the width has to be judged after the leading
    // zeros are dropped.
    QTest::newRow("nominal: leading zeros do not count") << "&H000000001" << 1.0;
    // Space, tab and line feed are skipped wherever they stand, even between digits. A carriage
    // return is not among them and ends the number, as a row further down shows.
    QTest::newRow("blanks: between digits") << " 2 4" << 24.0;
    QTest::newRow("blanks: tab and line feed") << "1\t2\n3" << 123.0;
    QTest::newRow("blanks: after the sign") << "- 5" << -5.0;
    QTest::newRow("blanks: inside hex") << "& H F F &" << 255.0;
    // Reading ends at the first character that does not fit, and what was read until then counts.
    QTest::newRow("stops: at a letter") << "12abc" << 12.0;
    QTest::newRow("stops: at a second point") << "1.2.3" << 1.2;
    QTest::newRow("stops: at a comma") << "1,5" << 1.0;
    QTest::newRow("stops: at a carriage return") << "1\r2" << 1.0;
    // An exponent letter counts only with digits behind it; otherwise the number ends before the
    // letter.
    QTest::newRow("stops: bare exponent letter") << "2e" << 2.0;
    QTest::newRow("stops: exponent without digits") << "2e+x" << 2.0;
    // A text without a number gives 0, so the result alone does not tell "abc" from "0".
    QTest::newRow("none: empty") << "" << 0.0;
    QTest::newRow("none: word") << "abc" << 0.0;
    QTest::newRow("none: double sign") << "--5" << 0.0;
    QTest::newRow("none: sign only") << "-" << 0.0;
    QTest::newRow("none: point only") << "." << 0.0;
    QTest::newRow("none: ampersand only") << "&" << 0.0;
    QTest::newRow("none: hex without digits") << "&H" << 0.0;
    QTest::newRow("none: hex with a bad digit") << "&HG1" << 0.0;
    QTest::newRow("none: sign before hex") << "-&H10" << 0.0;
    // Hex that needs more than 32 bits is not wrapped or cut. It reads as 2^32, a value outside
    // the range of toInt32(), which can then refuse it.
    QTest::newRow("range: hex beyond 32 bits reads as 2^32") << "&H1FFFFFFFF" << 4294967296.0;
    QTest::newRow("range: decimal overflow is infinite") << "1e400" << qInf();
    QTest::newRow("range: decimal underflow is zero") << "1e-400" << 0.0;
    // The digits alone, about 1e900, are beyond a double, but with the exponent the value is about
    // 1e-100. Digits and exponent must therefore be taken together; converting the digits first
    // would give infinity.
    QTest::newRow("range: 900 digits, small exponent") << QString(900, u'9') + "e-1000" << 1e-100;
    QTest::newRow("range: 900 digits overflow") << QString(900, u'9') + "e-500" << qInf();
}

void TestConversions::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles allows a tiny relative difference, which the long decimal rows rely on.
    // The namespace picks the function under test instead of this slot.
    QCOMPARE(tellora::numericValue(text), value);
}

void TestConversions::toInt32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("value");

    // A tie goes to the even neighbour: 10.5 to 10, 11.5 to 12, -2.5 to -2.
    QTest::newRow("half to even: 10.5") << "10.5" << true << 10;
    QTest::newRow("half to even: 11.5") << "11.5" << true << 12;
    QTest::newRow("half to even: -2.5") << "-2.5" << true << -2;
    QTest::newRow("the double just above a half") << "2.5000000000000005" << true << 3;
    // The text is turned into a double before it is rounded. The nearest double is exactly 2.5, a
    // tie, so the result is 2 although the text lies above the half. The row before uses a text
    // that a double can tell from 2.5, and gets 3.
    QTest::newRow("closer to a half than a double can hold") << "2.50000000000000000001" << true << 2;
    QTest::newRow("exactly a half after 900 zeros") << "2.5" + QString(900, u'0') << true << 2;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(INT_MIN);
    QTest::newRow("hex all ones") << "&HFFFFFFFF&" << true << -1;
    QTest::newRow("no number is 0") << "garbage" << true << 0;
    QTest::newRow("range: one above") << "2147483648" << false << 0;
    QTest::newRow("range: one below") << "-2147483649" << false << 0;
    // The range is checked after rounding: the tie goes to the even 2147483648, one too many.
    QTest::newRow("range: rounds above") << "2147483647.5" << false << 0;
    QTest::newRow("range: hex beyond 32 bits") << "&H100000000" << false << 0;
    QTest::newRow("range: infinite") << "1e400" << false << 0;
}

void TestConversions::toInt32()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(int, value);
    const std::optional<qint32> result = tellora::toInt32(text);
    QCOMPARE(result.has_value(), fits);
    // Reading an empty optional is undefined, so the value is looked at only where the row expects
    // one. The comparison above has already left the slot if the two disagree.
    if (fits)
        QCOMPARE(*result, value);
}

void TestConversions::toInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("value");

    QTest::newRow("spaces between digits") << " 2 4" << true << 24;
    QTest::newRow("largest") << "32767" << true << 32767;
    QTest::newRow("largest after rounding") << "32767.4" << true << 32767;
    QTest::newRow("smallest") << "-32768" << true << -32768;
    // The 16-bit reading makes this -1, which fits. The closed form further down is 65535 and does
    // not.
    QTest::newRow("short hex") << "&HFFFF" << true << -1;
    QTest::newRow("range: one above") << "32768" << false << 0;
    // 32767.5 rounds to the even 32768 and is refused, whereas 32767.4 rounds down and still fits.
    QTest::newRow("range: rounds above") << "32767.5" << false << 0;
    QTest::newRow("range: closed hex FFFF") << "&HFFFF&" << false << 0;
    QTest::newRow("range: one below") << "-32769" << false << 0;
}

void TestConversions::toInt16()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(int, value);
    const std::optional<qint16> result = tellora::toInt16(text);
    QCOMPARE(result.has_value(), fits);
    if (fits)
        QCOMPARE(int(*result), value);
}

void TestConversions::toTruth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("truth"); // 1 true, 0 false, -1 no truth value

    QTest::newRow("True") << "True" << 1;
    QTest::newRow("true in lower case") << "true" << 1;
    QTest::newRow("TRUE in upper case") << "TRUE" << 1;
    QTest::newRow("False") << "False" << 0;
    QTest::newRow("fAlSe") << "fAlSe" << 0;
    QTest::newRow("surrounding blanks") << "  True " << 1;
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("zero") << "0" << 0;
    // Any number other than zero is true, fractions included: 0.25 is not rounded to 0 first.
    QTest::newRow("minus one") << "-1" << 1;
    QTest::newRow("zero with a fraction") << "0.0" << 0;
    QTest::newRow("a fraction") << "0.25" << 1;
    QTest::newRow("hex zero") << "&H0" << 0;
    QTest::newRow("robustness: other word") << "yes" << -1;
    // Stricter than numericValue(), which reads an empty text as 0 and "1x" as 1. Here both have
    // no truth value, so a caller can fall back to a default.
    QTest::newRow("robustness: empty") << "" << -1;
    QTest::newRow("robustness: number then text") << "1x" << -1;
    QTest::newRow("robustness: longer word") << "Truely" << -1;
}

void TestConversions::toTruth()
{
    QFETCH(QString, text);
    QFETCH(int, truth);
    const std::optional<bool> result = tellora::toTruth(text);
    // The third state, -1, stands for an empty optional, which a bool column could not express.
    QCOMPARE(result.has_value(), truth >= 0);
    if (result)
        QCOMPARE(*result, truth == 1);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
