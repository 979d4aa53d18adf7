// kwendrix-install: installs the package (the current directory's, or the installed one) onto a
// chosen drive; it takes no arguments beyond --help and --version.
#include <iostream>

#include "platform/commandline.h"
#include "platform/places.h"
#include "platform/terminal.h"
#include "tools/install/installer.h"

namespace {

constexpr ProgramUsage installerUsage = {
    "kwendrix-install",
    "kwendrix-install\n"
    "       kwendrix-install --help | --version\n",
    "Makes a program directory for the Kwendrix trainer: asks for a drive and copies the\n"
    "package into the directory KWENDRIX on it. Drive C: is your home folder, so answering c\n"
    "installs into ~/kwendrix, where kwendrix finds it; KWENDRIX_DRIVE_X=/some/folder makes\n"
    "another letter X: a folder. The package is the one of the current directory when that\n"
    "holds INSTFI.DAT, else the one installed beside the program. See \"man kwendrix-install\".\n"
    "\n"
    "Exit status: 0 installed, 1 a file that could not be read or written (the screen says\n"
    "which), N a run-time error (the DOS error number).\n",
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return AnswerUntakenArgument(argv[1], installerUsage, std::cout, std::cerr);
    // Started anywhere: the package is the one beside this program, or the installed one.
    EnterPackageFolder(KW_INSTALLED_PACKAGE);
    StartTerminalScreen();
    RunInstaller();
}
