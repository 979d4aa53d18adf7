// The language-driver compiler: a driver source of text lines into a .KXL driver file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Data lines of a driver source: the language name, the 121 messages, the 4 key sets; any data
// lines after them are the texts of the extension block, 121 upwards.
inline constexpr int sourceDataLines = 1 + 121 + 4;

// Runs the compiler on its command-line arguments (without the program name), writing its
// lines to out. Returns the exit code: 0 for a written driver, 1 after a reported failure (the
// texts stay those of the DOS tool, so a build script can tell only by the code); a write
// failure is the run-time error stop.
int RunSrc2kxl(const std::vector<std::string>& args, std::ostream& out);
