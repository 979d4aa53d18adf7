// The trainer program: the terminal screen, then the trainer; it takes no arguments.
#include "platform/terminal.h"
#include "shell/trainer.h"

int main() {
    StartTerminalScreen();
    RunTrainer();
    return 0;
}
