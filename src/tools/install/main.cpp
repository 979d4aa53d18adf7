// kwendrix-install: installs the package from the current directory onto a chosen drive.
#include "platform/terminal.h"
#include "tools/install/installer.h"

int main() {
    StartTerminalScreen();
    RunInstaller();
}
