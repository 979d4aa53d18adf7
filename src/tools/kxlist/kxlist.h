// The kxlist command: word list files shown, exported to and imported from UTF-8 text.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs one command line (without the program name); returns the exit code:
// 0 done, 1 a file or data problem (reported on err), 2 a usage error.
int RunKxlist(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
