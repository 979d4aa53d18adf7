// Word lists as UTF-8 text, one pair a line (tab-separated or CSV), and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TextFormat { tsv, csv };

// The list-language codes by the short names of the command line: none de en fr ru pt.
std::optional<std::uint8_t> LanguageFromName(std::string_view name);
std::string_view LanguageName(std::uint8_t language);   // "de", or "?" for a code out of range
std::string_view LanguageTitle(std::uint8_t language);  // "German"

// UTF-8 of the trainer's bytes, with the font letters for 209-255 (Russian letters, ã).
std::string Utf8FromTrainer(std::string_view bytes);
// The trainer's bytes of a UTF-8 text. On failure the 1-based character position of the first
// character that has no byte (or is not UTF-8) and a description of it.
struct Conversion {
    std::string bytes;
    std::size_t badCharacter = 0;   // 0: converted
    std::string problem;
};
Conversion TrainerFromUtf8(std::string_view text);

struct TextPair {
    std::string foreign;       // the trainer's bytes
    std::string translation;
};
struct TextProblem {
    std::size_t line;
    std::string message;       // "column 2, character 5: ..." or a whole-line problem
};
struct ParsedText {
    std::vector<TextPair> pairs;
    std::vector<TextProblem> problems;   // bad lines, in order; their pairs are left out
    std::optional<std::uint8_t> language;        // from a "# language:" header line
    std::optional<std::string> description;      // from a "# description:" header line
    TextFormat format = TextFormat::tsv;
};
// Reads tab-separated or CSV text (a byte-order mark and CRLF allowed; "#" lines are comments).
// Without a format it is detected from the first line that is not a comment.
ParsedText ParseTextList(std::string_view text, std::optional<TextFormat> format);

// The list as text: "#" header lines with the language and description, then one pair a line,
// foreign word first. Fails (empty result, problem set) only for a TSV that could not be read
// back: a foreign word starting with "#".
struct ExportResult {
    std::string text;
    std::string problem;
};
ExportResult ExportTextList(std::uint8_t language, std::string_view description,
                            const std::vector<TextPair>& pairs, TextFormat format);
