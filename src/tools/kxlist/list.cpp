// kxlist list: the lists of the trainer's program folder with their language, pairs and
// description.
#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "lists/languages.h"
#include "platform/dosfiles.h"
#include "platform/places.h"
#include "tools/kxlist/characters.h"
#include "tools/kxlist/command.h"
#include "tools/kxlist/files.h"

namespace {

// Characters of UTF-8 text, for the columns: every byte that does not continue a character.
std::size_t CharactersIn(const std::string& text) {
    // A continuation byte has the form 10xxxxxx, so the mask leaves 0x80 for it alone: "é" (C3 A9)
    // counts as one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// One row of the table: the file's name on disk and its language, pairs and description.
struct ListRow {
    std::string name;
    std::string language;
    // Text, not a number, so that the row of a file that could not be read leaves the column
    // blank.
    std::string pairs;
    std::string description;
};

// Neither options nor operands are looked at: RunKxlist has turned away any operand by the limits
// in listCommand, and --help ends in ReadCommandLine.
int RunList(const GivenOptions&, const Operands&, std::ostream& out, std::ostream& err) {
    std::string lookedIn;
    const std::string folder = FindProgramDirectory(lookedIn);
    if (folder.empty()) {
        err << "kxlist: no program folder: none of " << lookedIn
            << " holds a language driver (kwendrix-install makes ~/kwendrix; KWENDRIX_HOME names another)\n";
        return 1;
    }
    std::vector<ListRow> rows;
    for (const std::string& name : HostFindFiles(folder, "*.*")) {
        std::string bytes, problem;
        // A failed read becomes a row of its own and the listing goes on; the exit code stays 0 if
        // the table can be printed.
        if (!ReadHostFile(folder + "/" + name, bytes, problem, maxListFileBytes)) {
            rows.push_back({name, "", "", "(cannot be read: " + problem + ")"});
            continue;
        }
        ListFileContents list;
        // What a file holds decides, not its name. Each continue goes on to the next file of the
        // loop, so only a fully read list reaches the row below.
        switch (ListFromBytes(bytes, list)) {
        case ListBytesFault::noSignature: continue;   // the settings, drivers, fonts and others
        case ListBytesFault::cutShort: rows.push_back({name, "", "", "(damaged: it ends inside a record)"}); continue;
        case ListBytesFault::none: break;
        }
        rows.push_back({name, ListLanguageOf(list.language).shortName, std::to_string(list.pairs.size()),
                        Utf8FromTrainer(list.description)});
    }
    std::ostringstream text;
    text << (folder == "." ? std::string("The current folder") : folder) << " (the trainer's program folder) holds "
         << rows.size() << (rows.size() == 1 ? " list" : " lists") << (rows.empty() ? ".\n" : ":\n");
    // The width of the heading "Name", and the least the column can have: nameWidth - 4 is
    // unsigned and must not go below zero.
    std::size_t nameWidth = 4;
    for (const ListRow& row : rows) nameWidth = std::max(nameWidth, CharactersIn(row.name));
    if (!rows.empty()) text << "Name" << std::string(nameWidth - 4, ' ') << "  Language  Pairs  Description\n";
    // Names are padded by hand because setw counts bytes, which would leave a name with "é" one
    // column short. The widths 8 and 5 are those of the headings "Language" and "Pairs".
    for (const ListRow& row : rows)
        text << row.name << std::string(nameWidth - CharactersIn(row.name), ' ') << "  " << std::left << std::setw(8)
             << row.language << "  " << std::right << std::setw(5) << row.pairs << "  " << row.description << "\n";
    return Print(out, text.str(), err) ? 0 : 1;
}

// With a table that is not empty, ReadCommandLine scans for options, so an unknown one is reported
// instead of being taken as an operand.
constexpr CommandOption listOptions[] = {helpOption};

}  // namespace

const Command listCommand = {
    .name = "list",
    .usage = "kxlist list\n",
    .help =
        "Shows the lists of the trainer's program folder with their language, pairs and\n"
        "description: the current folder when it holds a language driver, else $KWENDRIX_HOME,\n"
        "else ~/kwendrix. \"show\" and \"export\" read a list name from there too when it is not\n"
        "in the current folder.\n",
    .options = listOptions,
    .fewestOperands = 0,
    .mostOperands = 0,
    .operandsProblem = "list takes no file",
    .run = RunList,
};
