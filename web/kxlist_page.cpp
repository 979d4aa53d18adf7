// kxlist for the page: one command line run, its output and its messages written to files the
// page reads back byte for byte (the page makes a fresh instance for every run).
#include <emscripten.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kxlist/kxlist.h"

// The arguments one per line; returns the exit code of kxlist.
extern "C" EMSCRIPTEN_KEEPALIVE int RunKxlistCommand(const char* argumentLines, const char* outPath,
                                                     const char* errPath) {
    std::vector<std::string> arguments;
    std::istringstream lines(argumentLines);
    for (std::string line; std::getline(lines, line);) arguments.push_back(line);
    std::ofstream out(outPath, std::ios::binary);
    std::ofstream err(errPath, std::ios::binary);
    int code = RunKxlist(arguments, out, err);
    out.flush();
    err.flush();
    return code;
}

int main() { return 0; }
