// The run-time error stop and the program's end, for both back ends.
#pragma once

#include <source_location>
#include <string>

// Thrown instead of exiting while the scripted back end runs, so tests can look afterwards.
struct ProgramEnd {
    int exitCode;
    std::string line;   // "Runtime error N at LOC." for a run-time error stop, empty otherwise
};

// Restores the terminal, writes "Runtime error N at LOC." on a line of its own and exits with N.
[[noreturn]] void RunError(int errorCode, std::source_location where = std::source_location::current());
// Restores the terminal and exits with exitCode (what the screen shows stays readable).
[[noreturn]] void EndProgram(int exitCode);
// The "at LOC" text of a code location: the source file's base name and the line.
std::string CodeLocation(const std::source_location& where);
// Gives the terminal back (screenBackend->restore) once; later calls do nothing. Every way out
// (the two above, the terminal's signal handling) goes through here.
void RestoreScreenBackend();

// State
inline bool endThrows = false;   // the stop and the end throw ProgramEnd (scripted back end, kxlist's readers)
inline bool backendRestored = false;   // the back end's restore has run (it must run only once)
