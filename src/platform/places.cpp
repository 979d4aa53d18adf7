// Where the programs find their files: the trainer's program directory, the installer's package,
// the rescue place.
#include "platform/places.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/dosnames.h"

namespace {

std::string CurrentDirectory() {
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return {};
    std::string path = cwd;
    std::free(cwd);
    return path;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Goes into the directory when it holds a file of the pattern; otherwise stays where it was.
bool EnterIfItHolds(const std::string& directory, std::string_view pattern) {
    const std::string before = CurrentDirectory();
    if (directory.empty() || chdir(directory.c_str()) != 0) return false;
    if (!DosFindFiles(pattern).empty()) return true;
    if (!before.empty() && chdir(before.c_str()) != 0) return false;
    return false;
}

// The directory of the running program, empty when the system does not say.
std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<std::size_t>(n));
    std::size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

std::string FindProgramDirectory(std::string& lookedIn) {
    lookedIn.clear();
    if (!DosFindFiles("*.KXL").empty()) return ".";
    lookedIn = CurrentDirectory();
    // The user's own KWENDRIX_HOME is the only other place when it is set: one that holds no
    // driver is reported, not passed over for ~/kwendrix.
    std::string directory = Variable("KWENDRIX_HOME");
    if (directory.empty()) {
        std::string home = Variable("HOME");
        if (!home.empty()) directory = home + "/kwendrix";
    }
    if (directory.empty()) return {};
    if (!HostFindFiles(directory, "*.KXL").empty()) {
        lookedIn.clear();
        return directory;
    }
    lookedIn += ", " + directory;
    return {};
}

bool EnterProgramDirectory() {
    programDirectoriesLookedIn.clear();
    std::string lookedIn;
    const std::string directory = FindProgramDirectory(lookedIn);
    if (directory == "." || (!directory.empty() && chdir(directory.c_str()) == 0)) return true;
    if (!directory.empty()) lookedIn = CurrentDirectory() + ", " + directory;
    programDirectoriesLookedIn = TrainerTextOfPath(lookedIn);
    return false;
}

bool EnterPackageFolder(std::string_view installedFolder) {
    if (!DosFindFiles("INSTFI.DAT").empty()) return true;
    std::string beside = ProgramFolder();
    if (!beside.empty() && EnterIfItHolds(beside + "/../share/kwendrix", "INSTFI.DAT")) return true;
    return EnterIfItHolds(std::string(installedFolder), "INSTFI.DAT");
}

std::string ShellPathOf(std::string_view dosName) {
    int error = dosOk;
    std::string path = DiskPathOf(dosName, error);
    if (error != dosOk || path.empty()) return {};
    if (path[0] != '/') {
        std::string cwd = CurrentDirectory();
        path = (path == "." ? cwd : cwd + "/" + path);
    }
    std::string home = Variable("HOME");
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    std::string rest = path;
    std::string start;
    if (!home.empty() && home != "/" && (path == home || path.rfind(home + "/", 0) == 0)) {
        start = "~";
        rest = path.substr(home.size());
    }
    // What a shell takes as it is; anything else goes in single quotes (a quote as '\'').
    bool plain = true;
    for (char c : rest) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '.' || c == '_' || c == '-' || c == '+' || c == ',' || c == '@';
        plain = plain && safe;
    }
    if (!plain) {
        std::string quoted = "'";
        for (char c : rest) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        rest = quoted + "'";
        // ~ is only the home directory outside the quotes.
        if (!start.empty() && rest.size() > 2 && rest[1] == '/') rest = "/'" + rest.substr(2);
    }
    return TrainerTextOfPath(start + rest);
}

namespace {

// A folder and the folders above it made where missing, for the user alone (as the XDG base
// directories are made); true when it stands as a directory then.
bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return IsDirectory(folder);
}

// An absolute path from the environment, without a slash at its end; empty for a relative one.
std::string AbsoluteVariable(const char* name) {
    std::string value = Variable(name);
    if (value.empty() || value[0] != '/') return {};
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value == "/" ? std::string() : value;
}

// The part of a rescue file's name that says when: YYYYMMDD-HHMMSS.
std::string RescueTime() {
    const std::time_t seconds = static_cast<std::time_t>(LocalSecondsNow());
    std::tm when{};
    gmtime_r(&seconds, &when);   // the local offset is in the seconds already
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    return text;
}

// The first free name of `start` in the folder, taken at once; false when the folder takes none.
bool CreateInFolder(DosFile& file, const std::string& folder, const std::string& start, std::string& path,
                    int& error) {
    constexpr int namesTried = 100;
    for (int n = 1; n <= namesTried; ++n) {
        path = folder + "/" + start + (n == 1 ? "" : "-" + std::to_string(n)) + ".kxl";
        error = HostCreateNew(file, path);
        if (error == dosOk) return true;
        struct stat st{};
        if (lstat(path.c_str(), &st) != 0) return false;   // not a taken name: the folder refuses
    }
    return false;
}

}  // namespace

int CreateRescueFile(DosFile& file, std::string& path) {
    const std::string when = RescueTime();
    int error = dosPathNotFound;
    std::string folder = AbsoluteVariable("XDG_STATE_HOME");
    if (!folder.empty() && MakeFolders(folder + "/kwendrix") &&
        CreateInFolder(file, folder + "/kwendrix", "rescue-" + when, path, error))
        return dosOk;
    folder = AbsoluteVariable("HOME");
    if (!folder.empty() && MakeFolders(folder + "/.local/state/kwendrix") &&
        CreateInFolder(file, folder + "/.local/state/kwendrix", "rescue-" + when, path, error))
        return dosOk;
    folder = AbsoluteVariable("TMPDIR");
    if (folder.empty()) folder = "/tmp";
    if (CreateInFolder(file, folder, "kwendrix-rescue-" + when, path, error)) return dosOk;
    path.clear();
    return error;
}
