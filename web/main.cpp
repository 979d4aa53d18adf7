// The trainer in a web page: the page's screen, then the trainer; it takes no arguments.
#include "platform/web.h"
#include "shell/trainer.h"

int main() {
    StartWebScreen();
    RunTrainer();
    return 0;
}
