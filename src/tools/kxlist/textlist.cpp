// Word lists as UTF-8 text, one pair a line (tab-separated or CSV), and back.
#include "tools/kxlist/textlist.h"

#include <csv.h>


#include "lists/languages.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/keys.h"

namespace {


// The font codes of Russian letters that have no Latin look-alike.
bool IsRussianOnly(std::uint8_t code) {
    return (code >= 0xD2 && code <= 0xE0) || code >= 0xE2;
}

// The Russian letter a Latin look-alike (or 3, or the e with diaeresis) stands for in a Russian
// word, or 0 for a byte that is not one.
char32_t RussianLookAlike(std::uint8_t code) {
    constexpr std::string_view latin = "aeopcxyABEKMHOPCTXY3\x89";
    constexpr std::u32string_view russian = U"аеорсхуАВЕКМНОРСТХУЗё";
    std::size_t at = latin.find(static_cast<char>(code));
    return at == std::string_view::npos ? U'\0' : russian[at];
}

// The code 1..31 or 127 whose code page 437 glyph the character is (§ is 21), or -1. The terminal
// never turns these into keys, but in a word list they are text the trainer shows as that glyph.
int ControlCodeOfGlyph(char32_t ch) {
    for (int code = 1; code < 128; code = code == 31 ? 127 : code + 1)
        if (UnicodeFromCp437(static_cast<std::uint8_t>(code), false) == ch) return code;
    return -1;
}

// A field of a line converted, or a problem naming its column (field) and character.
bool ConvertField(const std::string& field, std::size_t column, std::string& bytes, std::string& problem) {
    Conversion conversion = TrainerFromUtf8(field);
    if (conversion.badCharacter != 0) {
        problem = "column " + std::to_string(column) + ", character " + std::to_string(conversion.badCharacter) +
                  ": " + conversion.problem;
        return false;
    }
    if (conversion.bytes.size() > maxPairText) {
        problem = "column " + std::to_string(column) + ": the text has " + std::to_string(conversion.bytes.size()) +
                  " characters, at most " + std::to_string(maxPairText) + " fit";
        return false;
    }
    bytes = std::move(conversion.bytes);
    return true;
}

// One line's fields into a pair of the result, or a problem of that line.
void TakeRow(ParsedText& parsed, std::size_t line, std::vector<std::string>& fields) {
    // Spreadsheets often write empty columns after the last used one.
    while (fields.size() > 2 && fields.back().empty()) fields.pop_back();
    if (fields.size() != 2) {
        parsed.problems.push_back({line, "expected two columns (foreign word and translation), found " +
                                             std::to_string(fields.size())});
        return;
    }
    TextPair pair;
    std::string problem;
    if (!ConvertField(fields[0], 1, pair.foreign, problem) || !ConvertField(fields[1], 2, pair.translation, problem)) {
        parsed.problems.push_back({line, problem});
        return;
    }
    if (parsed.pairs.size() >= maxListEntries) {
        parsed.problems.push_back({line, "a list holds at most " + std::to_string(maxListEntries) + " pairs"});
        return;
    }
    parsed.pairs.push_back(std::move(pair));
}

// A "#" line: a comment, or a header line the export writes.
void TakeComment(ParsedText& parsed, std::string_view line) {
    constexpr std::string_view languageTag = "# language: ";
    constexpr std::string_view descriptionTag = "# description: ";
    if (line.substr(0, languageTag.size()) == languageTag) {
        std::string_view name = line.substr(languageTag.size());
        name = name.substr(0, name.find(' '));
        if (auto code = LanguageFromName(name)) parsed.language = code;
    } else if (line.substr(0, descriptionTag.size()) == descriptionTag) {
        Conversion conversion = TrainerFromUtf8(line.substr(descriptionTag.size()));
        if (conversion.badCharacter == 0) parsed.description = CutText(conversion.bytes, maxDescription);
    }
}

// The CSV reader's state between the library's calls.
struct CsvState {
    ParsedText* parsed = nullptr;
    std::vector<std::string> fields;
    std::size_t rowLine = 0;    // the line the current row started on
    std::size_t line = 0;       // the line being fed
    bool rowEnded = true;       // the last row ended: the next line starts a new one
};

void CsvField(void* data, std::size_t length, void* state) {
    auto& csv = *static_cast<CsvState*>(state);
    if (csv.fields.empty() && csv.rowEnded) csv.rowLine = csv.line;
    csv.rowEnded = false;
    csv.fields.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
}

void CsvRow(int, void* state) {
    auto& csv = *static_cast<CsvState*>(state);
    if (!csv.fields.empty()) TakeRow(*csv.parsed, csv.rowLine, csv.fields);
    csv.fields.clear();
    csv.rowEnded = true;
}

// Spaces and tabs around fields are part of the words: nothing is trimmed.
int NoSpace(unsigned char) { return 0; }

// The text's lines without their line ends; a CR before the LF belongs to the line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

void ParseTsv(ParsedText& parsed, const std::vector<std::string_view>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty()) continue;
        if (line[0] == '#') {
            TakeComment(parsed, line);
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        TakeRow(parsed, i + 1, fields);
    }
}

void ParseCsv(ParsedText& parsed, const std::vector<std::string_view>& lines) {
    csv_parser parser;
    csv_init(&parser, CSV_APPEND_NULL);
    csv_set_space_func(&parser, NoSpace);
    CsvState state;
    state.parsed = &parsed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        state.line = i + 1;
        if (state.rowEnded && line.empty()) continue;
        if (state.rowEnded && line[0] == '#') {
            TakeComment(parsed, line);
            continue;
        }
        csv_parse(&parser, line.data(), line.size(), CsvField, CsvRow, &state);
        csv_parse(&parser, "\n", 1, CsvField, CsvRow, &state);
    }
    csv_fini(&parser, CsvField, CsvRow, &state);
    csv_free(&parser);
}

}  // namespace

std::optional<std::uint8_t> LanguageFromName(std::string_view name) {
    for (const ListLanguage& language : listLanguages)
        if (name == language.shortName) return language.code;
    return std::nullopt;
}

std::string_view LanguageName(std::uint8_t language) {
    return language < listLanguages.size() ? listLanguages[language].shortName : "?";
}

std::string_view LanguageTitle(std::uint8_t language) {
    return language < listLanguages.size() ? listLanguages[language].title : "unknown language";
}

std::string Utf8FromTrainer(std::string_view bytes) {
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find(' ', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view word = bytes.substr(start, end - start);
        // Russian letters shaped like Latin ones are stored as those: in a word that has a
        // letter only Russian has, they are written back as Russian letters, so that other
        // programs get one script per word (and reading them in gives the same bytes).
        bool russian = false;
        for (char byte : word) russian = russian || IsRussianOnly(static_cast<std::uint8_t>(byte));
        for (char byte : word) {
            auto code = static_cast<std::uint8_t>(byte);
            char32_t ch = russian ? RussianLookAlike(code) : U'\0';
            AppendUtf8(out, ch != U'\0' ? ch : UnicodeFromCp437(code, true));
        }
        if (end < bytes.size()) out.push_back(' ');
        start = end + 1;
    }
    return out;
}

Conversion TrainerFromUtf8(std::string_view text) {
    Conversion result;
    std::size_t pos = 0;
    for (std::size_t character = 1; pos < text.size(); ++character) {
        std::size_t start = pos;
        long ch = NextUtf8(text, pos);
        int byte = ch < 0 ? -1 : TrainerByteFromUnicode(static_cast<char32_t>(ch));
        if (byte < 0 && ch > 0) byte = ControlCodeOfGlyph(static_cast<char32_t>(ch));
        if (byte <= 0) {
            result.badCharacter = character;
            result.problem = ch < 0 ? "the text is not UTF-8"
                                    : "\"" + std::string(text.substr(start, pos - start)) +
                                          "\" has no letter in the trainer's character set";
            result.bytes.clear();
            return result;
        }
        result.bytes.push_back(static_cast<char>(byte));
    }
    return result;
}

ParsedText ParseTextList(std::string_view text, std::optional<TextFormat> format) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
    std::vector<std::string_view> lines = SplitLines(text);
    ParsedText parsed;
    if (format) {
        parsed.format = *format;
    } else {
        parsed.format = TextFormat::csv;
        for (std::string_view line : lines) {
            if (line.empty() || line[0] == '#') continue;
            if (line.find('\t') != std::string_view::npos) parsed.format = TextFormat::tsv;
            break;
        }
    }
    if (parsed.format == TextFormat::tsv)
        ParseTsv(parsed, lines);
    else
        ParseCsv(parsed, lines);
    return parsed;
}

ExportResult ExportTextList(std::uint8_t language, std::string_view description,
                            const std::vector<TextPair>& pairs, TextFormat format) {
    ExportResult result;
    std::string& out = result.text;
    out += "# language: " + std::string(LanguageName(language)) + " (" + std::string(LanguageTitle(language)) + ")\n";
    out += "# description: " + Utf8FromTrainer(description) + "\n";
    auto quoted = [](const std::string& field) {
        std::string buffer(2 * field.size() + 2, '\0');
        buffer.resize(csv_write(buffer.data(), buffer.size(), field.data(), field.size()));
        return buffer;
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::string foreign = Utf8FromTrainer(pairs[i].foreign);
        std::string translation = Utf8FromTrainer(pairs[i].translation);
        if (format == TextFormat::csv) {
            out += quoted(foreign) + "," + quoted(translation) + "\n";
            continue;
        }
        if (!foreign.empty() && foreign[0] == '#') {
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
