// SRC2KXL: compiles a language driver source into the driver file the trainer loads.
#include <iostream>
#include <string>
#include <vector>

#include "tools/src2kxl/compile.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunSrc2kxl(args, std::cout);
}
