// The kxlist command: word list files shown, exported to and imported from UTF-8 text.
#include "tools/kxlist/kxlist.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>

#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/runerror.h"
#include "tools/kxlist/textlist.h"

namespace {

constexpr const char* usage =
    "Usage: kxlist show FILE\n"
    "       kxlist export FILE [--csv]\n"
    "       kxlist import --language none|de|en|fr|ru|pt [--description TEXT]\n"
    "                     [--csv|--tsv] [--skip-bad] [--force] IN OUT\n"
    "       kxlist --help | --version\n";

constexpr const char* help =
    "kxlist shows word list files of the Kwendrix trainer and moves them in and out of\n"
    "UTF-8 text with one pair a line, foreign word first.\n"
    "\n"
    "  show FILE        the list's language, description and pairs\n"
    "  export FILE      the list as tab-separated text on standard output, with \"#\" header\n"
    "                   lines for the language and the description; --csv writes CSV\n"
    "  import IN OUT    reads tab-separated or CSV text (detected, or --csv/--tsv; \"-\" reads\n"
    "                   standard input) and writes the list file OUT\n"
    "     --language L        the list language: none, de, en, fr, ru or pt (default: the\n"
    "                         \"# language:\" line of IN)\n"
    "     --description TEXT  the list's description (default: the \"# description:\" line)\n"
    "     --skip-bad          leave bad lines out and report them, instead of writing nothing\n"
    "     --force             replace OUT if it exists\n"
    "\n"
    "Exit status: 0 done, 1 a file or its contents could not be used, 2 wrong arguments.\n";

int UsageError(std::ostream& err, const std::string& problem) {
    err << "kxlist: " << problem << "\n" << usage;
    return 2;
}

// The meaning of a DOS error number for a user of the command line.
std::string ErrorText(int error) {
    switch (error) {
    case dosFileNotFound: return "no such file";
    case dosPathNotFound: return "no such directory";
    case dosAccessDenied: return "not a writable regular file, or read-only";
    case dosReadPastEnd: return "the list file is damaged: it ends inside a record";
    case dosWriteFault: return "could not write (disk full?)";
    case dosWriteProtected: return "the file system is read-only";
    case dosHeapExhausted: return "out of memory";
    default: return "error " + std::to_string(error);
    }
}

// A name of the command line as the trainer's bytes (file names are code page 437 inside).
std::optional<std::string> DosName(const std::string& path) {
    Conversion name = TrainerFromUtf8(path);
    if (name.badCharacter != 0) return std::nullopt;
    return name.bytes;
}

bool Exists(const std::string& dosName) {
    DosFile file;
    if (DosOpen(file, dosName, DosAccess::readOnly) != dosOk) return false;
    DosClose(file);
    return true;
}

// Loads a list file into the store with the trainer's own reader; false after reporting.
bool Load(const std::string& path, std::ostream& err) {
    std::optional<std::string> name = DosName(path);
    if (!name) {
        err << "kxlist: " << path << ": the name has characters the trainer cannot use\n";
        return false;
    }
    DosFile file;
    if (int error = DosOpen(file, *name, DosAccess::readOnly); error != dosOk) {
        err << "kxlist: " << path << ": " << ErrorText(error) << "\n";
        return false;
    }
    DosClose(file);
    listFileName = *name;
    try {
        ReleaseList();
        LoadList();
    } catch (const ProgramEnd& stop) {
        err << "kxlist: " << path << ": " << ErrorText(stop.exitCode) << "\n";
        return false;
    }
    return true;
}

std::vector<TextPair> StorePairs() {
    std::vector<TextPair> pairs;
    pairs.reserve(entryCount);
    for (std::uint16_t i = 0; NextEntry(i);) pairs.push_back({ForeignWord(i), Translation(i)});
    return pairs;
}

int Show(const std::string& path, std::ostream& out, std::ostream& err) {
    if (!Load(path, err)) return 1;
    out << "File:        " << path << "\n"
        << "Language:    " << LanguageName(listLanguage) << " (" << LanguageTitle(listLanguage) << ")\n"
        << "Description: " << Utf8FromTrainer(listDescription) << "\n"
        << "Pairs:       " << entryCount << "\n";
    std::vector<TextPair> pairs = StorePairs();
    for (std::size_t i = 0; i < pairs.size(); ++i)
        out << std::setw(5) << i + 1 << "  " << Utf8FromTrainer(pairs[i].foreign) << " = "
            << Utf8FromTrainer(pairs[i].translation) << "\n";
    return 0;
}

int Export(const std::string& path, TextFormat format, std::ostream& out, std::ostream& err) {
    if (!Load(path, err)) return 1;
    ExportResult result = ExportTextList(listLanguage, listDescription, StorePairs(), format);
    if (!result.problem.empty()) {
        err << "kxlist: " << path << ": " << result.problem << "\n";
        return 1;
    }
    out << result.text;
    return 0;
}

struct ImportOptions {
    std::optional<std::uint8_t> language;
    std::optional<std::string> description;
    std::optional<TextFormat> format;
    bool skipBad = false;
    bool force = false;
    std::string in, out;
};

int Import(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    std::string text;
    if (options.in == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(options.in, std::ios::binary);
        if (!in) {
            err << "kxlist: " << options.in << ": cannot be read\n";
            return 1;
        }
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    ParsedText parsed = ParseTextList(text, options.format);
    for (const TextProblem& problem : parsed.problems)
        err << options.in << ":" << problem.line << ": " << problem.message
            << (options.skipBad ? " (line left out)" : "") << "\n";
    if (!parsed.problems.empty() && !options.skipBad) {
        err << "kxlist: nothing written; --skip-bad leaves the bad lines out\n";
        return 1;
    }

    std::optional<std::uint8_t> language = options.language ? options.language : parsed.language;
    if (!language) {
        return UsageError(err, options.in + " names no language: give --language none|de|en|fr|ru|pt");
    }
    std::string description;
    if (options.description) {
        Conversion converted = TrainerFromUtf8(*options.description);
        if (converted.badCharacter != 0) {
            err << "kxlist: --description, character " << converted.badCharacter << ": " << converted.problem << "\n";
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
    }

    std::optional<std::string> name = DosName(options.out);
    if (!name) {
        err << "kxlist: " << options.out << ": the name has characters the trainer cannot use\n";
        return 1;
    }
    if (!options.force && Exists(*name)) {
        err << "kxlist: " << options.out << " exists; --force replaces it\n";
        return 1;
    }

    ReleaseList();
    entryCount = 0;
    try {
        // The reader keeps at most a full list of pairs, so only memory can run out; a list
        // that does not fit is reported, never saved short.
        for (const TextPair& pair : parsed.pairs) {
            if (!AppendEntry()) {
                err << "kxlist: " << options.out << ": the list does not fit in memory; nothing written\n";
                ReleaseList();
                return 1;
            }
            SetForeignWord(entryCount, pair.foreign);
            SetTranslation(entryCount, pair.translation);
        }
        listLanguage = *language;
        listDescription = description;
        listFileName = *name;
        SaveList();
    } catch (const ProgramEnd& stop) {
        err << "kxlist: " << options.out << ": " << ErrorText(stop.exitCode) << "\n";
        return 1;
    }
    ReleaseList();
    out << parsed.pairs.size() << " pairs written to " << options.out << "\n";
    return 0;
}


}  // namespace

int RunKxlist(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Failures of the trainer's file code come back as exceptions, not as an exit.
    endThrows = true;
    if (firstBlock == nullptr) AllocateFirstBlock();

    if (arguments.empty()) return UsageError(err, "no command given");
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h") {
        out << usage << "\n" << help;
        return 0;
    }
    if (command == "--version") {
        out << "kxlist (Kwendrix) 10.0\n";
        return 0;
    }
    std::vector<std::string> files;
    ImportOptions options;
    bool csv = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) return nullptr;
            return &arguments[++i];
        };
        if (argument == "--csv") {
            csv = true;
            options.format = TextFormat::csv;
        } else if (argument == "--tsv" && command == "import") {
            options.format = TextFormat::tsv;
        } else if (argument == "--skip-bad" && command == "import") {
            options.skipBad = true;
        } else if (argument == "--force" && command == "import") {
            options.force = true;
        } else if (argument == "--language" && command == "import") {
            const std::string* name = value();
            if (!name) return UsageError(err, "--language needs a value");
            options.language = LanguageFromName(*name);
            if (!options.language) return UsageError(err, "unknown language \"" + *name + "\"");
        } else if (argument == "--description" && command == "import") {
            const std::string* text = value();
            if (!text) return UsageError(err, "--description needs a value");
            options.description = *text;
        } else if (argument.size() > 1 && argument[0] == '-' && argument != "-") {
            return UsageError(err, "unknown option \"" + argument + "\" for " + command);
        } else {
            files.push_back(argument);
        }
    }
    if (command == "show" || command == "export") {
        if (files.size() != 1) return UsageError(err, command + " takes one list file");
        if (command == "show" && csv) return UsageError(err, "show takes no --csv");
        return command == "show" ? Show(files[0], out, err)
                                 : Export(files[0], csv ? TextFormat::csv : TextFormat::tsv, out, err);
    }
    if (command == "import") {
        if (files.size() != 2) return UsageError(err, "import takes a text file and a list file");
        options.in = files[0];
        options.out = files[1];
        return Import(options, out, err);
    }
    return UsageError(err, "unknown command \"" + command + "\"");
}
