// The installer: copies the files of INSTFI.DAT into the KWENDRIX directory of a chosen drive.
#pragma once

#include <string_view>

// The whole installer run; ends the program with exit code 0 when the package is installed,
// 1 after a reported failure (EndProgram).
[[noreturn]] void RunInstaller();
// 40 minus half the text's length blanks (halves rounded up), the text and a new line.
void CentredLine(std::string_view text);
