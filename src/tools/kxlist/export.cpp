// kxlist export: a list file as UTF-8 text, tab-separated or CSV.
#include <ostream>

#include "tools/kxlist/command.h"
#include "tools/kxlist/files.h"
#include "tools/kxlist/writer.h"

namespace {

// Runs in three stages, any of which can end the command with 1: read the list, build the whole
// text in memory, write it. operands[0] needs no check here because exportCommand sets
// fewestOperands to 1.
int RunExport(const GivenOptions& options, const Operands& operands, std::ostream& out, std::ostream& err) {
    const std::string& listPath = operands[0];
    // A missing TEXT and "-" take the same path from here on: WriteOutput sends both to standard
    // output, where force plays no part.
    const std::string textPath = operands.size() == 2 ? operands[1] : "-";
    ListFileContents list;
    if (!ReadList(listPath, list, err)) return 1;
    std::vector<TextPair> pairs;
    pairs.reserve(list.pairs.size());
    for (auto& [foreign, translation] : list.pairs) pairs.push_back({foreign, translation});
    // With no delimiter chosen the optional is empty and a tab is used, as the help text promises.
    ExportResult result = ExportTextList(list.language, list.description, pairs, options.read.delimiter.value_or('\t'));
    // Checked before WriteOutput is called, so a list that cannot be exported leaves an existing
    // TEXT untouched even with --force.
    if (!result.problem.empty()) {
        err << "kxlist: " << listPath << ": " << result.problem << "\n";
        return 1;
    }
    // WriteOutput reports its own failure on err, so only the exit code is set here.
    return WriteOutput(textPath, result.text, options.force, out, err) ? 0 : 1;
}

constexpr CommandOption exportOptions[] = {helpOption, delimiterOption, csvOption, tsvOption, forceOption};

}  // namespace

const Command exportCommand = {
    .name = "export",
    .usage = "kxlist export [--delimiter D | --csv | --tsv] [--force] LIST [TEXT]\n",
    .help =
        "Writes the list as UTF-8 text, one pair a line, foreign word first, after \"#\" lines\n"
        "with the language and the description: to TEXT, or standard output without it or for \"-\".\n"
        "  -t, --delimiter D   tab (tab-separated text, the default), or comma, semicolon, pipe,\n"
        "                      colon (CSV with every field quoted)\n"
        "      --csv, --tsv    the same as --delimiter comma and --delimiter tab\n"
        "  -f, --force         replace TEXT if it exists\n",
    .options = exportOptions,
    .fewestOperands = 1,
    .mostOperands = 2,
    .operandsProblem = "export takes a list file and, if wanted, a text file",
    .run = RunExport,
};
