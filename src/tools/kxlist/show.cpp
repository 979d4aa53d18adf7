// kxlist show: a list file's language, description and pairs as UTF-8 text.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "lists/languages.h"
#include "tools/kxlist/characters.h"
#include "tools/kxlist/command.h"
#include "tools/kxlist/files.h"

namespace {

// Loads the list named by the sole operand and builds the complete listing in memory before
// printing it, so a list that cannot be read gives exit code 1 and no partial output. Reading
// operands[0] unchecked relies on showCommand's fewestOperands of 1.
int RunShow(const GivenOptions&, const Operands& operands, std::ostream& out, std::ostream& err) {
    const std::string& path = operands[0];
    ListFileContents list;
    if (!ReadList(path, list, err)) return 1;
    const ListLanguage& language = ListLanguageOf(list.language);
    std::ostringstream text;
    text << "File:        " << path << "\n" << "Language:    ";
    // The int() in the other branch makes the byte print as a number, not as a character.
    if (list.language < listLanguages.size())
        text << language.shortName << " (" << language.title << ")\n";
    else   // a header byte no list language has, which the trainer takes as none
        text << "none (code " << int(list.language) << ", no list language)\n";
    text << "Description: " << Utf8FromTrainer(list.description) << "\n"
         << "Pairs:       " << list.pairs.size() << "\n";
    // Pairs are numbered from 1, right-aligned to five columns; setw affects only the number. The
    // foreign word's conversion also needs the list's language, the translation's does not.
    for (std::size_t i = 0; i < list.pairs.size(); ++i)
        text << std::setw(5) << i + 1 << "  " << Utf8FromForeign(list.pairs[i].first, list.language) << " = "
             << Utf8FromTrainer(list.pairs[i].second) << "\n";
    // A failed write also gives exit code 1.
    return Print(out, text.str(), err) ? 0 : 1;
}

constexpr CommandOption showOptions[] = {helpOption};

}  // namespace

const Command showCommand = {
    .name = "show",
    .usage = "kxlist show LIST\n",
    .help = "Shows a list file's language, description and pairs (LIST \"-\": standard input).\n",
    .options = showOptions,
    .fewestOperands = 1,
    .mostOperands = 1,
    .operandsProblem = "show takes one list file",
    .run = RunShow,
};
