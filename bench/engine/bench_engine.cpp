#include "counting/CharacterTally.h"
#include "counting/ExchangeSortOrder.h"
#include "platform/AnsiCodePage.h"
#include "window/WindowControls.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace glyphtally;

namespace {

class SilentProgress final : public ProgressDisplay
{
public:
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void setCaption(const QString&) override {}
    int progressMaximum() const override { return 0; }
    int progressValue() const override { return 0; }
    QString caption() const override { return {}; }
};

// Counts for a full table of 32,767 entries in order of first occurrence.
std::vector<std::int32_t> fullTableCounts(int shape)
{
    std::vector<std::int32_t> counts(CharacterTally::MaxEntries);
    std::mt19937 random(42);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        switch (shape) {
        case 0: // every count distinct and rising: each pass of the exchange sort moves every entry
            counts[k] = static_cast<std::int32_t>(k + 1);
            break;
        case 1: // few distinct counts, many ties
            counts[k] = static_cast<std::int32_t>(random() % 8 + 1);
            break;
        default: // text-like: falling, with a long tail of small counts
            counts[k] = static_cast<std::int32_t>(1000000 / (k + 1) + random() % 3);
            break;
        }
    }
    return counts;
}

void ExchangeSortOfAFullTable(benchmark::State& state)
{
    const std::vector<std::int32_t> counts = fullTableCounts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(exchangeSortOrder(counts));
}
BENCHMARK(ExchangeSortOfAFullTable)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"shape"})->Unit(benchmark::kMillisecond);

void SortByCountOfAFullTable(benchmark::State& state)
{
    // Nothing may follow the first occurrence of the last entry of a full table, so that
    // entry occurs once.
    CharacterTally tally;
    std::vector<std::int32_t> counts = fullTableCounts(0);
    counts.back() = 1;
    for (std::size_t k = 0; k < counts.size(); ++k)
        tally.addRun(static_cast<char16_t>(0x100 + k), counts[k]);
    SilentProgress progress;
    for (auto _ : state) {
        const FrequencyTable table = sortByCount(tally);
        reportOrderingPasses(table, progress);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(SortByCountOfAFullTable)->Unit(benchmark::kMillisecond);

QByteArray textLikeBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937 random(7);
    static const char letters[] = "eeeeeeetttttaaaaoooiiinnnsssrrhhldcumfpgwybvkxjqz      \r\n,.";
    for (auto& byte : bytes)
        byte = letters[random() % (sizeof letters - 1)];
    return bytes;
}

void TallyOfCodePageBytes(benchmark::State& state)
{
    const QByteArray bytes = textLikeBytes(1 << 16);
    const AnsiCodePage codePage;
    CharacterTally tally{u'\r', u'\n'};
    for (auto _ : state)
        tally.addBytes(bytes, codePage.byteTable());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(TallyOfCodePageBytes);

void TallyOfDecodedText(benchmark::State& state)
{
    const QString text = AnsiCodePage().decode(textLikeBytes(1 << 16));
    CharacterTally tally{u'\r', u'\n'};
    for (auto _ : state)
        tally.add(text);
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(TallyOfDecodedText);

// The same text-like letters as UTF-8, with one in eight an accented letter (two bytes) and
// one in sixty-four a Han character (three bytes).
void TallyOfUtf8Text(benchmark::State& state)
{
    const QByteArray letters = textLikeBytes(1 << 16);
    QString text;
    for (qsizetype k = 0; k < letters.size(); ++k)
        text += k % 64 == 5 ? QChar(u'\u4E2D') : k % 8 == 3 ? QChar(u'\u00E9') : QChar::fromLatin1(letters[k]);
    const QByteArray bytes = text.toUtf8();
    CharacterTally tally{u'\r', u'\n'};
    for (auto _ : state)
        benchmark::DoNotOptimize(tally.addUtf8(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(TallyOfUtf8Text);

} // namespace
