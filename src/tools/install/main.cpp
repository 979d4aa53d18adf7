// kwendrix-install: installs the package (the current directory's, or the installed one) onto a
// chosen drive.
#include "platform/places.h"
#include "platform/terminal.h"
#include "tools/install/installer.h"

int main() {
    // Started anywhere: the package is the one beside this program, or the installed one.
    EnterPackageFolder(KW_INSTALLED_PACKAGE);
    StartTerminalScreen();
    RunInstaller();
}
