/*
 * Turns stored text into numbers and truths, and truths back into text. readNumber picks the hex
 * or the decimal reader, and both walk the text through a Cursor that steps over blanks, so
 * neither tests for them. toInt32 and toInt16 round that reading and check its range; toTruth
 * tries the two words first and then wants a number that fills the whole text.
 */
#include "settings/conversions.h"

#include "core/rounding.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <limits>

namespace tellora {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Walks the text with blanks skipped wherever they stand.
class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) { skip(); }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null character at the end matches no digit, sign or letter test, so the reading loops
    // need no end check of their own.
    char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos].unicode(); }
    void advance()
    {
        // Called only after peek has matched a character, so the position does not run past the
        // end.
        ++m_pos;
        skip();
    }
    qsizetype position() const { return m_pos; }
    void seek(qsizetype pos)
    {
        m_pos = pos;
        skip();
    }

private:
    void skip()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos].unicode()))
            ++m_pos;
    }
    QStringView m_text;
    qsizetype m_pos = 0;
};

NumericReading readHex(Cursor &cursor)
{
    NumericReading reading;
    constexpr quint64 kLimit = 0xFFFFFFFFull;
    quint64 value = 0;
    bool overflow = false;
    for (int digit = hexDigit(cursor.peek()); digit >= 0; digit = hexDigit(cursor.peek())) {
        reading.found = true;
        // Once over the limit the value stops growing and cannot wrap round, but the remaining
        // digits are still consumed.
        if (!overflow) {
            value = value * 16 + quint64(digit);
            overflow = value > kLimit;
        }
        cursor.advance();
    }
    bool closed = false;
    if (reading.found && cursor.peek() == u'&') {
        closed = true;
        cursor.advance();
    }
    // The value decides, not the number of digits: "&HFFFF" and "&H0000FFFF" are both -1, while
    // "&HFFFF&" is 65535.
    if (overflow)
        reading.value = std::ldexp(1.0, 32);
    else if (!closed && value <= 0xFFFF)
        reading.value = double(qint16(quint16(value)));
    else
        reading.value = double(qint32(quint32(value)));
    return reading;
}

// Significant digits are kept up to a bound beyond which no double changes (768 digits
// decide any correctly rounded double), plus one sticky digit for the rest.
constexpr int kMaxDigits = 800;

// Gathers the significant digits and one power of ten, then converts them in a single step so the
// result is rounded once. "12.50" becomes the digits 1250 with exponent -2.
NumericReading readDecimal(Cursor &cursor)
{
    NumericReading reading;
    char digits[kMaxDigits + 2];
    int kept = 0;
    bool sticky = false;
    qint64 exponent = 0; // decimal exponent applied to the kept digits

    bool negative = false;
    if (cursor.peek() == u'+' || cursor.peek() == u'-') {
        negative = cursor.peek() == u'-';
        cursor.advance();
    }
    auto takeDigit = [&](char16_t c, bool fraction) {
        reading.found = true;
        // Leading zeros are not kept, but behind the point they still count: "0.05" ends as the
        // digit 5 with exponent -2.
        if (kept == 0 && c == u'0') {
            if (fraction)
                --exponent;
            return;
        }
        if (kept < kMaxDigits) {
            digits[kept++] = char(c);
            if (fraction)
                --exponent;
        } else {
            // A digit beyond the bound only leaves a trace if it is not zero. In the whole part it
            // still makes the number ten times larger, hence the exponent.
            sticky = sticky || c != u'0';
            if (!fraction)
                ++exponent;
        }
    };
    while (isDigit(cursor.peek())) {
        takeDigit(cursor.peek(), false);
        cursor.advance();
    }
    if (cursor.peek() == u'.') {
        cursor.advance();
        while (isDigit(cursor.peek())) {
            takeDigit(cursor.peek(), true);
            cursor.advance();
        }
    }
    if (!reading.found)
        return reading;

    const char16_t e = cursor.peek();
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        // Remembers where the letter stands, so that a letter without digits after it, even with a
        // sign, can be given back. "5E+" then reads as 5 and is not complete.
        const qsizetype before = cursor.position();
        cursor.advance();
        bool expNegative = false;
        if (cursor.peek() == u'+' || cursor.peek() == u'-') {
            expNegative = cursor.peek() == u'-';
            cursor.advance();
        }
        if (isDigit(cursor.peek())) {
            qint64 written = 0;
            while (isDigit(cursor.peek())) {
                // Far beyond any double's exponent already; keep counting harmlessly.
                if (written < 1000000)
                    written = written * 10 + (cursor.peek() - u'0');
                cursor.advance();
            }
            exponent += expNegative ? -written : written;
        } else {
            cursor.seek(before); // a bare "E" is not part of the number
        }
    }

    // Only zeros were read. Leaving here keeps the sign of "-0.0" and avoids handing from_chars a
    // text without digits.
    if (kept == 0) {
        reading.value = negative ? -0.0 : 0.0;
        return reading;
    }
    // The added 1 stands for all dropped digits, so a number just above a halfway point is not
    // rounded as if it lay exactly on it.
    if (sticky) {
        digits[kept++] = '1';
        --exponent;
    }

    char buffer[kMaxDigits + 32];
    char *out = buffer;
    for (int i = 0; i < kept; ++i)
        *out++ = digits[i];
    *out++ = 'e';
    out = std::to_chars(out, buffer + sizeof buffer, exponent).ptr;

    double value = 0;
    const auto result = std::from_chars(buffer, out, value);
    // from_chars leaves value alone when out of range, so the size of the number tells which end
    // was passed: "1e400" gives 1 + 400 > 0, an infinity, and "1e-400" gives zero.
    if (result.ec == std::errc::result_out_of_range)
        value = qint64(kept) + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    reading.value = negative ? -value : value;
    return reading;
}

template<typename Int> std::optional<Int> toInteger(QStringView text)
{
    // The range is checked after rounding: "32767.5" rounds to 32768 and is refused as qint16,
    // while "2.5" gives 2. Text without a number reads as 0, not as nullopt.
    const double rounded = roundHalfEven(numericValue(text));
    if (!(rounded >= double(std::numeric_limits<Int>::min())
          && rounded <= double(std::numeric_limits<Int>::max())))
        return std::nullopt; // also refuses NaN and infinities
    return Int(rounded);
}

} // namespace

NumericReading readNumber(QStringView text)
{
    Cursor cursor(text);
    NumericReading reading;
    if (cursor.peek() == u'&') {
        cursor.advance();
        if (cursor.peek() == u'H' || cursor.peek() == u'h') {
            cursor.advance();
            reading = readHex(cursor);
        }
    } else {
        reading = readDecimal(cursor);
    }
    if (!reading.found)
        reading.value = 0;
    // "12 pt" has the value 12 but is not complete.
    reading.complete = reading.found && cursor.atEnd();
    return reading;
}

double numericValue(QStringView text) { return readNumber(text).value; }

std::optional<qint32> toInt32(QStringView text) { return toInteger<qint32>(text); }

std::optional<qint16> toInt16(QStringView text) { return toInteger<qint16>(text); }

std::optional<bool> toTruth(QStringView text)
{
    const QStringView word = text.trimmed();
    if (word.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const NumericReading reading = readNumber(text);
    // Stricter than the integer readings: empty text and "1x" give nullopt, while "-1" is true and
    // "0.0" false.
    if (!reading.complete)
        return std::nullopt;
    return reading.value != 0.0;
}

QString truthText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace tellora
