// kxlist: word list files shown, exported to and imported from UTF-8 text.
#include <iostream>
#include <string>
#include <vector>

#include "tools/kxlist/kxlist.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunKxlist(arguments, std::cout, std::cerr);
}
