// What the commands of kxlist read and write: list files, and output to a file or standard
// output. Each reports its failure on err and returns false.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "lists/listfile.h"

// The most kxlist reads of a list file: one of the most pairs with texts of 80 characters is
// under 3 MB (a damaged one may be longer).
inline constexpr std::size_t maxListFileBytes = 16u << 20;

// Writes text to the stream and tells whether it got there.
bool Print(std::ostream& out, const std::string& text, std::ostream& err);
// Writes bytes to standard output ("-") or replaces the file crash-safely; an existing file
// only with force.
bool WriteOutput(const std::string& path, const std::string& bytes, bool force, std::ostream& out,
                 std::ostream& err);
// Reads a list file ("-": standard input); a bare name that is not in the current directory
// from the trainer's program directory, saying so on err.
bool ReadList(const std::string& path, ListFileContents& list, std::ostream& err);
