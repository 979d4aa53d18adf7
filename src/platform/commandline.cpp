// The programs' answers to --help and --version, and their refusal of other arguments.
#include "platform/commandline.h"

int AnswerHelpOrVersion(std::string_view argument, const ProgramUsage& program, std::ostream& out) {
    if (argument == "--help" || argument == "-h") {
        out << "Usage: " << program.usage << "\n" << program.help;
    } else if (argument == "--version") {
        out << program.name << " (Kwendrix) " << packageVersion << "\n";
    } else {
        return -1;
    }
    // An answer that did not arrive (a closed or full standard output) is no success.
    out.flush();
    return out ? 0 : 1;
}

int RefuseArgument(std::string_view argument, const ProgramUsage& program, std::ostream& err) {
    err << program.name << ": unknown argument \"" << argument << "\"\n"
        << "Usage: " << program.usage;
    return 2;
}

int AnswerUntakenArgument(std::string_view argument, const ProgramUsage& program, std::ostream& out,
                          std::ostream& err) {
    const int answered = AnswerHelpOrVersion(argument, program, out);
    return answered >= 0 ? answered : RefuseArgument(argument, program, err);
}
