// kxlist import: UTF-8 text as other programs write it (tab-separated text, CSV, the notes
// export of flashcard programs) made into a list file.
#include <ostream>

#include "lists/languages.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "tools/kxlist/characters.h"
#include "tools/kxlist/command.h"
#include "tools/kxlist/files.h"

namespace {

// The most kxlist reads of a text: one of the most pairs, with markup and other columns, may be
// many times the size of their list file.
constexpr std::size_t maxTextFileBytes = 256u << 20;

// The last component of a path: the name the trainer lists the file by.
std::string FileNamePart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int RunImport(const GivenOptions& options, const Operands& operands, std::ostream& out, std::ostream& err) {
    const std::string& textPath = operands[0];
    const std::string& listPath = operands[1];
    // The list's name is checked before anything is read: standard input can be read only once.
    std::string listName;
    const std::string namePart = FileNamePart(listPath);
    if (listPath != "-" && (namePart.empty() || namePart == "." || namePart == "..")) {
        err << "kxlist: " << listPath << ": names a directory; give the list file's name too\n";
        return 1;
    }
    if (listPath != "-" && !TrainerBytesFromUtf8(namePart, listName)) {
        err << "kxlist: " << listPath << ": the file name has characters the trainer cannot list"
            << " (the directories may have any)\n";
        return 1;
    }
    if (listPath != "-" && !options.force && HostFileExists(listPath)) {
        err << "kxlist: " << listPath << " exists; --force replaces it\n";
        return 1;
    }
    std::string text, problem;
    if (!ReadHostFile(textPath, text, problem, maxTextFileBytes)) {
        err << "kxlist: " << textPath << ": " << problem << "\n";
        return 1;
    }
    const std::string& in = textPath == "-" ? std::string("standard input") : textPath;
    // A list file's language byte (0 to 5) after the signature is no character of a text.
    if (text.size() > listSignature.size() && text.substr(0, listSignature.size()) == listSignature &&
        static_cast<std::uint8_t>(text[listSignature.size()]) < listLanguages.size()) {
        err << "kxlist: " << in << ": a list file already, not text; nothing written\n";
        return 1;
    }

    ParsedText parsed = ParseTextList(text, options.read);
    if (parsed.syntaxError) {
        err << in << ":" << parsed.syntaxError->line << ": " << parsed.syntaxError->message << "\n"
            << "kxlist: nothing written\n";
        return 1;
    }
    if (parsed.delimiterDetected)
        err << "kxlist: " << in << ": read as " << DelimiterName(parsed.delimiter)
            << (parsed.delimiter == '\t' ? "-separated text" : "-separated CSV")
            << " (found in its first lines; --delimiter chooses another)\n";
    if (parsed.headerLine != 0 && options.read.header == HeaderRow::detect)
        err << "kxlist: " << in << ":" << parsed.headerLine << ": column headings, left out\n";
    for (const TextProblem& bad : parsed.problems)
        err << in << ":" << bad.line << ": " << bad.message << (options.skipBad ? " (line left out)" : "") << "\n";
    if (!parsed.problems.empty() && !options.skipBad) {
        err << "kxlist: nothing written; --skip-bad leaves the bad lines out\n";
        return 1;
    }
    if (!parsed.problems.empty() && parsed.pairs.empty()) {
        err << "kxlist: no line could be used; nothing written\n";
        return 1;
    }

    std::optional<std::uint8_t> language = options.language ? options.language : parsed.language;
    if (!language)
        return UsageError(err, in + " names no language: give --language none|de|en|fr|ru|pt", &importCommand);
    std::string description;
    if (options.description) {
        ConversionNotes notes;
        Conversion converted = TrainerFromUtf8(*options.description, options.read.characters, notes);
        if (!converted.problem.empty()) {
            err << "kxlist: --description, " << converted.problem << "\n";
            return 1;
        }
        if (converted.bytes.size() > maxDescription) {
            err << "kxlist: --description has " << converted.bytes.size() << " characters, at most "
                << maxDescription << " fit\n";
            return 1;
        }
        description = converted.bytes;
    } else if (parsed.description) {
        description = *parsed.description;
        if (description.size() > maxDescription) {
            err << "kxlist: " << in << ": the description has " << description.size() << " characters; its first "
                << maxDescription << " are kept\n";
            description = CutText(description, maxDescription);
        }
    }

    ListFileContents list;
    list.language = *language;
    list.description = description;
    list.pairs.reserve(parsed.pairs.size());
    for (TextPair& pair : parsed.pairs) list.pairs.emplace_back(std::move(pair.foreign), std::move(pair.translation));
    // The summary comes before the write, so that it is there whatever the write does.
    err << DescribeNotes(parsed.notes);
    if (!WriteOutput(listPath, ListToBytes(list), true, out, err)) return 1;
    err << "kxlist: " << list.pairs.size() << (list.pairs.size() == 1 ? " pair" : " pairs") << " written to "
        << (listPath == "-" ? std::string("standard output") : listPath) << "\n";
    return 0;
}

constexpr CommandOption importOptions[] = {helpOption, delimiterOption, csvOption, tsvOption, forceOption,
                                           languageOption, descriptionOption, headerOption, detectHeaderOption,
                                           fieldsOption, htmlOption, replaceOption, skipBadOption};

}  // namespace

const Command importCommand = {
    .name = "import",
    .usage =
        "kxlist import [--language L] [--description TEXT] [--delimiter D | --csv | --tsv]\n"
        "                     [--header | --detect-header] [--fields N,M] [--html] [--replace]\n"
        "                     [--skip-bad] [--force] TEXT LIST\n",
    .help =
        "Reads UTF-8 text (TEXT \"-\": standard input) and writes the list file LIST (\"-\":\n"
        "standard output). Tab-separated text, CSV, and the notes export of flashcard programs\n"
        "(\"#separator:\", \"#html:\", \"#tags column:\" ... lines) are read.\n"
        "  -l, --language L       none, de, en, fr, ru or pt (default: the \"# language:\" line)\n"
        "  -d, --description TEXT the list's description (default: the \"# description:\" line)\n"
        "  -t, --delimiter D      tab, comma, semicolon, pipe or colon (or the character itself);\n"
        "                         without it, the \"#separator:\" line or the first lines decide\n"
        "      --csv, --tsv       the same as --delimiter comma and --delimiter tab\n"
        "      --header           the first row holds column headings: leave it out\n"
        "      --detect-header    leave the first row out when it looks like headings\n"
        "                         (Front/Back, Word/Translation and the like)\n"
        "      --fields N,M       the columns of the foreign word and the translation (1-based)\n"
        "      --html             take the markup out of the fields (also when \"#html:true\")\n"
        "      --replace          write letters the trainer cannot store as the nearest it can\n"
        "                         (oe for \xC5\x93, E for \xC3\x8A, o for \xC3\xB5 ...) and list them\n"
        "      --skip-bad         leave bad lines out and report them, instead of writing nothing\n"
        "  -f, --force            replace LIST if it exists\n",
    .options = importOptions,
    .fewestOperands = 2,
    .mostOperands = 2,
    .operandsProblem = "import takes a text file and a list file",
    .run = RunImport,
};
