// Word lists written as UTF-8 text: tab-separated, or CSV with a chosen delimiter.
#include "tools/kxlist/writer.h"

#include <csv.h>

#include "tools/kxlist/characters.h"
#include "lists/languages.h"

namespace {

// Builds the text in one pass over the pairs, converting both words to UTF-8 and letting the
// delimiter choose between bare tab-separated fields and fields quoted by csv_write.
std::string Quoted(const std::string& field) {
    // Room for the worst case, a field of quote marks only: each one doubles, and two more enclose
    // the field. For a"b that is 8 bytes, of which 6 are used and the resize drops the rest.
    std::string buffer(2 * field.size() + 2, '\0');
    buffer.resize(csv_write(buffer.data(), buffer.size(), field.data(), field.size()));
    return buffer;
}

}  // namespace

ExportResult ExportTextList(std::uint8_t language, std::string_view description,
                            const std::vector<TextPair>& pairs, char delimiter) {
    ExportResult result;
    std::string& out = result.text;
    const ListLanguage& row = ListLanguageOf(language);
    out += std::string("# language: ") + row.shortName + " (" + row.title + ")\n";
    out += "# description: " + Utf8FromTrainer(description) + "\n";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::string foreign = Utf8FromForeign(pairs[i].foreign, language);
        std::string translation = Utf8FromTrainer(pairs[i].translation);
        // A quoted field starts with a quote mark, so a leading # needs no check on this path.
        if (delimiter != '\t') {
            out += Quoted(foreign) + delimiter + Quoted(translation) + "\n";
            continue;
        }
        if (!foreign.empty() && foreign[0] == '#') {
            // The header and the earlier pairs are already in the text, so it is emptied to keep a
            // failure from returning half a list.
            result.text.clear();
            result.problem = "pair " + std::to_string(i + 1) +
                             ": the foreign word starts with \"#\", which tab-separated text reads as a comment; "
                             "export it with --csv";
            return result;
        }
        out += foreign + "\t" + translation + "\n";
    }
    return result;
}
