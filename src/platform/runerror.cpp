// The run-time error stop and the program's end: restore the terminal once, report, exit.
#include "platform/runerror.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/backend.h"
#include "platform/openfiles.h"

std::string CodeLocation(const std::source_location& where) {
    std::string_view file = where.file_name();
    std::size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return std::string(file) + ":" + std::to_string(where.line());
}

void RestoreScreenBackend() {
    if (backendRestored) return;
    backendRestored = true;
    if (screenBackend != nullptr && screenBackend->restore != nullptr) screenBackend->restore();
}

namespace {

[[noreturn]] void EndWith(int exitCode, const std::string& line) {
    // A half-written replacement must not be left behind; the old file stays.
    DiscardUnfinishedFiles();
    if (endThrows) throw ProgramEnd{exitCode, line};
    RestoreScreenBackend();
    if (!line.empty()) std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
    std::exit(exitCode);
}

}  // namespace

void RunError(int errorCode, std::source_location where) {
    EndWith(errorCode, "Runtime error " + std::to_string(errorCode) + " at " + CodeLocation(where) + ".");
}

void EndProgram(int exitCode) { EndWith(exitCode, ""); }
