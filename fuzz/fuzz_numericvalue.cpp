// Feeds arbitrary text to the numeric and truth readings of stored settings. Beyond
// "no crash, no undefined behaviour" it checks properties the readings must keep.
#include "settings/conversions.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks a place for an extra blank; the rest is the stored text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const tellora::NumericReading reading = tellora::readNumber(text);
    const double value = tellora::numericValue(text);
    if (std::isnan(value) || value != reading.value)
        std::abort();
    if (reading.complete && !reading.found)
        std::abort();

    // Blanks are skipped wherever they stand, so one more changes nothing.
    static const char16_t blanks[] = {u' ', u'\t', u'\n'};
    QString spaced = text;
    spaced.insert(text.isEmpty() ? 0 : data[0] % (text.size() + 1), QChar(blanks[data[0] % 3]));
    if (tellora::numericValue(spaced) != value)
        std::abort();

    // A value that fits 16 bits fits 32 bits as the same number.
    const std::optional<qint16> small = tellora::toInt16(text);
    const std::optional<qint32> wide = tellora::toInt32(text);
    if (small && (!wide || *wide != *small))
        std::abort();
    if (wide && std::fabs(double(*wide) - value) > 0.5)
        std::abort();

    const std::optional<bool> truth = tellora::toTruth(text);
    if (reading.complete && (!truth || *truth != (value != 0.0)))
        std::abort();
    return 0;
}
