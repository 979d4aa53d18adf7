// Word lists from UTF-8 text as other programs write it: tab-separated text, CSV with any of
// five delimiters, Anki's notes export with its header lines, HTML fields.
#include "tools/kxlist/reader.h"

#include <csv.h>
#include <unicase.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "lists/languages.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/keys.h"

namespace {

struct DelimiterNames {
    char delimiter;
    const char* name;
};
// ORDER: the preference of the detection when two delimiters fit the first lines equally.
constexpr std::array<DelimiterNames, 5> delimiters = {{
    {'\t', "tab"}, {';', "semicolon"}, {',', "comma"}, {'|', "pipe"}, {':', "colon"},
}};

constexpr std::size_t detectionLines = 10;   // the first data lines the detection looks at

// ---- Lines ----

struct Line {
    std::size_t number;      // 1-based
    std::string_view text;   // without its line end
};

// The text's lines without their line ends; a CR before the LF belongs to the line end.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({lines.size() + 1, line});
        start = end + 1;
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// UTF-8 of UTF-16 text (after its byte-order mark): 0, or the line of the first unit that is
// no character (a lone surrogate, or an odd byte at the end).
std::size_t Utf8FromUtf16(std::string_view bytes, bool littleEndian, std::string& out) {
    out.clear();
    std::size_t line = 1;
    auto unit = [&](std::size_t i) {
        auto first = static_cast<std::uint8_t>(bytes[i]), second = static_cast<std::uint8_t>(bytes[i + 1]);
        return littleEndian ? char32_t(first | second << 8) : char32_t(first << 8 | second);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (i + 1 >= bytes.size()) return line;
        char32_t ch = unit(i);
        if (ch >= 0xDC00 && ch <= 0xDFFF) return line;
        if (ch >= 0xD800 && ch <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return line;
            char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return line;
            ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (ch == U'\n') ++line;
        AppendUtf8(out, ch);
    }
    return 0;
}

// ---- Header lines ----

// What the "#" lines at the start of the text say.
struct HeaderLines {
    std::optional<std::string> separator;   // Anki "#separator:", as written
    std::optional<bool> html;               // Anki "#html:"
    std::set<std::size_t> specialColumns;   // Anki tags, deck, notetype and guid columns (1-based)
    bool anki = false;
    std::optional<TextProblem> problem;
};

// One "#" line: an Anki header line ("#html:true"), one of the export's ("# language: de"), or
// a comment.
void TakeHeaderLine(ParsedText& parsed, HeaderLines& header, const Line& line, const ConvertOptions& convert) {
    std::string_view rest = line.text.substr(1);
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return;
    std::string key = AsciiLower(Trimmed(rest.substr(0, colon)));
    std::string_view value = Trimmed(rest.substr(colon + 1));
    bool ankiLine = rest.front() != ' ';   // Anki writes "#key:value", the export "# key: value"
    if (!ankiLine) {
        if (key == "language") {
            if (const ListLanguage* named = ListLanguageNamed(value.substr(0, value.find(' '))))
                parsed.language = named->code;
        } else if (key == "description") {
            // Only the blank after the colon is the line's: a description may start or end with
            // blanks of its own, and the export writes them.
            std::string_view text = rest.substr(colon + 1);
            if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            Conversion description = TrainerFromUtf8(text, convert, parsed.notes);
            if (description.problem.empty())
                parsed.description = description.bytes;
            else
                parsed.problems.push_back({line.number, "the description, " + description.problem});
        } else if (key == "file") {
            parsed.fileName = std::string(value);
        }
        return;
    }
    auto column = [&]() -> std::optional<std::size_t> {
        std::string digits(value);
        char* end = nullptr;
        unsigned long number = std::strtoul(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' || number == 0 || number > 1000) {
            header.problem = TextProblem{line.number, "#" + key + ": a column number is expected, found \"" +
                                                          digits + "\""};
            return std::nullopt;
        }
        return number;
    };
    if (key == "separator") {
        header.separator = std::string(value);
    } else if (key == "html") {
        header.html = AsciiLower(value) == "true";
    } else if (key == "tags column" || key == "deck column" || key == "notetype column" || key == "guid column") {
        if (auto number = column()) header.specialColumns.insert(*number);
    } else if (key != "columns" && key != "tags" && key != "deck" && key != "notetype" && key != "if matches") {
        return;   // not one of Anki's: a comment
    }
    header.anki = true;
}

// ---- Delimiter detection ----

// How often the delimiter occurs in the line outside quotes (tabs are counted everywhere: a
// tab-separated text has no quoting).
std::size_t CountDelimiter(std::string_view line, char delimiter) {
    std::size_t count = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"' && delimiter != '\t') quoted = !quoted;
        if (c == delimiter && !quoted) ++count;
    }
    return count;
}

// The delimiter that splits every one of the first data lines into the same number of columns,
// the fewest if several do; else the one found in most lines; tab when none is found at all.
char DetectDelimiter(const std::vector<Line>& lines, std::size_t first) {
    std::vector<std::string_view> sample;
    for (std::size_t i = first; i < lines.size() && sample.size() < detectionLines; ++i)
        if (!lines[i].text.empty() && lines[i].text[0] != '#') sample.push_back(lines[i].text);
    char best = 0;
    std::size_t bestCount = 0;
    for (const DelimiterNames& candidate : delimiters) {
        std::size_t count = sample.empty() ? 0 : CountDelimiter(sample[0], candidate.delimiter);
        bool even = count > 0;
        for (std::string_view line : sample) even = even && CountDelimiter(line, candidate.delimiter) == count;
        if (even && (best == 0 || count < bestCount)) {
            best = candidate.delimiter;
            bestCount = count;
        }
    }
    if (best != 0) return best;
    std::size_t mostLines = 0;
    best = '\t';
    for (const DelimiterNames& candidate : delimiters) {
        std::size_t found = static_cast<std::size_t>(std::count_if(sample.begin(), sample.end(), [&](std::string_view line) {
            return line.find(candidate.delimiter) != std::string_view::npos;
        }));
        if (found > mostLines) {
            mostLines = found;
            best = candidate.delimiter;
        }
    }
    return best;
}

// ---- Rows ----

struct Row {
    std::size_t line;   // the line the row starts on
    std::vector<std::string> fields;
};

void SplitTsv(const std::vector<Line>& lines, std::size_t first, std::vector<Row>& rows) {
    for (std::size_t i = first; i < lines.size(); ++i) {
        std::string_view line = lines[i].text;
        if (line.empty() || line[0] == '#') continue;
        Row row{lines[i].number, {}};
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            row.fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(row));
    }
}

// The CSV reader's state between the library's calls.
struct CsvState {
    std::vector<Row>* rows = nullptr;
    Row row;
    std::size_t rowLine = 0;    // the line the row in progress started on
    bool inRow = false;         // a row is in progress: a quoted field goes on over the line end
};

void CsvField(void* data, std::size_t length, void* state) {
    auto& csv = *static_cast<CsvState*>(state);
    csv.row.fields.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
}

void CsvRow(int, void* state) {
    auto& csv = *static_cast<CsvState*>(state);
    csv.row.line = csv.rowLine;
    if (!csv.row.fields.empty()) csv.rows->push_back(std::move(csv.row));
    csv.row = Row{};
    csv.inRow = false;
}

// Spaces and tabs around fields are part of the words: nothing is trimmed.
int NoSpace(unsigned char) { return 0; }

// Strict CSV: a quote inside an unquoted field, text after a closing quote or a quote left
// open at the end is a syntax error, reported with its line.
void SplitCsv(const std::vector<Line>& lines, std::size_t first, char delimiter, ParsedText& parsed,
              std::vector<Row>& rows) {
    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
    csv_set_space_func(&parser, NoSpace);
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    CsvState state;
    state.rows = &rows;
    auto fail = [&](std::size_t line, const char* what) {
        parsed.syntaxError =
            TextProblem{line, std::string("CSV: ") + csv_strerror(csv_error(&parser)) + " (" + what + ")"};
    };
    for (std::size_t i = first; i < lines.size() && !parsed.syntaxError; ++i) {
        std::string_view line = lines[i].text;
        if (!state.inRow && (line.empty() || line[0] == '#')) continue;
        if (!state.inRow) state.rowLine = lines[i].number;
        state.inRow = true;
        if (csv_parse(&parser, line.data(), line.size(), CsvField, CsvRow, &state) != line.size() ||
            csv_parse(&parser, "\n", 1, CsvField, CsvRow, &state) != 1)
            fail(lines[i].number, "a quote inside an unquoted field, or text after a closing quote");
    }
    if (!parsed.syntaxError && csv_fini(&parser, CsvField, CsvRow, &state) != 0)
        fail(state.rowLine, "a quote opened here is never closed");
    csv_free(&parser);
    if (parsed.syntaxError) rows.clear();
}

// ---- Column headings ----

// Words that name the columns of a word list, in small letters.
constexpr std::string_view headingWords[] = {
    "front", "back", "word", "words", "term", "terms", "definition", "meaning", "question", "answer",
    "foreign", "foreign word", "native", "translation", "translations", "source", "target", "vocabulary",
    "english", "german", "french", "russian", "portuguese", "spanish", "dutch", "italian",
    "deutsch", "englisch", "französisch", "russisch", "français", "anglais", "allemand", "русский",
    "português", "español", "nederlands", "engels", "duits", "frans",
    "wort", "übersetzung", "vorderseite", "rückseite", "mot", "traduction", "recto", "verso",
    "слово", "перевод", "palavra", "tradução", "woord", "vertaling", "palabra", "traducción",
};

bool IsHeading(const std::string& field) {
    std::string_view trimmed = Trimmed(field);
    std::size_t length = 0;
    std::uint8_t* lower = u8_tolower(reinterpret_cast<const std::uint8_t*>(trimmed.data()), trimmed.size(),
                                     nullptr, nullptr, nullptr, &length);
    if (lower == nullptr) return false;
    std::string text(reinterpret_cast<const char*>(lower), length);
    std::free(lower);
    return std::find(std::begin(headingWords), std::end(headingWords), text) != std::end(headingWords);
}

// ---- Fields into pairs ----

// A field converted, or a problem naming its column and character.
bool ConvertField(const std::string& field, std::size_t column, const ReadOptions& options, ParsedText& parsed,
                  std::string& bytes, std::string& problem) {
    Conversion conversion = TrainerFromUtf8(parsed.html ? StripHtml(field) : field, options.characters, parsed.notes);
    if (!conversion.problem.empty()) {
        problem = "column " + std::to_string(column) + ", " + conversion.problem;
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

// The 1-based columns of the row's pair, or a problem.
bool PairColumns(const Row& row, const ReadOptions& options, const HeaderLines& header, std::size_t& foreign,
                 std::size_t& translation, std::string& problem) {
    std::size_t count = row.fields.size();
    if (options.fields) {
        std::tie(foreign, translation) = *options.fields;
        if (std::max(foreign, translation) <= count) return true;
        problem = "has " + std::to_string(count) + (count == 1 ? " column" : " columns") + ", --fields names column " +
                  std::to_string(std::max(foreign, translation));
        return false;
    }
    if (header.anki) {
        // The first two note fields: the columns Anki's header lines do not give to tags, deck,
        // note type or id.
        std::vector<std::size_t> noteFields;
        for (std::size_t column = 1; column <= count && noteFields.size() < 2; ++column)
            if (!header.specialColumns.count(column)) noteFields.push_back(column);
        if (noteFields.size() == 2) {
            foreign = noteFields[0];
            translation = noteFields[1];
            return true;
        }
        problem = "expected two note fields, found " + std::to_string(noteFields.size());
        return false;
    }
    // Spreadsheets often write empty columns after the last used one.
    while (count > 2 && row.fields[count - 1].empty()) --count;
    if (count == 2) {
        foreign = 1;
        translation = 2;
        return true;
    }
    problem = "expected two columns (foreign word and translation), found " + std::to_string(count) +
              (count > 2 ? "; --fields N,M chooses two" : "");
    return false;
}

void TakeRow(ParsedText& parsed, const Row& row, const ReadOptions& options, const HeaderLines& header) {
    std::size_t foreign = 0, translation = 0;
    std::string problem;
    TextPair pair;
    pair.line = row.line;
    if (!PairColumns(row, options, header, foreign, translation, problem) ||
        !ConvertField(row.fields[foreign - 1], foreign, options, parsed, pair.foreign, problem) ||
        !ConvertField(row.fields[translation - 1], translation, options, parsed, pair.translation, problem)) {
        parsed.problems.push_back({row.line, problem});
        return;
    }
    if (parsed.pairs.size() >= maxListEntries) {
        parsed.problems.push_back({row.line, "a list holds at most " + std::to_string(maxListEntries) + " pairs"});
        return;
    }
    parsed.pairs.push_back(std::move(pair));
}

// ---- HTML ----

struct NamedCharacter {
    const char* name;
    char32_t ch;
};
// The character references of the markup of note fields: the syntax characters, the Latin-1
// letters and the signs word processors use.
constexpr NamedCharacter namedCharacters[] = {
    {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U' '},
    {"Agrave", U'À'}, {"Aacute", U'Á'}, {"Acirc", U'Â'}, {"Atilde", U'Ã'}, {"Auml", U'Ä'}, {"Aring", U'Å'},
    {"AElig", U'Æ'}, {"Ccedil", U'Ç'}, {"Egrave", U'È'}, {"Eacute", U'É'}, {"Ecirc", U'Ê'}, {"Euml", U'Ë'},
    {"Igrave", U'Ì'}, {"Iacute", U'Í'}, {"Icirc", U'Î'}, {"Iuml", U'Ï'}, {"Ntilde", U'Ñ'}, {"Ograve", U'Ò'},
    {"Oacute", U'Ó'}, {"Ocirc", U'Ô'}, {"Otilde", U'Õ'}, {"Ouml", U'Ö'}, {"Oslash", U'Ø'}, {"Ugrave", U'Ù'},
    {"Uacute", U'Ú'}, {"Ucirc", U'Û'}, {"Uuml", U'Ü'}, {"Yacute", U'Ý'}, {"szlig", U'ß'}, {"agrave", U'à'},
    {"aacute", U'á'}, {"acirc", U'â'}, {"atilde", U'ã'}, {"auml", U'ä'}, {"aring", U'å'}, {"aelig", U'æ'},
    {"ccedil", U'ç'}, {"egrave", U'è'}, {"eacute", U'é'}, {"ecirc", U'ê'}, {"euml", U'ë'}, {"igrave", U'ì'},
    {"iacute", U'í'}, {"icirc", U'î'}, {"iuml", U'ï'}, {"ntilde", U'ñ'}, {"ograve", U'ò'}, {"oacute", U'ó'},
    {"ocirc", U'ô'}, {"otilde", U'õ'}, {"ouml", U'ö'}, {"oslash", U'ø'}, {"ugrave", U'ù'}, {"uacute", U'ú'},
    {"ucirc", U'û'}, {"uuml", U'ü'}, {"yacute", U'ý'}, {"yuml", U'ÿ'}, {"OElig", U'Œ'}, {"oelig", U'œ'},
    {"laquo", U'«'}, {"raquo", U'»'}, {"iexcl", U'¡'}, {"iquest", U'¿'}, {"deg", U'°'}, {"middot", U'·'},
    {"ndash", U'–'}, {"mdash", U'—'}, {"hellip", U'…'}, {"lsquo", U'‘'}, {"rsquo", U'’'}, {"ldquo", U'“'},
    {"rdquo", U'”'}, {"bdquo", U'„'}, {"euro", U'€'}, {"shy", U'\u00AD'},
};

// The character of a reference "&name;" (name without & and ;), or 0.
char32_t ReferencedCharacter(std::string_view name) {
    if (name.size() > 1 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string digits(name.substr(hex ? 2 : 1));
        char* end = nullptr;
        unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (digits.empty() || *end != '\0' || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        return value == 0xA0 ? U' ' : static_cast<char32_t>(value);
    }
    for (const NamedCharacter& named : namedCharacters)
        if (name == named.name) return named.ch;
    return 0;
}

// Tags that end a line or a block in a note field: what they separate stays apart.
bool BreaksText(std::string_view tag) {
    std::size_t start = tag.empty() || tag[0] != '/' ? 0 : 1;
    std::size_t end = tag.find_first_of(" \t\n/>", start);
    std::string name = AsciiLower(tag.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    return name == "br" || name == "div" || name == "p" || name == "li" || name == "tr" || name == "td";
}

}  // namespace

std::optional<char> DelimiterFromName(std::string_view name) {
    std::string lower = AsciiLower(name);
    for (const DelimiterNames& known : delimiters)
        if (lower == known.name || (name.size() == 1 && name[0] == known.delimiter)) return known.delimiter;
    return std::nullopt;
}

std::string DelimiterName(char delimiter) {
    for (const DelimiterNames& known : delimiters)
        if (known.delimiter == delimiter) return known.name;
    return std::string(1, delimiter);
}

std::string StripHtml(std::string_view html) {
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        char c = html[i];
        if (c == '<') {
            std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) {   // not a tag: a plain "<"
                text.push_back(c);
                ++i;
                continue;
            }
            if (BreaksText(html.substr(i + 1, close - i - 1))) text.push_back(' ');
            i = close + 1;
        } else if (c == '&') {
            std::size_t semicolon = html.find(';', i);
            char32_t ch = semicolon == std::string_view::npos || semicolon - i > 10
                              ? 0
                              : ReferencedCharacter(html.substr(i + 1, semicolon - i - 1));
            if (ch == 0) {   // not a reference: a plain "&"
                text.push_back(c);
                ++i;
                continue;
            }
            if (ch != U'\u00AD') AppendUtf8(text, ch);   // a soft hyphen is only a hint
            i = semicolon + 1;
        } else if (html.substr(i, 2) == "\xC2\xA0") {   // a no-break space typed as one
            text.push_back(' ');
            i += 2;
        } else {
            text.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
            ++i;
        }
    }
    // As a browser shows it: runs of blanks as one, none at the ends.
    std::string collapsed;
    for (char c : text)
        if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed.push_back(c);
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

ParsedText ParseTextList(std::string_view text, const ReadOptions& options) {
    ParsedText parsed;
    // Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark: read as its UTF-8.
    std::string utf8;
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        if (std::size_t bad = Utf8FromUtf16(text.substr(2), text[0] == '\xFF', utf8); bad != 0) {
            parsed.syntaxError = TextProblem{bad, "the text starts as UTF-16 but is not well-formed UTF-16"};
            return parsed;
        }
        text = utf8;
    }
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
    std::vector<Line> lines = SplitLines(text);

    // The "#" lines before the first data line.
    HeaderLines header;
    std::size_t first = 0;
    for (; first < lines.size() && (lines[first].text.empty() || lines[first].text[0] == '#'); ++first)
        if (!lines[first].text.empty()) TakeHeaderLine(parsed, header, lines[first], options.characters);
    if (header.problem) {
        parsed.syntaxError = header.problem;
        return parsed;
    }
    parsed.anki = header.anki;
    parsed.html = options.html || header.html.value_or(false);
    // A spreadsheet's first line "sep=;" names the delimiter of the rows after it.
    std::optional<char> spreadsheetSeparator;
    if (first < lines.size() && lines[first].text.size() == 5 && lines[first].text.substr(0, 4) == "sep=") {
        spreadsheetSeparator = DelimiterFromName(lines[first].text.substr(4));
        if (spreadsheetSeparator) ++first;
    }

    if (options.delimiter) {
        parsed.delimiter = *options.delimiter;
    } else if (spreadsheetSeparator) {
        parsed.delimiter = *spreadsheetSeparator;
    } else if (header.separator) {
        std::optional<char> named = DelimiterFromName(*header.separator);
        if (!named) {
            parsed.syntaxError = TextProblem{0, "#separator:" + *header.separator +
                                                    ": kxlist reads tab, comma, semicolon, pipe or colon"};
            return parsed;
        }
        parsed.delimiter = *named;
    } else {
        parsed.delimiter = DetectDelimiter(lines, first);
        parsed.delimiterDetected = true;
    }

    std::vector<Row> rows;
    if (parsed.delimiter == '\t' && !parsed.anki)
        SplitTsv(lines, first, rows);
    else
        SplitCsv(lines, first, parsed.delimiter, parsed, rows);

    std::size_t firstRow = 0;
    if (!rows.empty() && options.header != HeaderRow::data) {
        bool headings = options.header == HeaderRow::skip;
        if (!headings) {
            std::size_t foreign = 0, translation = 0;
            std::string problem;
            headings = PairColumns(rows[0], options, header, foreign, translation, problem) &&
                       IsHeading(rows[0].fields[foreign - 1]) && IsHeading(rows[0].fields[translation - 1]);
        }
        if (headings) {
            parsed.headerLine = rows[0].line;
            firstRow = 1;
        }
    }
    for (std::size_t i = firstRow; i < rows.size(); ++i) TakeRow(parsed, rows[i], options, header);
    return parsed;
}
