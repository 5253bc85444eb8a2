// CountWords and the numeric reading on large generated texts, each beside a plain
// std::count over the same UTF-16 code units in the same run: CountWords is meant to stay
// within 2x of that baseline.
#include "editor/countwords.h"
#include "settings/conversions.h"

#include <QString>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Words of 1 to 12 letters, separated by a space, now and then by a line break.
QString scriptText(qsizetype length)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> wordLength(1, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> separator(0, 15);
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        for (int i = wordLength(random); i > 0 && text.size() < length; --i)
            text.append(QChar(u'a' + letter(random)));
        if (text.size() < length)
            text.append(separator(random) == 0 ? QChar(u'\n') : QChar(u' '));
    }
    return text;
}

// One long number with blanks between its digits: every character is read.
QString spacedNumber(qsizetype length)
{
    static const char16_t pattern[] = u"1 2\t3\n4 5 6 7 8 9 0";
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text.append(QChar(pattern[text.size() % (sizeof pattern / sizeof pattern[0] - 1)]));
    return text;
}

const QString &cachedScript(qsizetype length)
{
    static const QString small = scriptText(1 << 20);
    static const QString large = scriptText(10 << 20);
    return length == small.size() ? small : large;
}

const QString &cachedNumber(qsizetype length)
{
    static const QString small = spacedNumber(1 << 20);
    static const QString large = spacedNumber(10 << 20);
    return length == small.size() ? small : large;
}

void setThroughput(benchmark::State &state, const QString &text)
{
    state.SetBytesProcessed(qint64(state.iterations()) * text.size() * qint64(sizeof(QChar)));
}

void BM_StdCountSpaces(benchmark::State &state)
{
    const QString &text = cachedScript(state.range(0));
    for (auto _ : state) {
        const char16_t *begin = QStringView(text).utf16();
        benchmark::DoNotOptimize(std::count(begin, begin + text.size(), u' '));
    }
    setThroughput(state, text);
}

void BM_CountWords(benchmark::State &state)
{
    const QString &text = cachedScript(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tellora::CountWords(text));
    setThroughput(state, text);
}

void BM_StdCountBlanksInNumber(benchmark::State &state)
{
    const QString &text = cachedNumber(state.range(0));
    for (auto _ : state) {
        const char16_t *begin = QStringView(text).utf16();
        benchmark::DoNotOptimize(std::count(begin, begin + text.size(), u' '));
    }
    setThroughput(state, text);
}

void BM_NumericValue(benchmark::State &state)
{
    const QString &text = cachedNumber(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tellora::numericValue(text));
    setThroughput(state, text);
}

} // namespace

BENCHMARK(BM_StdCountSpaces)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_CountWords)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_StdCountBlanksInNumber)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_NumericValue)->Arg(1 << 20)->Arg(10 << 20);

BENCHMARK_MAIN();
