// Fuzz target: kxlist's text reader (tab-separated text, CSV of every delimiter, the header lines
// of a notes export, HTML fields, what is cleaned and guessed). The first two bytes choose the
// options. Whatever it reads must fit the trainer's fields, with no empty side and no blank at
// the ends unless asked for, and a text read without a problem must come back the same through
// the export.
#include <string>

#include "fuzz/fuzz_support.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "tools/kxlist/reader.h"
#include "tools/kxlist/writer.h"

namespace {

constexpr char delimiters[] = {0, '\t', ',', ';', '|', ':'};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t choice = data[0], more = data[1];
    ReadOptions options;
    if (char delimiter = delimiters[(choice & 7) % sizeof delimiters]; delimiter != 0) options.delimiter = delimiter;
    constexpr HeaderRow headers[] = {HeaderRow::detect, HeaderRow::skip, HeaderRow::data, HeaderRow::detect};
    options.header = headers[(choice >> 3) & 3];
    if (((choice >> 5) & 3) == 1) options.html = true;
    if (((choice >> 5) & 3) == 2) options.html = false;
    options.characters.replace = (choice & 0x80) != 0;
    if (more & 1) options.fields = std::make_pair(std::size_t(2), std::size_t(1));
    options.keepBlanks = (more & 2) != 0;
    options.keepAnkiMarkup = (more & 4) != 0;
    options.allowEmpty = (more & 8) != 0;
    ParsedText parsed = ParseTextList(FuzzBytes(data + 2, size - 2), options);

    FUZZ_CHECK(parsed.pairs.size() <= maxListEntries);
    for (const TextPair& pair : parsed.pairs) {
        FUZZ_CHECK(pair.foreign.size() <= maxPairText && pair.translation.size() <= maxPairText);
        FUZZ_CHECK(pair.foreign.find('\0') == std::string::npos && pair.translation.find('\0') == std::string::npos);
        if (parsed.ownExport) continue;   // its fields are taken as written
        if (!options.allowEmpty) FUZZ_CHECK(!pair.foreign.empty() && !pair.translation.empty());
        for (const std::string* side : {&pair.foreign, &pair.translation})
            if (!options.keepBlanks && !side->empty()) FUZZ_CHECK(side->front() != ' ' && side->back() != ' ');
    }
    if (parsed.syntaxError || !parsed.problems.empty()) return 0;

    ExportResult exported = ExportTextList(parsed.language.value_or(0), "", parsed.pairs, parsed.delimiter);
    if (!exported.problem.empty()) return 0;   // a foreign word starting with "#" in tab-separated text
    ReadOptions again;
    again.delimiter = parsed.delimiter;
    ParsedText reread = ParseTextList(exported.text, again);
    FUZZ_CHECK(reread.ownExport);
    FUZZ_CHECK(!reread.syntaxError && reread.problems.empty() && reread.leftOut.empty());
    FUZZ_CHECK(reread.pairs.size() == parsed.pairs.size());
    for (std::size_t i = 0; i < parsed.pairs.size(); ++i) {
        FUZZ_CHECK(reread.pairs[i].foreign == parsed.pairs[i].foreign);
        FUZZ_CHECK(reread.pairs[i].translation == parsed.pairs[i].translation);
    }
    return 0;
}
