// The commands of kxlist as its table describes them: name, usage, help, options, the function
// that runs each. One command lives in one file (show.cpp, export.cpp, import.cpp, list.cpp,
// help.cpp);
// kxlist.cpp keeps the table and reads the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/kxlist/reader.h"

// Every option a command can take, by the value getopt_long returns for it: the letter of its
// short form, or a number above every character for one without.
enum OptionId : int {
    optionHelp = 'h',
    optionDelimiter = 't',
    optionForce = 'f',
    optionLanguage = 'l',
    optionDescription = 'd',
    optionCsv = 256,
    optionTsv,
    optionHeader,
    optionDetectHeader,
    optionFields,
    optionHtml,
    optionReplace,
    optionSkipBad,
    optionNoHeader,
    optionNoHtml,
    optionKeepBlanks,
    optionKeepQuotes,
    optionKeepAnkiMarkup,
    optionAllowEmpty,
};

// An option as the commands' tables list it.
struct CommandOption {
    const char* name;   // the long form, without "--"
    OptionId id;        // also the short form, when it is a letter
    bool takesValue;
};

// Every option once; a command's table names those it takes. TakeOption in kxlist.cpp checks
// each value and keeps it in GivenOptions.
inline constexpr CommandOption helpOption{"help", optionHelp, false};
inline constexpr CommandOption delimiterOption{"delimiter", optionDelimiter, true};
inline constexpr CommandOption csvOption{"csv", optionCsv, false};
inline constexpr CommandOption tsvOption{"tsv", optionTsv, false};
inline constexpr CommandOption forceOption{"force", optionForce, false};
inline constexpr CommandOption languageOption{"language", optionLanguage, true};
inline constexpr CommandOption descriptionOption{"description", optionDescription, true};
inline constexpr CommandOption headerOption{"header", optionHeader, false};
inline constexpr CommandOption detectHeaderOption{"detect-header", optionDetectHeader, false};
inline constexpr CommandOption fieldsOption{"fields", optionFields, true};
inline constexpr CommandOption htmlOption{"html", optionHtml, false};
inline constexpr CommandOption replaceOption{"replace", optionReplace, false};
inline constexpr CommandOption skipBadOption{"skip-bad", optionSkipBad, false};
inline constexpr CommandOption noHeaderOption{"no-header", optionNoHeader, false};
inline constexpr CommandOption noHtmlOption{"no-html", optionNoHtml, false};
inline constexpr CommandOption keepBlanksOption{"keep-blanks", optionKeepBlanks, false};
inline constexpr CommandOption keepQuotesOption{"keep-quotes", optionKeepQuotes, false};
inline constexpr CommandOption keepAnkiMarkupOption{"keep-anki-markup", optionKeepAnkiMarkup, false};
inline constexpr CommandOption allowEmptyOption{"allow-empty", optionAllowEmpty, false};

// The options of one command line as read and checked (each command looks at those it takes).
struct GivenOptions {
    ReadOptions read;                         // import's reading of the text; export writes its delimiter
    bool force = false;                       // --force: replace the file written
    std::optional<std::uint8_t> language;     // --language
    std::optional<std::string> description;   // --description, as given (UTF-8)
    bool skipBad = false;                     // --skip-bad
    bool headerGiven = false;                 // --header, --no-header or --detect-header given
};

using Operands = std::vector<std::string>;

// One command. Its options are read with getopt_long and checked before it runs; a command
// with no options at all takes every argument after its name as an operand, as written.
struct Command {
    const char* name;
    const char* usage;   // the synopsis lines, continuation lines indented as under "Usage: "
    const char* help;    // what the command does and its options
    std::span<const CommandOption> options;
    std::size_t fewestOperands;
    std::size_t mostOperands;
    const char* operandsProblem;   // the usage error of another number of operands
    // The exit code: 0 done, 1 a file or data problem (reported on err), 2 a usage error.
    int (*run)(const GivenOptions& options, const Operands& operands, std::ostream& out, std::ostream& err);
};

extern const Command showCommand;     // show.cpp
extern const Command exportCommand;   // export.cpp
extern const Command importCommand;   // import.cpp
extern const Command listCommand;     // list.cpp
extern const Command helpCommand;     // help.cpp

// The command of that name, or nullptr.
const Command* CommandNamed(const std::string& name);
// "Usage: " and the synopsis of every command.
std::string Usage();
// Reports a wrong command line with the usage of the command (of them all for nullptr); 2.
int UsageError(std::ostream& err, const std::string& problem, const Command* command = nullptr);
// "Usage: " and the command's synopsis, then its help, on out.
int ShowCommandHelp(const Command& command, std::ostream& out, std::ostream& err);
