// The readers of the six old list layouts, their progress line and the character conversions.
#include "lists/oldformats.h"

#include <array>
#include <cstdint>
#include <string>

#include "driver/messages.h"
#include "lists/import.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "screen/text.h"

namespace {

// The run-time's own error number for a text read as a number that is not one.
constexpr int invalidNumberError = 106;

// ---- Character conversions ----

struct CodeChange {
    std::uint8_t from;
    std::uint8_t to;
};

using CodeTable = std::array<std::uint8_t, 256>;

// Every code to itself except the listed ones; each code is looked up once, by its old value.
template <std::size_t N>
constexpr CodeTable MakeCodeTable(const CodeChange (&changes)[N]) {
    CodeTable table{};
    for (std::size_t code = 0; code < table.size(); ++code) table[code] = static_cast<std::uint8_t>(code);
    for (const CodeChange& change : changes) table[change.from] = change.to;
    return table;
}

// German lists of layouts 1 and 2.
constexpr CodeChange germanChanges[] = {
    {150, 153}, {212, 129}, {214, 148}, {218, 132}, {235, 225},
};

// French lists of layouts 1 and 2.
constexpr CodeChange frenchChanges[] = {
    {202, 137}, {204, 131}, {208, 136}, {212, 151}, {213, 140}, {214, 147},
    {218, 133}, {229, 138}, {233, 135}, {238, 150}, {240, 130},
};

// Russian lists of layout 1: the old Cyrillic codes to the screen font's letters. Two old
// letters land on Latin look-alikes (231 -> '3', 238 -> 'K'), as the character set stores them.
constexpr CodeChange russianChanges[] = {
    {192, 213}, {193, 233}, {194, 210}, {195, 231}, {202, 218}, {203, 243}, {204, 219},
    {205, 249}, {206, 247}, {208, 137}, {210, 242}, {211, 231}, {212, 236}, {213, 214},
    {214, 235}, {216, 216}, {217, 241}, {218, 228}, {219, 252}, {220, 212}, {221, 232},
    {223, 240}, {226, 215}, {227, 238}, {228, 248}, {230, 239}, {231, 51},  {232, 234},
    {235, 211}, {236, 229}, {238, 75},  {239, 237}, {240, 230}, {241, 244}, {242, 220},
    {243, 245}, {244, 221}, {245, 226}, {246, 248}, {247, 224}, {248, 227}, {249, 251},
    {250, 246}, {251, 250}, {252, 217}, {253, 255}, {254, 249},
};
static_assert(std::size(russianChanges) == 47);

constexpr CodeTable germanTable = MakeCodeTable(germanChanges);
constexpr CodeTable frenchTable = MakeCodeTable(frenchChanges);
constexpr CodeTable russianTable = MakeCodeTable(russianChanges);

// The table for a line of layout 1 or 2 in the chosen import language, none for the others.
const CodeTable* ConversionOf(int format) {
    if (format != 1 && format != 2) return nullptr;
    switch (importLanguage) {
    case 2: return &germanTable;
    case 4: return &frenchTable;
    case 5: return format == 1 ? &russianTable : nullptr;
    default: return nullptr;
    }
}

void ConvertText(std::string& text, const CodeTable& table) {
    for (char& c : text) c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
}

// Layout 4's Russian foreign words: the old codes 211 to 225 lie one above the font's.
void ShiftRussianLetters(std::string& text) {
    for (char& c : text) {
        auto code = static_cast<std::uint8_t>(c);
        if (code >= 211 && code <= 225) c = static_cast<char>(code - 1);
    }
}

// ---- Store and screen ----

void ShowProgress(std::uint32_t entry) {
    GotoXY(1, WhereY());
    WriteText(
        ExpandTemplate(Message(msgImportProgress), IntToText(static_cast<std::int32_t>(entry)), "", ""));
}

// An old list longer than a list may be: the user is told below the progress line, and the
// pairs read so far are kept.
void ReportOldListFull() {
    WriteLine();
    ReportListFull();
}

// The next entry of a reader of layouts 4 and 5, counted and its block taken without the memory
// test (a full heap is the run-time error stop); false, after the notice, when the list is full.
bool StartNextEntry() {
    if (entryCount == maxListEntries) {
        ReportOldListFull();
        return false;
    }
    ++entryCount;
    GrowForEntry(entryCount);
    return true;
}

// ---- Layouts 1 to 3 ----

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The count on the first line: blanks, an optional sign, digits, then the end of the line or a
// blank before the rest, which is skipped. Anything else, a negative count included, is no
// count of pairs and stops the program.
std::uint32_t ReadPairCount(DosFile& text) {
    const std::string line = ReadTextLine(text);
    std::size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) negative = line[pos++] == '-';
    const std::size_t digitsStart = pos;
    std::uint32_t count = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
        // Beyond the list's limit the exact value no longer matters.
        if (count <= maxListEntries) count = count * 10 + static_cast<std::uint32_t>(line[pos] - '0');
        ++pos;
    }
    if (pos == digitsStart || (pos < line.size() && !IsBlank(line[pos])) || (negative && count != 0)) {
        RunError(invalidNumberError);
    }
    return count;
}

// Entry i from one line: read, converted, split, and shown in the progress line.
void ReadQuotedPairEntry(DosFile& text, std::uint32_t i, const CodeTable* table) {
    std::string line = ReadTextLine(text);
    if (table != nullptr) ConvertText(line, *table);
    GrowForEntry(i);   // layouts 1 to 3 have counted their entries already
    std::string foreign, translation;
    SplitQuotedPair(line, foreign, translation);
    SetForeignWord(static_cast<std::uint16_t>(i), foreign);
    SetTranslation(static_cast<std::uint16_t>(i), translation);
    ShowProgress(i);
}

// Layout 1 reads N pairs; layouts 2 and 3 read the first line of pairs even when N is 0 (the
// pair is not counted). A count above the list's limit keeps the pairs that fit.
void ReadCountedList(DosFile& text, int format, bool atLeastOne) {
    const std::uint32_t count = ReadPairCount(text);
    const bool tooLong = count > maxListEntries;
    const std::uint32_t kept = tooLong ? maxListEntries : count;
    entryCount = static_cast<std::uint16_t>(kept);
    const CodeTable* table = ConversionOf(format);
    std::uint32_t i = 1;
    if (atLeastOne && kept == 0) ReadQuotedPairEntry(text, i, table);
    for (; i <= kept; ++i) ReadQuotedPairEntry(text, i, table);
    if (tooLong) ReportOldListFull();
}

// Layout 5's text: n, then n + 1 bytes of which the first is the length byte of the other n.
// All of them are read, so the next text starts where it should whatever the length bytes say.
std::string ReadDoubleCounted(DosFile& bytes) {
    const std::uint8_t n = ReadByteOrStop(bytes);
    std::string stored(std::size_t(n) + 1, '\0');
    ReadOrStop(bytes, stored.data(), stored.size());
    const std::size_t length = static_cast<std::uint8_t>(stored[0]);
    return stored.substr(1, length < n ? length : n);
}

}  // namespace

void SplitQuotedPair(std::string_view line, std::string& foreign, std::string& translation) {
    const std::size_t close = line.size() > 1 ? line.find('"', 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
        // No closing quotation mark: the whole line (without an opening one) is kept as the
        // foreign word, so nothing of it is lost; an empty line gives an empty pair.
        foreign = CutText(line.substr(!line.empty() && line[0] == '"' ? 1 : 0), maxPairText);
        translation.clear();
        return;
    }
    foreign = CutText(line.substr(1, close - 1), maxPairText);
    // After the quotation mark, comma and quotation mark, up to the line's last character.
    const std::size_t start = close + 3;
    translation = start < line.size() ? CutText(line.substr(start, line.size() - 1 - start), maxPairText)
                                      : std::string();
}

namespace {

// The six readers: each fills the store from entry 1 and sets entryCount.
void ReadCountedList40(DosFile& text) { ReadCountedList(text, 1, false); }   // a count, then quoted pairs
void ReadCountedList50(DosFile& text) { ReadCountedList(text, 2, true); }    // a pair read even for 0
void ReadCountedList2x(DosFile& text) { ReadCountedList(text, 3, true); }    // no conversion

// A foreign line, a translation line.
void ReadLinePairList(DosFile& text) {
    entryCount = 0;
    while (!DosTextEnd(text) && StartNextEntry()) {
        std::string foreign = CutText(ReadTextLine(text), maxPairText);
        if (importLanguage == 5) ShiftRussianLetters(foreign);
        SetForeignWord(entryCount, foreign);
        // Past the end of the text (an odd number of lines) this is an empty line.
        SetTranslation(entryCount, ReadTextLine(text));
        ShowProgress(entryCount);
    }
}

void ReadDoubleCountedList(DosFile& bytes) {
    entryCount = 0;
    while (!DosEof(bytes) && StartNextEntry()) {
        SetForeignWord(entryCount, ReadDoubleCounted(bytes));
        SetTranslation(entryCount, ReadDoubleCounted(bytes));
        ShowProgress(entryCount);
    }
}

void ReadRecordList(DosFile& bytes) {
    entryCount = 0;
    ListReader reader;
    reader.file = &bytes;
    while (!ListReaderAtEnd(reader)) {
        // The list's limit is told here, as for the other layouts; a full memory AppendEntry tells.
        if (entryCount == maxListEntries) {
            ReportOldListFull();
            return;
        }
        if (!AppendEntry()) return;
        // A record cut short by the file's end: the stop for a read past it, as for layout 5.
        if (!ReadListRecord(reader, entryCount)) RunError(dosReadPastEnd);
        ShowProgress(entryCount);
    }
}

}  // namespace

void ReadOldList(DosFile& text, DosFile& bytes) {
    switch (oldFormat) {
    case 1: ReadCountedList40(text); break;
    case 2: ReadCountedList50(text); break;
    case 3: ReadCountedList2x(text); break;
    case 4: ReadLinePairList(text); break;
    case 5: ReadDoubleCountedList(bytes); break;
    default: ReadRecordList(bytes); break;
    }
}
