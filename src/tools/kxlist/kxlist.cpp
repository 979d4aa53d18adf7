// The kxlist command line: the table of commands, the usage built from it, the options read and
// checked, and the command run.
#include "tools/kxlist/kxlist.h"

#include <getopt.h>

#include <ostream>

#include "lists/languages.h"
#include "tools/kxlist/command.h"
#include "tools/kxlist/files.h"

namespace {

// ORDER: the commands as "kxlist --help" lists them.
const Command* const commands[] = {&showCommand, &exportCommand, &importCommand, &listCommand, &helpCommand};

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

// --delimiter, --csv and --tsv may be given more than once, all naming the same delimiter.
bool SetDelimiter(GivenOptions& given, char delimiter) {
    if (given.read.delimiter && *given.read.delimiter != delimiter) return false;
    given.read.delimiter = delimiter;
    return true;
}

// --header, --no-header and --detect-header may be given more than once, all choosing the same.
bool SetHeader(GivenOptions& given, HeaderRow header) {
    if (given.headerGiven && given.read.header != header) return false;
    given.read.header = header;
    given.headerGiven = true;
    return true;
}

// --html and --no-html likewise.
bool SetHtml(GivenOptions& given, bool html) {
    if (given.read.html && *given.read.html != html) return false;
    given.read.html = html;
    return true;
}

// Takes one option with its value into given; the usage error of a value that cannot be used,
// or empty.
std::string TakeOption(GivenOptions& given, int id, const std::string& value) {
    switch (id) {
    case optionDelimiter: {
        std::optional<char> delimiter = DelimiterFromName(value);
        if (!delimiter) return "unknown delimiter \"" + value + "\": tab, comma, semicolon, pipe or colon";
        if (!SetDelimiter(given, *delimiter)) return "two different delimiters given";
        break;
    }
    case optionCsv:
    case optionTsv:
        if (!SetDelimiter(given, id == optionCsv ? ',' : '\t')) return "two different delimiters given";
        break;
    case optionForce: given.force = true; break;
    case optionLanguage: {
        const ListLanguage* language = ListLanguageNamed(value);
        if (language == nullptr) return "unknown language \"" + value + "\": none, de, en, fr, ru or pt";
        given.language = language->code;
        break;
    }
    case optionDescription: given.description = value; break;
    case optionHeader:
    case optionNoHeader:
    case optionDetectHeader: {
        const HeaderRow header = id == optionHeader     ? HeaderRow::skip
                                 : id == optionNoHeader ? HeaderRow::data
                                                        : HeaderRow::detect;
        if (!SetHeader(given, header)) return "only one of --header, --no-header and --detect-header may be given";
        break;
    }
    case optionFields: {
        auto fields = ParseFields(value);
        if (!fields) return "--fields takes two different column numbers, such as 2,1; found \"" + value + "\"";
        given.read.fields = fields;
        break;
    }
    case optionHtml:
    case optionNoHtml:
        if (!SetHtml(given, id == optionHtml)) return "only one of --html and --no-html may be given";
        break;
    case optionKeepBlanks: given.read.keepBlanks = true; break;
    case optionKeepQuotes: given.read.keepQuotes = true; break;
    case optionKeepAnkiMarkup: given.read.keepAnkiMarkup = true; break;
    case optionAllowEmpty: given.read.allowEmpty = true; break;
    case optionReplace: given.read.characters.replace = true; break;
    case optionSkipBad: given.skipBad = true; break;
    default: break;
    }
    return "";
}

// Reads the options of the command's table from arguments (the command's name first) into
// given and the rest into operands, in the order written: the first option that cannot be used
// ends the reading with a usage error, and --help with the command's help. -1 when all were
// read, else the exit code.
int ReadCommandLine(const Command& command, const std::vector<std::string>& arguments, GivenOptions& given,
                    Operands& operands, std::ostream& out, std::ostream& err) {
    if (command.options.empty()) {
        operands.assign(arguments.begin() + 1, arguments.end());
        return -1;
    }
    std::string shortOptions = ":";   // ":" first: a missing value is reported here
    std::vector<option> longOptions;
    for (const CommandOption& entry : command.options) {
        if (entry.id < optionCsv) {
            shortOptions += static_cast<char>(entry.id);
            if (entry.takesValue) shortOptions += ':';
        }
        longOptions.push_back({entry.name, entry.takesValue ? required_argument : no_argument, nullptr, entry.id});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long works on a C argument vector; it may reorder the pointers, not the texts.
    std::vector<std::string> texts(arguments);
    texts[0] = std::string("kxlist ") + command.name;
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    optind = 0;   // a fresh scan (glibc), for every call in one process
    opterr = 0;   // messages come from here, on err
    const int argc = static_cast<int>(texts.size());
    for (;;) {
        int longIndex = -1;
        const int c = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &longIndex);
        if (c == -1) break;
        const std::string value = optarg != nullptr ? optarg : "";
        // The option as it was written, for messages: "--name" or "-x".
        std::string written = optind >= 1 && optind <= argc ? argv[static_cast<std::size_t>(optind - 1)] : "";
        if (written.rfind("--", 0) == 0)
            written = written.substr(0, written.find('='));
        else if (optopt > 0 && optopt < 256)
            written = "-" + std::string(1, static_cast<char>(optopt));
        if (c == optionHelp) return ShowCommandHelp(command, out, err);
        if (c == ':') return UsageError(err, written + " needs a value", &command);
        if (c == '?') return UsageError(err, "unknown option \"" + written + "\" for " + command.name, &command);
        const std::string problem = TakeOption(given, c, value);
        if (!problem.empty()) return UsageError(err, problem, &command);
    }
    for (int i = optind; i < argc; ++i) operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    return -1;
}

}  // namespace

const Command* CommandNamed(const std::string& name) {
    for (const Command* command : commands)
        if (name == command->name) return command;
    return nullptr;
}

std::string Usage() {
    std::string text = "Usage: ";
    const char* indent = "";
    for (const Command* command : commands) {
        text += indent;
        text += command->usage;
        indent = "       ";
    }
    return text + "       kxlist --help | --version\n";
}

int UsageError(std::ostream& err, const std::string& problem, const Command* command) {
    err << "kxlist: " << problem << "\n";
    if (command != nullptr)
        err << "Usage: " << command->usage;
    else
        err << Usage();
    return 2;
}

int RunKxlist(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return UsageError(err, "no command given");
    const std::string& name = arguments[0];
    if (name == "--help" || name == "-h") return helpCommand.run({}, {}, out, err);
    if (name == "--version") return Print(out, "kxlist (Kwendrix) 10.0\n", err) ? 0 : 1;
    const Command* command = CommandNamed(name);
    if (command == nullptr) return UsageError(err, "unknown command \"" + name + "\"");
    GivenOptions given;
    Operands operands;
    const int status = ReadCommandLine(*command, arguments, given, operands, out, err);
    if (status >= 0) return status;
    if (operands.size() < command->fewestOperands || operands.size() > command->mostOperands)
        return UsageError(err, command->operandsProblem, command);
    return command->run(given, operands, out, err);
}
