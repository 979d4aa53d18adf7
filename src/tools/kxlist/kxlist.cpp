// The kxlist command: word list files shown, exported to and imported from UTF-8 text.
//
// Sections: usage texts, files, the three commands, the command line.
#include "tools/kxlist/kxlist.h"

#include <getopt.h>

#include <cstdlib>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "lists/languages.h"
#include "lists/listfile.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "tools/kxlist/characters.h"
#include "tools/kxlist/reader.h"
#include "tools/kxlist/writer.h"

namespace {

// ---- Usage texts ----

struct CommandHelp {
    const char* name;
    const char* usage;   // the synopsis lines
    const char* help;    // what the command does and its options
};

// ORDER: the commands as "kxlist --help" lists them; RunKxlist dispatches on the same names.
constexpr CommandHelp commandHelp[] = {
    {"show", "kxlist show LIST\n",
     "Shows a list file's language, description and pairs (LIST \"-\": standard input).\n"},
    {"export", "kxlist export [--delimiter D | --csv | --tsv] [--force] LIST [TEXT]\n",
     "Writes the list as UTF-8 text, one pair a line, foreign word first, after \"#\" lines\n"
     "with the language and the description: to TEXT, or standard output without it or for \"-\".\n"
     "  -t, --delimiter D   tab (tab-separated text, the default), or comma, semicolon, pipe,\n"
     "                      colon (CSV with every field quoted)\n"
     "      --csv, --tsv    the same as --delimiter comma and --delimiter tab\n"
     "  -f, --force         replace TEXT if it exists\n"},
    {"import",
     "kxlist import [--language L] [--description TEXT] [--delimiter D | --csv | --tsv]\n"
     "                     [--header | --detect-header] [--fields N,M] [--html] [--replace]\n"
     "                     [--skip-bad] [--force] TEXT LIST\n",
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
     "  -f, --force            replace LIST if it exists\n"},
    {"help", "kxlist help [COMMAND]\n", "Shows the usage of kxlist or of one command.\n"},
};

constexpr const char* overview =
    "kxlist shows word list files of the Kwendrix trainer and moves them in and out of\n"
    "UTF-8 text with one pair a line, foreign word first.\n"
    "\n"
    "Exit status: 0 done, 1 a file or its contents could not be used, 2 wrong arguments.\n"
    "\"kxlist help COMMAND\" or \"kxlist COMMAND --help\" shows one command's options.\n";

const CommandHelp* HelpOf(const std::string& command) {
    for (const CommandHelp& entry : commandHelp)
        if (command == entry.name) return &entry;
    return nullptr;
}

std::string Usage() {
    std::string text = "Usage: ";
    const char* indent = "";
    for (const CommandHelp& entry : commandHelp) {
        text += indent;
        text += entry.usage;   // continuation lines are indented as under "Usage: "
        indent = "       ";
    }
    return text + "       kxlist --help | --version\n";
}

int UsageError(std::ostream& err, const std::string& problem, const std::string& command = "") {
    err << "kxlist: " << problem << "\n";
    const CommandHelp* entry = HelpOf(command);
    if (entry != nullptr)
        err << "Usage: " << entry->usage;
    else
        err << Usage();
    return 2;
}

// ---- Files ----

// The meaning of a DOS error number for a user of the command line.
std::string ErrorText(int error) {
    switch (error) {
    case dosFileNotFound: return "no such file";
    case dosPathNotFound: return "no such directory";
    case dosAccessDenied: return "not a writable regular file, or read-only";
    case dosWriteFault: return "could not write (disk full?)";
    case dosWriteProtected: return "the file system is read-only";
    default: return "error " + std::to_string(error);
    }
}

// The last component of a path: the name the trainer lists the file by.
std::string FileNamePart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The most kxlist reads of a file: a list file of the most pairs with texts of 80 characters is
// under 3 MB (a damaged one may be longer); a text of them, with markup and other columns, may
// be many times that.
constexpr std::size_t maxListFileBytes = 16u << 20;
constexpr std::size_t maxTextFileBytes = 256u << 20;

// Writes bytes to standard output ("-") or replaces the file crash-safely; false after reporting.
bool WriteOutput(const std::string& path, const std::string& bytes, bool force, std::ostream& out,
                 std::ostream& err) {
    if (path == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            err << "kxlist: standard output: could not write\n";
            return false;
        }
        return true;
    }
    if (!force && HostFileExists(path)) {
        err << "kxlist: " << path << " exists; --force replaces it\n";
        return false;
    }
    DosFile file;
    int error = HostCreate(file, path);
    if (error == dosOk) error = DosWrite(file, bytes.data(), bytes.size());
    if (error == dosOk) {
        error = DosClose(file);
    } else {
        DosDiscard(file);
    }
    if (error != dosOk) {
        err << "kxlist: " << path << ": " << ErrorText(error) << "; nothing written\n";
        return false;
    }
    return true;
}

// Reads a list file (or standard input); false after reporting.
bool ReadList(const std::string& path, ListFileContents& list, std::ostream& err) {
    std::string bytes, problem;
    if (!ReadHostFile(path, bytes, problem, maxListFileBytes)) {
        err << "kxlist: " << path << ": " << problem << "\n";
        return false;
    }
    switch (ListFromBytes(bytes, list)) {
    case ListBytesFault::none: return true;
    case ListBytesFault::noSignature:
        err << "kxlist: " << path << ": not a Kwendrix list file (it does not start with \"" << listSignature
            << "\"); \"kxlist import\" reads text\n";
        return false;
    case ListBytesFault::cutShort:
        err << "kxlist: " << path << ": the list file is damaged: it ends inside a record\n";
        return false;
    }
    return false;
}

// Writes text to the stream and tells whether it got there.
bool Print(std::ostream& out, const std::string& text, std::ostream& err) {
    out << text;
    out.flush();
    if (out) return true;
    err << "kxlist: standard output: could not write\n";
    return false;
}

// ---- The commands ----

int Show(const std::string& path, std::ostream& out, std::ostream& err) {
    ListFileContents list;
    if (!ReadList(path, list, err)) return 1;
    const ListLanguage& language = ListLanguageOf(list.language);
    std::ostringstream text;
    text << "File:        " << path << "\n" << "Language:    ";
    if (list.language < listLanguages.size())
        text << language.shortName << " (" << language.title << ")\n";
    else   // a header byte no list language has, which the trainer takes as none
        text << "none (code " << int(list.language) << ", no list language)\n";
    text
         << "Description: " << Utf8FromTrainer(list.description) << "\n"
         << "Pairs:       " << list.pairs.size() << "\n";
    for (std::size_t i = 0; i < list.pairs.size(); ++i)
        text << std::setw(5) << i + 1 << "  " << Utf8FromTrainer(list.pairs[i].first) << " = "
             << Utf8FromTrainer(list.pairs[i].second) << "\n";
    return Print(out, text.str(), err) ? 0 : 1;
}

struct ExportOptions {
    char delimiter = '\t';
    bool force = false;
    std::string list, text = "-";
};

int Export(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    ListFileContents list;
    if (!ReadList(options.list, list, err)) return 1;
    std::vector<TextPair> pairs;
    pairs.reserve(list.pairs.size());
    for (auto& [foreign, translation] : list.pairs) pairs.push_back({foreign, translation});
    ExportResult result = ExportTextList(list.language, list.description, pairs, options.delimiter);
    if (!result.problem.empty()) {
        err << "kxlist: " << options.list << ": " << result.problem << "\n";
        return 1;
    }
    return WriteOutput(options.text, result.text, options.force, out, err) ? 0 : 1;
}

struct ImportOptions {
    std::optional<std::uint8_t> language;
    std::optional<std::string> description;
    ReadOptions read;
    bool skipBad = false;
    bool force = false;
    std::string in, out;
};

int Import(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    // The list's name is checked before anything is read: standard input can be read only once.
    std::string listName;
    const std::string namePart = FileNamePart(options.out);
    if (options.out != "-" && (namePart.empty() || namePart == "." || namePart == "..")) {
        err << "kxlist: " << options.out << ": names a directory; give the list file's name too\n";
        return 1;
    }
    if (options.out != "-" && !TrainerBytesFromUtf8(namePart, listName)) {
        err << "kxlist: " << options.out << ": the file name has characters the trainer cannot list"
            << " (the directories may have any)\n";
        return 1;
    }
    if (options.out != "-" && !options.force && HostFileExists(options.out)) {
        err << "kxlist: " << options.out << " exists; --force replaces it\n";
        return 1;
    }
    std::string text, problem;
    if (!ReadHostFile(options.in, text, problem, maxTextFileBytes)) {
        err << "kxlist: " << options.in << ": " << problem << "\n";
        return 1;
    }
    const std::string& in = options.in == "-" ? std::string("standard input") : options.in;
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
        return UsageError(err, in + " names no language: give --language none|de|en|fr|ru|pt", "import");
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
    if (!WriteOutput(options.out, ListToBytes(list), true, out, err)) return 1;
    err << "kxlist: " << list.pairs.size() << (list.pairs.size() == 1 ? " pair" : " pairs") << " written to "
        << (options.out == "-" ? std::string("standard output") : options.out) << "\n";
    return 0;
}

// ---- The command line ----

// The pair of column numbers of --fields ("2,1").
std::optional<std::pair<std::size_t, std::size_t>> ParseFields(const std::string& text) {
    std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto number = [](const std::string& digits) -> std::size_t {
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return static_cast<std::size_t>(std::stoul(digits));
    };
    std::size_t foreign = number(text.substr(0, comma));
    std::size_t translation = number(text.substr(comma + 1));
    if (foreign == 0 || translation == 0 || foreign == translation) return std::nullopt;
    return std::make_pair(foreign, translation);
}

// Long options without a short form.
enum : int {
    optionCsv = 256,
    optionTsv,
    optionHeader,
    optionDetectHeader,
    optionFields,
    optionHtml,
    optionReplace,
    optionSkipBad,
};

// The options each command takes: its getopt_long table and short options.
struct CommandOptions {
    const char* shortOptions;   // ":" first: a missing value is reported by us
    std::vector<option> longOptions;
};

CommandOptions OptionsOf(const std::string& command) {
    std::vector<option> options = {{"help", no_argument, nullptr, 'h'}};
    if (command == "export" || command == "import") {
        options.push_back({"delimiter", required_argument, nullptr, 't'});
        options.push_back({"csv", no_argument, nullptr, optionCsv});
        options.push_back({"tsv", no_argument, nullptr, optionTsv});
        options.push_back({"force", no_argument, nullptr, 'f'});
    }
    if (command == "import") {
        options.push_back({"language", required_argument, nullptr, 'l'});
        options.push_back({"description", required_argument, nullptr, 'd'});
        options.push_back({"header", no_argument, nullptr, optionHeader});
        options.push_back({"detect-header", no_argument, nullptr, optionDetectHeader});
        options.push_back({"fields", required_argument, nullptr, optionFields});
        options.push_back({"html", no_argument, nullptr, optionHtml});
        options.push_back({"replace", no_argument, nullptr, optionReplace});
        options.push_back({"skip-bad", no_argument, nullptr, optionSkipBad});
    }
    options.push_back({nullptr, 0, nullptr, 0});
    const char* shortOptions = command == "import" ? ":ht:fl:d:" : command == "export" ? ":ht:f" : ":h";
    return {shortOptions, options};
}

}  // namespace

int RunKxlist(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return UsageError(err, "no command given");
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h") {
        return Print(out, Usage() + "\n" + overview, err) ? 0 : 1;
    }
    if (command == "--version") return Print(out, "kxlist (Kwendrix) 10.0\n", err) ? 0 : 1;
    if (command == "help") {
        if (arguments.size() == 1) return Print(out, Usage() + "\n" + overview, err) ? 0 : 1;
        const CommandHelp* entry = HelpOf(arguments[1]);
        if (entry == nullptr || arguments.size() > 2)
            return UsageError(err, "help takes one of the commands show, export, import", "help");
        return Print(out, std::string("Usage: ") + entry->usage + "\n" + entry->help, err) ? 0 : 1;
    }
    const CommandHelp* entry = HelpOf(command);
    if (entry == nullptr) return UsageError(err, "unknown command \"" + command + "\"");

    // getopt_long works on a C argument vector; it may reorder the pointers, not the texts.
    std::vector<std::string> texts(arguments);
    texts[0] = "kxlist " + command;
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    CommandOptions table = OptionsOf(command);
    optind = 0;   // a fresh scan (glibc), for every call in one process
    opterr = 0;   // messages come from here, on err

    ExportOptions exportOptions;
    ImportOptions importOptions;
    bool delimiterGiven = false;
    int argc = static_cast<int>(texts.size());
    for (;;) {
        int longIndex = -1;
        int c = getopt_long(argc, argv.data(), table.shortOptions, table.longOptions.data(), &longIndex);
        if (c == -1) break;
        std::string value = optarg != nullptr ? optarg : "";
        // The option as it was written, for messages: "--name" or "-x".
        std::string written = optind >= 1 && optind <= argc ? argv[static_cast<std::size_t>(optind - 1)] : "";
        if (written.rfind("--", 0) == 0)
            written = written.substr(0, written.find('='));
        else if (optopt > 0 && optopt < 256)
            written = "-" + std::string(1, static_cast<char>(optopt));
        auto setDelimiter = [&](char delimiter) {
            if (delimiterGiven && exportOptions.delimiter != delimiter) return false;
            delimiterGiven = true;
            exportOptions.delimiter = delimiter;
            importOptions.read.delimiter = delimiter;
            return true;
        };
        switch (c) {
        case 'h':
            return Print(out, std::string("Usage: ") + entry->usage + "\n" + entry->help, err) ? 0 : 1;
        case 't': {
            std::optional<char> delimiter = DelimiterFromName(value);
            if (!delimiter)
                return UsageError(err, "unknown delimiter \"" + value + "\": tab, comma, semicolon, pipe or colon",
                                  command);
            if (!setDelimiter(*delimiter)) return UsageError(err, "two different delimiters given", command);
            break;
        }
        case optionCsv:
        case optionTsv:
            if (!setDelimiter(c == optionCsv ? ',' : '\t'))
                return UsageError(err, "two different delimiters given", command);
            break;
        case 'f':
            exportOptions.force = importOptions.force = true;
            break;
        case 'l': {
            const ListLanguage* language = ListLanguageNamed(value);
            if (language == nullptr)
                return UsageError(err, "unknown language \"" + value + "\": none, de, en, fr, ru or pt", command);
            importOptions.language = language->code;
            break;
        }
        case 'd': importOptions.description = value; break;
        case optionHeader: importOptions.read.header = HeaderRow::skip; break;
        case optionDetectHeader: importOptions.read.header = HeaderRow::detect; break;
        case optionFields: {
            auto fields = ParseFields(value);
            if (!fields)
                return UsageError(err, "--fields takes two different column numbers, such as 2,1; found \"" + value +
                                           "\"",
                                  command);
            importOptions.read.fields = fields;
            break;
        }
        case optionHtml: importOptions.read.html = true; break;
        case optionReplace: importOptions.read.characters.replace = true; break;
        case optionSkipBad: importOptions.skipBad = true; break;
        case ':': return UsageError(err, written + " needs a value", command);
        default: return UsageError(err, "unknown option \"" + written + "\" for " + command, command);
        }
    }
    std::vector<std::string> operands;
    for (int i = optind; i < argc; ++i) operands.emplace_back(argv[static_cast<std::size_t>(i)]);

    if (command == "show") {
        if (operands.size() != 1) return UsageError(err, "show takes one list file", command);
        return Show(operands[0], out, err);
    }
    if (command == "export") {
        if (operands.empty() || operands.size() > 2)
            return UsageError(err, "export takes a list file and, if wanted, a text file", command);
        exportOptions.list = operands[0];
        if (operands.size() == 2) exportOptions.text = operands[1];
        return Export(exportOptions, out, err);
    }
    if (operands.size() != 2) return UsageError(err, "import takes a text file and a list file", command);
    importOptions.in = operands[0];
    importOptions.out = operands[1];
    return Import(importOptions, out, err);
}
