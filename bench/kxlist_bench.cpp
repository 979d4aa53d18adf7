// kxlist's text with the largest list: 16383 pairs of 80 characters read from tab-separated
// text, from CSV and from a notes export with HTML, and written as text again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lists/store.h"
#include "tools/kxlist/reader.h"
#include "tools/kxlist/writer.h"

namespace {

// The largest list's pairs: accented letters and Cyrillic, so every field is normalised.
std::vector<TextPair> LargestPairs() {
    std::vector<TextPair> pairs;
    for (std::size_t i = 0; i < maxListEntries; ++i) {
        // The literal is split after \x84 because a hex escape takes every hex digit that follows,
        // and the d and c of "dchen" are hex digits.
        std::string foreign = "M\x84" "dchen \xE8o\xEF " + std::to_string(i);
        std::string translation = "caf\x82 " + std::to_string(i);
        // The number stands before the padding and the text is far shorter than 80, so resizing
        // only appends and the pairs stay distinct.
        foreign.resize(80, 'x');
        translation.resize(80, 'y');
        pairs.push_back({foreign, translation});
    }
    return pairs;
}

// The text is written once, before the timed loop, with the delimiter it is then read with, so
// only parsing is measured.
void BM_ReadText(benchmark::State& state, char delimiter) {
    const std::string text = ExportTextList(1, "d", LargestPairs(), delimiter).text;
    ReadOptions options;
    options.delimiter = delimiter;
    for (auto _ : state) {
        ParsedText parsed = ParseTextList(text, options);
        benchmark::DoNotOptimize(parsed.pairs.data());
        if (parsed.pairs.size() != maxListEntries) state.SkipWithError("pairs lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// The capture name becomes part of the benchmark's name, BM_ReadText/tab, and the last argument
// arrives as delimiter.
BENCHMARK_CAPTURE(BM_ReadText, tab, '\t')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadText, semicolon, ';')->Unit(benchmark::kMillisecond);

void BM_ReadNotesExportWithHtml(benchmark::State& state) {
    // These three lines must not count as pairs: the text has 16386 lines, and the check below
    // expects 16383.
    std::string text = "#separator:tab\n#html:true\n#tags column:3\n";
    for (std::size_t i = 0; i < maxListEntries; ++i)
        text += "der <b>Apfel</b>&nbsp;" + std::to_string(i) + "\tthe apple<br>" + std::to_string(i) + "\tfood\n";
    for (auto _ : state) {
        ParsedText parsed = ParseTextList(text, ReadOptions{});
        benchmark::DoNotOptimize(parsed.pairs.data());
        if (parsed.pairs.size() != maxListEntries) state.SkipWithError("pairs lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadNotesExportWithHtml)->Unit(benchmark::kMillisecond);

void BM_WriteText(benchmark::State& state) {
    const std::vector<TextPair> pairs = LargestPairs();
    // The exported text is a temporary, so freeing it is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(ExportTextList(1, "d", pairs, '\t').text.data());
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
