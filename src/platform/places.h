// Where the programs find their files on a Linux machine: the trainer's program directory and
// the installer's package folder, found from whatever directory the program is started in, and
// the rescue place for the pairs of a save the user gave up.
#pragma once

#include <string>
#include <string_view>

struct DosFile;

// State
inline std::string programDirectoriesLookedIn;   // set when no directory holds a language driver:
                                                 // the directories looked in, for the report

// Makes the program directory the current directory: the current directory when it holds a
// language driver, else $KWENDRIX_HOME when it is set, else ~/kwendrix, each only when it holds
// one. False when none does; the current directory stays and programDirectoriesLookedIn names
// the directories looked in.
bool EnterProgramDirectory();
// The same search without entering: "." for the current directory, else the path of
// $KWENDRIX_HOME or ~/kwendrix. Empty when none holds a driver, lookedIn then naming the
// directories looked in (UTF-8, as on disk).
std::string FindProgramDirectory(std::string& lookedIn);

// Makes the package folder the current directory: the current directory when it holds the file
// list INSTFI.DAT, else ../share/kwendrix beside the running program, else installedFolder
// (the folder of the installed package). False when none holds one; the current directory stays.
bool EnterPackageFolder(std::string_view installedFolder);

// A directory as the user types it in a shell: the home directory as ~, quoted where needed;
// in the trainer's bytes. Empty for a name that has no directory on disk.
std::string ShellPathOf(std::string_view dosName);

// ---- The rescue place ----

// A new file for the pairs of a save that could not be completed, in the first of these folders
// that takes one: $XDG_STATE_HOME/kwendrix/ (when that is an absolute path),
// ~/.local/state/kwendrix/ (each made when missing, for the user alone), the system's temporary
// folder ($TMPDIR when it is an absolute path, else /tmp). The name says when: rescue-YYYYMMDD-HHMMSS.kxl by the local
// clock, "kwendrix-" in front in the temporary folder, -2, -3 ... before ".kxl" while the name is
// taken. Made by HostCreateNew, so nothing planted under the name (a link in /tmp) is followed or
// replaced. dosOk with `path` the file's path on disk; else the error of the last folder tried.
int CreateRescueFile(DosFile& file, std::string& path);
