// The trainer program: its program directory, the terminal screen, then the trainer; it takes
// no arguments beyond --help and --version.
#include <iostream>

#include "platform/commandline.h"
#include "platform/places.h"
#include "platform/terminal.h"
#include "shell/trainer.h"

namespace {

constexpr ProgramUsage trainerUsage = {
    "kwendrix",
    "kwendrix\n"
    "       kwendrix --help | --version\n",
    "The Kwendrix vocabulary trainer, full screen in the terminal: word lists of foreign words\n"
    "and their translations, and four ways to practise them. It takes no arguments and works\n"
    "in its program directory: the current directory when it holds a language driver (.KXL),\n"
    "else $KWENDRIX_HOME, else ~/kwendrix (made by kwendrix-install). A first start runs the\n"
    "setup. See \"man kwendrix\".\n"
    "\n"
    "Exit status: 0 left through the menu, 1 no program directory or one it cannot write,\n"
    "N a run-time error (the DOS error number: 2 file not found, 5 access denied, ...).\n",
};

}  // namespace

int main(int argc, char** argv) {
    // Answered before the terminal is touched, so a script or a man page reader can ask.
    if (argc > 1) return AnswerUntakenArgument(argv[1], trainerUsage, std::cout, std::cerr);
    // Started anywhere: the program directory is the first place that holds a language driver.
    EnterProgramDirectory();
    StartTerminalScreen();
    RunTrainer();
    return 0;
}
