// The trainer program: its program directory, the terminal screen, then the trainer; it takes
// no arguments.
#include "platform/places.h"
#include "platform/terminal.h"
#include "shell/trainer.h"

int main() {
    // Started anywhere: the program directory is the first place that holds a language driver.
    EnterProgramDirectory();
    StartTerminalScreen();
    RunTrainer();
    return 0;
}
