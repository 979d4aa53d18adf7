// What every program of the package answers at the edges of its command line: --help and
// --version before anything else, and a usage line for what it does not take.
#pragma once

#include <ostream>
#include <string_view>

// The package's version, as every program's --version gives it. ORDER: the status line and the
// closing boxes (shell/trainer.cpp), CPACK_PACKAGE_VERSION, kxlist's own --version.
inline constexpr std::string_view packageVersion = "10.0";

// A program's own texts for its answers.
struct ProgramUsage {
    std::string_view name;      // the command, "kwendrix"
    std::string_view usage;     // its synopsis lines after "Usage: ", each ending in a new line
    std::string_view help;      // what it does, the paragraph --help gives after the synopsis
};

// When argument is --help (or -h) or --version: writes the help or the version to out and
// returns the exit code (0, or 1 when out could not take it). Otherwise -1: not answered.
int AnswerHelpOrVersion(std::string_view argument, const ProgramUsage& program, std::ostream& out);
// Refuses an argument the program does not take: its name and the usage to err; exit code 2.
int RefuseArgument(std::string_view argument, const ProgramUsage& program, std::ostream& err);
// For a program that takes no arguments, given one: --help or --version answered to out, any
// other refused to err. Returns the exit code.
int AnswerUntakenArgument(std::string_view argument, const ProgramUsage& program, std::ostream& out,
                          std::ostream& err);
