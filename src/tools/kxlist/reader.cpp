// Word lists from UTF-8 text as other programs write it: tab-separated text, CSV with any of
// five delimiters, Anki's notes export with its header lines, HTML fields.
#include "tools/kxlist/reader.h"

#include <csv.h>
#include <unicase.h>
#include <unictype.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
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
// ORDER: the preference of the detection when two delimiters fit the first records equally.
constexpr std::array<DelimiterNames, 5> delimiters = {{
    {'\t', "tab"}, {';', "semicolon"}, {',', "comma"}, {'|', "pipe"}, {':', "colon"},
}};

constexpr std::size_t detectionRecords = 10;   // the first records the detection looks at
constexpr std::size_t allRows = std::numeric_limits<std::size_t>::max();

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
            if (const ListLanguage* named = ListLanguageNamed(value.substr(0, value.find(' ')))) {
                parsed.language = named->code;
                // "de (German)" is what export writes, and only export: the text is a list's.
                if (value == std::string(named->shortName) + " (" + named->title + ")") parsed.ownExport = true;
            }
        } else if (key == "description") {
            // Only the blank after the colon is the line's: a description may start or end with
            // blanks of its own, and the export writes them.
            std::string_view text = rest.substr(colon + 1);
            if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            Conversion description = TrainerFromUtf8(text, convert, parsed.notes);
            if (description.problem.empty())
                parsed.description = description.bytes;
            else
                parsed.problems.push_back({line.number, "the description, " + description.problem, ""});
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
            header.problem = TextProblem{line.number,
                                         "#" + key + ": a column number is expected, found \"" + digits + "\"", ""};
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

// ---- Records ----

struct Row {
    std::size_t line;   // the line the row starts on
    std::vector<std::string> fields;
};

// Tab-separated text: one record a line, split at every tab.
void SplitTsv(const std::vector<Line>& lines, std::size_t first, std::size_t mostRows, std::vector<Row>& rows) {
    for (std::size_t i = first; i < lines.size() && rows.size() < mostRows; ++i) {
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

// The state of libcsv's parser (the fields its header makes public) at the start of a line.
// The parser's steps depend on nothing else, so two readings in the same state at the same line
// go on alike to the end of the text.
struct ParserState {
    int pstate = -1;
    int quoted = 0;
    std::size_t spaces = 0;
    bool operator==(const ParserState&) const = default;
};

// The CSV reader's state between the library's calls.
struct CsvState {
    std::vector<Row>* rows = nullptr;
    Row row;
    std::size_t line = 0;        // the line being read
    std::size_t rowLine = 0;     // the line the row in progress started on
    std::size_t fieldLine = 0;   // the line the field in progress started on
    bool inRow = false;          // a row is in progress: a quoted field goes on over the line end
};

void CsvField(void* data, std::size_t length, void* state) {
    auto& csv = *static_cast<CsvState*>(state);
    csv.row.fields.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
    csv.fieldLine = csv.line;   // the next field starts after the delimiter, on this line
}

void CsvRow(int, void* state) {
    auto& csv = *static_cast<CsvState*>(state);
    csv.row.line = csv.rowLine;
    if (!csv.row.fields.empty()) csv.rows->push_back(std::move(csv.row));
    csv.row = Row{};
    csv.inRow = false;
}

// Blanks around fields are the words' until the fields are cleaned: the library trims none.
int NoSpace(unsigned char) { return 0; }

// CSV as the programs that write it read it (libcsv's lenient mode): a quote that does not open
// a field is an ordinary character. A quote that opens a field and is never closed leaves its
// record out, reported at the line it opened on; the reading starts again on the next line.
// Every reading that starts again stops where an earlier one was in the same state (so it would
// run open to the end as well): text of many such quotes is still read in one pass or two.
void SplitCsv(const std::vector<Line>& lines, std::size_t first, char delimiter, std::size_t mostRows,
              std::vector<Row>& rows, ParsedText& parsed) {
    std::vector<ParserState> runsOpen(lines.size());   // per line: a state that runs open to the end
    std::size_t start = first;
    while (start < lines.size() && rows.size() < mostRows) {
        csv_parser parser;
        csv_init(&parser, CSV_APPEND_NULL);
        csv_set_space_func(&parser, NoSpace);
        csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
        CsvState state;
        state.rows = &rows;
        std::vector<std::pair<std::size_t, ParserState>> crossed;   // line starts inside a quoted field
        bool open = false;
        std::size_t i = start;
        for (; i < lines.size() && rows.size() < mostRows; ++i) {
            std::string_view line = lines[i].text;
            if (state.inRow) {
                const ParserState now{parser.pstate, parser.quoted, parser.spaces};
                if (runsOpen[i] == now) {
                    open = true;
                    break;
                }
                crossed.emplace_back(i, now);
            } else {
                if (line.empty() || line[0] == '#') continue;
                state.rowLine = state.fieldLine = lines[i].number;
                state.inRow = true;
            }
            state.line = lines[i].number;
            if (csv_parse(&parser, line.data(), line.size(), CsvField, CsvRow, &state) != line.size() ||
                csv_parse(&parser, "\n", 1, CsvField, CsvRow, &state) != 1) {
                parsed.syntaxError =
                    TextProblem{lines[i].number, std::string("CSV: ") + csv_strerror(csv_error(&parser)), ""};
                csv_free(&parser);
                rows.clear();
                return;
            }
        }
        // Every line was given its line end: a row still in progress is a quoted field left open.
        open = open || (i == lines.size() && state.inRow);
        csv_free(&parser);
        if (!open) break;
        const std::size_t opened = state.fieldLine;
        for (const auto& [index, at] : crossed)
            if (lines[index].number > opened) runsOpen[index] = at;
        parsed.problems.push_back({opened, "a quote opened here is never closed", ""});
        start = opened;   // the index of the line after it
    }
}

// ---- Delimiter detection ----

// The delimiter that splits every one of the first records into the same number of fields, the
// fewest if several do; else the one that splits most of them; tab when none splits any. Each
// is tried as it would be read: a quoted field of CSV over several lines is one record.
char DetectDelimiter(const std::vector<Line>& lines, std::size_t first) {
    char best = 0, most = '\t';
    std::size_t bestCount = 0, mostSplit = 0;
    for (const DelimiterNames& candidate : delimiters) {
        std::vector<Row> rows;
        ParsedText scratch;
        if (candidate.delimiter == '\t')
            SplitTsv(lines, first, detectionRecords, rows);
        else
            SplitCsv(lines, first, candidate.delimiter, detectionRecords, rows, scratch);
        const bool broken = scratch.syntaxError || !scratch.problems.empty();
        const std::size_t count = rows.empty() ? 0 : rows[0].fields.size();
        bool even = !broken && count > 1;
        for (const Row& row : rows) even = even && row.fields.size() == count;
        if (even && (best == 0 || count < bestCount)) {
            best = candidate.delimiter;
            bestCount = count;
        }
        const auto split = static_cast<std::size_t>(
            std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.fields.size() > 1; }));
        if (split > mostSplit) {
            mostSplit = split;
            most = candidate.delimiter;
        }
    }
    return best != 0 ? best : most;
}

// ---- Cleaning fields ----

// Blanks as a reader sees them: tabs, line ends and every Unicode space.
bool IsBlank(std::int32_t ch) {
    return ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f' ||
           (ch > 0 && uc_is_general_category(static_cast<ucs4_t>(ch), UC_CATEGORY_Z));
}

// The field without blanks at either end; blanks inside stay.
std::string_view TrimBlanks(std::string_view field) {
    std::size_t begin = 0, end = 0;
    bool started = false;
    for (std::size_t pos = 0; pos < field.size();) {
        const std::size_t at = pos;
        const bool blank = IsBlank(NextUtf8(field, pos));
        if (!blank && !started) {
            begin = at;
            started = true;
        }
        if (!blank) end = pos;
    }
    return started ? field.substr(begin, end - begin) : std::string_view{};
}

// A tab-separated field wholly in quotes with every inner quote doubled ("say ""hi""") as
// older exports and spreadsheets write it: unquoted (true). Any other quote is an ordinary
// character.
bool UnquoteField(std::string& field) {
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') return false;
    std::string inner;
    for (std::size_t i = 1; i + 1 < field.size(); ++i) {
        if (field[i] == '"') {
            if (i + 2 >= field.size() || field[i + 1] != '"') return false;
            ++i;
        }
        inner.push_back(field[i]);
    }
    field = std::move(inner);
    return true;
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

// The elements of HTML that note fields and web pages put in words. A tag of another name
// ("<ww>", "<n>") is taken as text: dictionaries write such marks.
constexpr std::string_view htmlElements[] = {
    "a", "abbr", "audio", "b", "big", "blockquote", "body", "br", "center", "cite", "code", "del", "dfn", "div",
    "em", "font", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "html", "i", "img", "ins", "kbd", "li", "mark",
    "ol", "p", "pre", "q", "rb", "rp", "rt", "ruby", "s", "small", "source", "span", "strike", "strong", "sub",
    "sup", "table", "tbody", "td", "th", "thead", "tr", "tt", "u", "ul", "var", "video", "wbr",
};

// Whether the text at "<" opens a tag of HTML or a comment.
bool OpensTag(std::string_view text) {
    std::size_t close = text.find('>');
    if (close == std::string_view::npos) return false;
    if (text.substr(1, 3) == "!--") return true;
    std::size_t start = text.size() > 1 && text[1] == '/' ? 2 : 1;
    std::size_t end = start;
    while (end < close && ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z') ||
                           (end > start && text[end] >= '0' && text[end] <= '9')))
        ++end;
    if (end == start || (end < close && std::string_view(" \t\r\n/").find(text[end]) == std::string_view::npos))
        return false;
    const std::string name = AsciiLower(text.substr(start, end - start));
    return std::find(std::begin(htmlElements), std::end(htmlElements), name) != std::end(htmlElements);
}

// ---- Anki's own markup ----

// Takes out every "[sound:file]" reference; returns how many.
std::size_t RemoveSounds(std::string& field) {
    std::size_t removed = 0;
    for (std::size_t at = field.find("[sound:"); at != std::string::npos; at = field.find("[sound:", at)) {
        std::size_t close = field.find(']', at);
        if (close == std::string::npos) break;
        field.erase(at, close - at + 1);
        ++removed;
    }
    return removed;
}

// Whether the field holds a cloze deletion ("{{c1::herum::laufen}}"): a note to fill in, no pair.
bool HoldsCloze(std::string_view field) {
    for (std::size_t at = field.find("{{c"); at != std::string_view::npos; at = field.find("{{c", at + 1)) {
        std::size_t digits = at + 3;
        while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
        if (digits > at + 3 && field.substr(digits, 2) == "::") return true;
    }
    return false;
}

// ---- Fields ----

enum class Markup {
    text,      // no field is HTML
    html,      // every field is
    guessed,   // a field that holds markup is
};

// What is done to every field of the text, decided once.
struct FieldRules {
    Markup markup = Markup::text;
    bool unquote = false;         // tab-separated text outside a notes export: "..." fields unquoted
    bool trim = false;            // blanks around a field taken off
    bool ankiMarkup = false;      // [sound:] references out, cloze notes left out
    bool leaveOutEmpty = false;   // a pair with an empty side left out
};

// What cleaning one row did, counted in the summary only when its pair is taken.
struct FieldCounts {
    std::size_t markup = 0;
    std::size_t trimmed = 0;
    std::size_t sounds = 0;
};

// A field made ready to be converted: trimmed, unquoted, its markup and sounds taken out.
std::string CleanField(std::string_view field, const FieldRules& rules, FieldCounts& counts) {
    std::string text(rules.trim ? TrimBlanks(field) : field);
    bool trimmed = text.size() != field.size();
    if (rules.unquote && UnquoteField(text) && rules.trim) {
        const std::size_t quoted = text.size();
        text = std::string(TrimBlanks(text));
        trimmed = trimmed || text.size() != quoted;
    }
    if (trimmed) ++counts.trimmed;
    if (rules.markup == Markup::html || (rules.markup == Markup::guessed && HoldsMarkup(text))) {
        if (rules.markup == Markup::guessed) ++counts.markup;
        text = StripHtml(text);
    }
    if (rules.ankiMarkup) counts.sounds += RemoveSounds(text);
    if (rules.trim) text = std::string(TrimBlanks(text));   // where a sound reference was
    return text;
}

// ---- Column headings ----

// Words that name the columns of a word list, in small letters: sides, roles and languages, in
// the trainer's languages and a few more.
constexpr std::string_view headingWords[] = {
    "front", "back", "word", "words", "term", "terms", "definition", "definitions", "meaning", "question",
    "answer", "foreign", "foreign word", "native", "translation", "translations", "source", "target",
    "vocabulary",
    "english", "german", "french", "russian", "portuguese", "spanish", "dutch", "italian",
    "deutsch", "englisch", "französisch", "russisch", "portugiesisch", "niederländisch", "spanisch",
    "wort", "wörter", "begriff", "bedeutung", "übersetzung", "vorderseite", "rückseite", "frage", "antwort",
    "vokabel", "fremdwort",
    "français", "anglais", "allemand", "russe", "portugais", "néerlandais", "espagnol",
    "mot", "mots", "terme", "définition", "traduction", "recto", "verso", "réponse",
    "русский", "английский", "немецкий", "французский", "португальский", "испанский",
    "слово", "слова", "термин", "определение", "значение", "перевод", "вопрос", "ответ",
    "português", "inglês", "alemão", "francês", "russo", "espanhol",
    "palavra", "palavras", "termo", "definição", "significado", "tradução", "frente", "pergunta", "resposta",
    "nederlands", "engels", "duits", "frans", "portugees", "woord", "vertaling", "betekenis",
    "español", "palabra", "traducción",
};

bool IsHeading(const std::string& field) {
    std::string_view trimmed = TrimBlanks(field);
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
bool ConvertField(const std::string& field, std::size_t column, const ReadOptions& options, const FieldRules& rules,
                  ConversionNotes& notes, std::string& bytes, TextProblem& problem) {
    Conversion conversion = TrainerFromUtf8(field, options.characters, notes);
    const std::string where = "column " + std::to_string(column);
    if (!conversion.problem.empty()) {
        problem.message = where + ", " + conversion.problem;
        problem.cause = conversion.cause;
        return false;
    }
    // An accent --replace leaves out may have sat on a blank at an end.
    if (rules.trim) {
        std::string& text = conversion.bytes;
        text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
        text.erase(text.find_last_not_of(' ') + 1);
    }
    if (conversion.bytes.size() > maxPairText) {
        problem.message = where + ": the text has " + std::to_string(conversion.bytes.size()) +
                          " characters, at most " + std::to_string(maxPairText) + " fit";
        problem.cause = "longer than " + std::to_string(maxPairText);
        // Markup that was kept makes a word long: say how to take it out.
        if (rules.markup == Markup::text && HoldsMarkup(field))
            problem.message += "; it holds HTML, which --html takes out";
        return false;
    }
    bytes = std::move(conversion.bytes);
    return true;
}

// The 1-based columns of the row's pair, or a problem.
bool PairColumns(const Row& row, const ReadOptions& options, const HeaderLines& header, const FieldRules& rules,
                 std::size_t& foreign, std::size_t& translation, std::string& problem) {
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
    auto empty = [&](const std::string& field) { return rules.trim ? TrimBlanks(field).empty() : field.empty(); };
    while (count > 2 && empty(row.fields[count - 1])) --count;
    if (count == 2) {
        foreign = 1;
        translation = 2;
        return true;
    }
    problem = "expected two columns (foreign word and translation), found " + std::to_string(count) +
              (count > 2 ? "; --fields N,M chooses two" : "");
    return false;
}

// The pairs beyond what a list holds, counted for one report.
struct Overflow {
    std::size_t pairs = 0;
    std::size_t firstLine = 0;
};

void TakeRow(ParsedText& parsed, const Row& row, const ReadOptions& options, const HeaderLines& header,
             const FieldRules& rules, Overflow& overflow) {
    std::size_t foreign = 0, translation = 0;
    TextProblem problem{row.line, "", ""};
    if (!PairColumns(row, options, header, rules, foreign, translation, problem.message)) {
        parsed.problems.push_back(std::move(problem));
        return;
    }
    const std::string& foreignField = row.fields[foreign - 1];
    const std::string& translationField = row.fields[translation - 1];
    if (rules.ankiMarkup && (HoldsCloze(foreignField) || HoldsCloze(translationField))) {
        parsed.leftOut.push_back({row.line, "a cloze note ({{c1::...}}), left out; --keep-anki-markup keeps it", ""});
        return;
    }
    FieldCounts counts;
    ConversionNotes notes;
    TextPair pair;
    pair.line = row.line;
    if (!ConvertField(CleanField(foreignField, rules, counts), foreign, options, rules, notes, pair.foreign, problem) ||
        !ConvertField(CleanField(translationField, rules, counts), translation, options, rules, notes,
                      pair.translation, problem)) {
        parsed.problems.push_back(std::move(problem));
        return;
    }
    if (rules.leaveOutEmpty && (pair.foreign.empty() || pair.translation.empty())) {
        parsed.leftOut.push_back({row.line, "a pair with an empty side, left out; --allow-empty keeps it", ""});
        return;
    }
    if (parsed.pairs.size() >= maxListEntries) {
        if (overflow.pairs++ == 0) overflow.firstLine = row.line;
        return;
    }
    parsed.markupFields += counts.markup;
    parsed.trimmedFields += counts.trimmed;
    parsed.soundsRemoved += counts.sounds;
    AddNotes(parsed.notes, notes);
    parsed.pairs.push_back(std::move(pair));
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

bool HoldsMarkup(std::string_view field) {
    for (std::size_t i = field.find_first_of("<&"); i != std::string_view::npos; i = field.find_first_of("<&", i + 1)) {
        if (field[i] == '<') {
            if (OpensTag(field.substr(i))) return true;
            continue;
        }
        std::size_t semicolon = field.find(';', i);
        if (semicolon != std::string_view::npos && semicolon - i <= 10 &&
            ReferencedCharacter(field.substr(i + 1, semicolon - i - 1)) != 0)
            return true;
    }
    return false;
}

ParsedText ParseTextList(std::string_view text, const ReadOptions& options) {
    ParsedText parsed;
    // Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark: read as its UTF-8.
    std::string utf8;
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        if (std::size_t bad = Utf8FromUtf16(text.substr(2), text[0] == '\xFF', utf8); bad != 0) {
            parsed.syntaxError = TextProblem{bad, "the text starts as UTF-16 but is not well-formed UTF-16", ""};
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
                                                    ": kxlist reads tab, comma, semicolon, pipe or colon", ""};
            return parsed;
        }
        parsed.delimiter = *named;
    } else {
        parsed.delimiter = DetectDelimiter(lines, first);
        parsed.delimiterDetected = true;
    }

    // kxlist's own export holds the list's bytes: nothing in it is guessed or cleaned.
    const bool exact = parsed.ownExport;
    FieldRules rules;
    if (options.html)
        rules.markup = *options.html ? Markup::html : Markup::text;
    else if (header.html)
        rules.markup = *header.html ? Markup::html : Markup::text;
    else
        rules.markup = exact ? Markup::text : Markup::guessed;
    rules.unquote = parsed.delimiter == '\t' && !parsed.anki && !exact && !options.keepQuotes;
    rules.trim = !options.keepBlanks && !exact;
    rules.ankiMarkup = !options.keepAnkiMarkup && !exact;
    rules.leaveOutEmpty = !options.allowEmpty && !exact;

    std::vector<Row> rows;
    if (parsed.delimiter == '\t' && !parsed.anki)
        SplitTsv(lines, first, allRows, rows);
    else
        SplitCsv(lines, first, parsed.delimiter, allRows, rows, parsed);
    if (parsed.syntaxError) return parsed;

    std::size_t firstRow = 0;
    const bool detect = options.header == HeaderRow::detect && !exact;
    if (!rows.empty() && (options.header == HeaderRow::skip || detect)) {
        bool headings = options.header == HeaderRow::skip;
        if (!headings) {
            std::size_t foreign = 0, translation = 0;
            std::string problem;
            FieldCounts unused;
            headings = PairColumns(rows[0], options, header, rules, foreign, translation, problem) &&
                       IsHeading(CleanField(rows[0].fields[foreign - 1], rules, unused)) &&
                       IsHeading(CleanField(rows[0].fields[translation - 1], rules, unused));
        }
        if (headings) {
            parsed.headerLine = rows[0].line;
            firstRow = 1;
        }
    }
    Overflow overflow;
    for (std::size_t i = firstRow; i < rows.size(); ++i) TakeRow(parsed, rows[i], options, header, rules, overflow);
    if (overflow.pairs > 0)
        parsed.problems.push_back({overflow.firstLine,
                                   "a list holds at most " + std::to_string(maxListEntries) + " pairs; " +
                                       std::to_string(overflow.pairs) +
                                       (overflow.pairs == 1 ? " pair from this line on does not fit"
                                                            : " pairs from this line on do not fit"),
                                   "", overflow.pairs});
    // Unclosed quotes are found while splitting, the rest after: reported in the order of lines.
    std::stable_sort(parsed.problems.begin(), parsed.problems.end(),
                     [](const TextProblem& a, const TextProblem& b) { return a.line < b.line; });
    return parsed;
}
