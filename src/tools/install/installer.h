// The installer: copies the files of INSTFI.DAT into the KWENDRIX directory of a chosen drive.
#pragma once

#include <string_view>

// The whole installer run; always ends the program with exit code 0 (EndProgram).
[[noreturn]] void RunInstaller();
// 40 minus half the text's length blanks (halves rounded up), the text and a new line.
void CentredLine(std::string_view text);
// Clears the screen, writes both texts on lines of their own and ends with exit code 0.
[[noreturn]] void FatalError(std::string_view dutch, std::string_view english);
// Copies one file with the progress bar; a missing source or unwritable target is fatal.
void CopyFile(std::string_view source, std::string_view target);
