// SRC2KXL: compiles a language driver source into the driver file the trainer loads.
#include <iostream>
#include <string>
#include <vector>

#include "platform/commandline.h"
#include "tools/src2kxl/compile.h"

namespace {

constexpr ProgramUsage src2kxlUsage = {
    "src2kxl",
    "src2kxl SOURCE DRIVER\n"
    "       src2kxl --help | --version\n",
    "Compiles the language driver source SOURCE (text lines: the language name, the 121\n"
    "messages, the 4 answer-key sets; lines starting with ';' are comments) into the driver\n"
    "file DRIVER (.KXL) that the Kwendrix trainer loads. See \"man src2kxl\".\n"
    "\n"
    "Exit status: 0 written, 1 wrong arguments or a file that could not be opened,\n"
    "N a run-time error while writing (the DOS error number).\n",
};

}  // namespace

int main(int argc, char** argv) {
    // The two-argument form is the tool's own; a single --help or --version is answered first.
    if (argc == 2) {
        const int answered = AnswerHelpOrVersion(argv[1], src2kxlUsage, std::cout);
        if (answered >= 0) return answered;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunSrc2kxl(args, std::cout);
}
