// kxlist help: the usage of every command and what kxlist is for, or one command's options.
#include "tools/kxlist/command.h"
#include "tools/kxlist/files.h"

namespace {

constexpr const char* overview =
    "kxlist shows word list files of the Kwendrix trainer and moves them in and out of\n"
    "UTF-8 text with one pair a line, foreign word first.\n"
    "\n"
    "Exit status: 0 done, 1 a file or its contents could not be used, 2 wrong arguments.\n"
    "\"kxlist help COMMAND\" or \"kxlist COMMAND --help\" shows one command's options.\n";

int RunHelp(const GivenOptions&, const Operands& operands, std::ostream& out, std::ostream& err) {
    if (operands.empty()) return Print(out, Usage() + "\n" + overview, err) ? 0 : 1;
    const Command* command = CommandNamed(operands[0]);
    if (command == nullptr) return UsageError(err, helpCommand.operandsProblem, &helpCommand);
    return ShowCommandHelp(*command, out, err);
}

}  // namespace

// No options: "kxlist help --help" asks for the help of a command "--help".
const Command helpCommand = {
    .name = "help",
    .usage = "kxlist help [COMMAND]\n",
    .help = "Shows the usage of kxlist or of one command.\n",
    .options = {},
    .fewestOperands = 0,
    .mostOperands = 1,
    .operandsProblem = "help takes one of the commands show, export, import, list",
    .run = RunHelp,
};

int ShowCommandHelp(const Command& command, std::ostream& out, std::ostream& err) {
    return Print(out, std::string("Usage: ") + command.usage + "\n" + command.help, err) ? 0 : 1;
}
