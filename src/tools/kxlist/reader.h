// Word lists from UTF-8 text as other programs write it: tab-separated text, CSV with any of
// five delimiters, Anki's notes export with its header lines, HTML fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/kxlist/characters.h"

// The delimiters kxlist reads and writes: tab, comma, semicolon, pipe, colon.
// A tab-separated text is split at every tab (no quoting, so quotes are ordinary characters),
// except in an Anki export; every other delimiter is CSV with quoting.
std::optional<char> DelimiterFromName(std::string_view name);   // "semicolon" or ";"
std::string DelimiterName(char delimiter);                       // "semicolon"

// What to do with the first row of the text.
enum class HeaderRow {
    data,     // it is a pair like any other
    skip,     // it holds column headings
    detect,   // it holds column headings when both of its fields look like ones (Front, Back)
};

// What is cleaned and guessed can each be turned off. In kxlist's own export (its "# language:"
// line as export writes it) nothing is guessed or cleaned: its fields are the list's bytes.
struct ReadOptions {
    std::optional<char> delimiter;   // none: the Anki "#separator:" line, else detected
    HeaderRow header = HeaderRow::detect;
    // true: every field is HTML; false: none is; none: the Anki "#html:" line says, else each
    // field that holds tags or character references is taken as HTML.
    std::optional<bool> html;
    bool keepBlanks = false;         // blanks (every Unicode space) around fields stay
    bool keepQuotes = false;         // a tab-separated field wholly in quotes keeps them
    bool keepAnkiMarkup = false;     // [sound:...] references stay, cloze notes are pairs
    bool allowEmpty = false;         // a pair with an empty side is taken
    std::optional<std::pair<std::size_t, std::size_t>> fields;   // the 1-based columns of the pair
    ConvertOptions characters;
};

struct TextPair {
    std::string foreign;       // the trainer's bytes
    std::string translation;
    std::size_t line = 0;      // the line the pair starts on
};
struct TextProblem {
    std::size_t line;
    std::string message;       // "column 2, character 5: ..." or a whole-line problem
    std::string cause;         // what the problems of one cause share; empty: the message
    std::size_t rows = 1;      // the rows it stands for: the pairs beyond what a list holds
};

struct ParsedText {
    std::vector<TextPair> pairs;
    std::vector<TextProblem> problems;      // bad lines, in order; their pairs are left out
    std::vector<TextProblem> leftOut;       // rows left out by rule: cloze notes, empty sides
    std::optional<TextProblem> syntaxError; // a text that cannot be read at all: nothing is taken
    std::optional<std::uint8_t> language;   // from a "# language:" header line
    std::optional<std::string> description; // from a "# description:" header line (trainer bytes, uncut)
    std::optional<std::string> fileName;    // from a "# file:" header line (as written)
    char delimiter = '\t';
    bool delimiterDetected = false;         // neither given nor named by an Anki header line
    bool anki = false;                      // the text had Anki header lines
    bool ownExport = false;                 // kxlist's own export: every field taken as written
    std::size_t headerLine = 0;             // the line of column headings left out, or 0
    // What was done to the pairs taken:
    std::size_t markupFields = 0;           // fields found to hold HTML, and taken out of it
    std::size_t trimmedFields = 0;          // fields with blanks at an end taken off
    std::size_t soundsRemoved = 0;          // [sound:...] references taken out
    ConversionNotes notes;                  // spaces, stress accents, letters replaced
};

// Reads a whole text (a byte-order mark and CRLF allowed; "#" lines at the start are header
// lines or comments, later ones comments; empty lines are passed over). The delimiter is found
// from the first records, a quoted field over several lines being one record.
ParsedText ParseTextList(std::string_view text, const ReadOptions& options);

// Whether a field holds HTML: a tag of HTML (<b>, </div>, <br/>, <img ...>) or a character
// reference (&amp;, &#39;). "a < b", "<ww>" and "Tom & Jerry" do not.
bool HoldsMarkup(std::string_view field);

// A field with its HTML taken out: tags removed (<br>, <div>, <p> and <li> as a blank),
// character references decoded, &nbsp; as a space, runs of blanks as one.
std::string StripHtml(std::string_view html);
