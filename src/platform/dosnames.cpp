// DOS names over POSIX: the disk form of a name, case folding, drives, where a name stands, the
// directory search and the tools' paths.
//
// Sections: names on disk, paths on disk, drives and directories, where a name stands,
// directory search, the tools' paths.
#include "platform/dosnames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platform/keys.h"
#include "platform/uppercase.h"

// ---- Names on disk ----

namespace {

// The on-disk (UTF-8) form of one name component of code page 437 bytes.
std::string DiskName(std::string_view dosName) {
    std::string out;
    for (char c : dosName) {
        auto byte = static_cast<std::uint8_t>(c);
        // Printable ASCII is itself; the table is for the rest.
        if (byte >= 0x20 && byte < 0x7F)
            out.push_back(c);
        else
            AppendUtf8(out, UnicodeFromCp437(byte, false));
    }
    return out;
}

// Upper case for comparing names: ASCII letters and the accented letters of code page 437
// that have a capital there.
std::uint8_t FoldName(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
    switch (c) {
    case 0x81: return 0x9A;   // u umlaut
    case 0x82: return 0x90;   // e acute
    case 0x84: return 0x8E;   // a umlaut
    case 0x86: return 0x8F;   // a ring
    case 0x87: return 0x80;   // c cedilla
    case 0x91: return 0x92;   // ae
    case 0x94: return 0x99;   // o umlaut
    case 0xA4: return 0xA5;   // n tilde
    default: return c;
    }
}

}  // namespace

std::string TrimTrailingBlanks(std::string_view typed) {
    const std::size_t end = typed.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : typed.substr(0, end + 1));
}

bool DosSameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldName(static_cast<std::uint8_t>(a[i])) != FoldName(static_cast<std::uint8_t>(b[i]))) return false;
    return true;
}

// ---- Paths on disk ----

namespace {

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".") return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Anything of that name, a dangling link too.
bool PathExists(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool IsDirectory(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) break;
        target.resize(static_cast<std::size_t>(length));
        if (target[0] != '/') {
            std::size_t slash = path.find_last_of('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = target;
    }
    return path;
}

std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return path;
    std::string absolute = JoinPath(cwd, path);
    std::free(cwd);
    return absolute;
}

std::string DosCurrentDirectory() {
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return "?";
    std::string disk = cwd;
    std::free(cwd);
    return TrainerTextOfPath(disk);
}

std::string TrainerTextOfPath(std::string_view disk) {
    std::string text;
    if (TrainerBytesFromUtf8(disk, text)) return text;
    text.clear();
    for (char c : disk) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) text.push_back(c);
        else if (byte >= 0xC0) text.push_back('?');   // one mark per character, not per byte
    }
    return text;
}

// ---- Drives and directories ----

namespace {

// The directory a drive letter stands for; empty for an unmapped drive.
std::string DriveDirectory(char letter) {
    char upper = static_cast<char>(FoldName(static_cast<std::uint8_t>(letter)));
    std::string variable = std::string("KWENDRIX_DRIVE_") + upper;
    if (const char* dir = std::getenv(variable.c_str()); dir != nullptr && *dir != '\0') return dir;
    if (upper == 'C') {
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    }
    return {};
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a DOS name into the directory it starts from (on disk) and its components.
// Returns dosOk or dosPathNotFound (an unmapped drive).
int SplitDosName(std::string_view name, std::string& base, std::vector<std::string>& parts) {
    base = ".";
    parts.clear();
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        base = DriveDirectory(name[0]);
        if (base.empty() || !IsDirectory(base)) return dosPathNotFound;
        name.remove_prefix(2);
    } else if (!name.empty() && IsSeparator(name[0])) {
        base = "/";
    }
    std::string part;
    for (char c : name) {
        if (IsSeparator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    return dosOk;
}

// The entry of `dir` whose name is `dosName` ignoring case, of names that differ only in case
// the first in byte order, whatever order the directory keeps. Empty when there is none.
std::string FindEntryIgnoringCase(const std::string& dir, std::string_view dosName) {
    DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
    if (stream == nullptr) return {};
    std::string found;
    std::string entryDosName;
    while (dirent* entry = readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (TrainerBytesFromUtf8(name, entryDosName) && DosSameName(entryDosName, dosName) &&
            (found.empty() || name < found)) {
            found = std::string(name);
        }
    }
    closedir(stream);
    return found;
}

// The same with the name as it is written preferred: it is found without reading the directory.
std::string FindEntry(const std::string& dir, std::string_view dosName) {
    std::string exact = DiskName(dosName);
    if (PathExists(JoinPath(dir, exact))) return exact;
    return FindEntryIgnoringCase(dir, dosName);
}

// The on-disk directory of the first `count` components, each matched ignoring case.
int ResolveDirectory(const std::string& base, const std::vector<std::string>& parts, std::size_t count,
                     std::string& dir) {
    dir = base;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& part = parts[i];
        std::string entry = (part == "." || part == "..") ? part : FindEntry(dir, part);
        if (entry.empty()) return dosPathNotFound;
        dir = JoinPath(dir, entry);
        if (!IsDirectory(dir)) return dosPathNotFound;
    }
    return dosOk;
}

// The on-disk directory a DOS name's last component stands in, and that component: empty for a
// name of a drive or the root alone, "." or ".." as written. dosOk or dosPathNotFound.
int ResolveDosName(std::string_view dosName, std::string& dir, std::string& last) {
    std::string base;
    std::vector<std::string> parts;
    last.clear();
    if (int error = SplitDosName(dosName, base, parts); error != dosOk) return error;
    if (parts.empty()) {
        dir = base;
        return dosOk;
    }
    last = parts.back();
    return ResolveDirectory(base, parts, parts.size() - 1, dir);
}

// A last component that names an entry to be matched (not the directory itself or its parent).
bool IsEntryName(const std::string& last) { return !last.empty() && last != "." && last != ".."; }

}  // namespace

// ---- Where a name stands ----

namespace {

// One look at a path: what stands there, and for nothing the DOS error of the look.
DosFileKind KindAt(const std::string& path, int& error) {
    error = dosOk;
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
        error = DosErrorOf(errno);
        return DosFileKind::none;
    }
    if (!S_ISREG(st.st_mode)) return DosFileKind::notAFile;
    if ((st.st_mode & S_IWUSR) != 0) return DosFileKind::writable;
    // Only the file's owner (or root) can take the attribute off again.
    return st.st_uid == geteuid() || geteuid() == 0 ? DosFileKind::readOnly : DosFileKind::othersReadOnly;
}

}  // namespace

std::string DiskPathOf(std::string_view dosName, int& error) {
    std::string dir, last;
    error = ResolveDosName(dosName, dir, last);
    if (error != dosOk) return {};
    if (!IsEntryName(last)) return last.empty() ? dir : JoinPath(dir, last);
    std::string entry = FindEntry(dir, last);
    return JoinPath(dir, entry.empty() ? DiskName(last) : entry);
}

DosFileKind LocateDosFile(std::string_view dosName, std::string& path, int& error) {
    std::string dir, last;
    path.clear();
    error = ResolveDosName(dosName, dir, last);
    if (error != dosOk) return DosFileKind::none;
    if (!IsEntryName(last)) {
        path = last.empty() ? dir : JoinPath(dir, last);
        return KindAt(path, error);
    }
    // The name as it is written is looked at first. Only when nothing at all stands under it
    // (not even a dangling link, which is that name's) is the directory read for it in another case.
    path = JoinPath(dir, DiskName(last));
    const DosFileKind kind = KindAt(path, error);
    if (kind != DosFileKind::none || PathExists(path)) return kind;
    const std::string entry = FindEntryIgnoringCase(dir, last);
    if (entry.empty()) return kind;
    path = JoinPath(dir, entry);
    return KindAt(path, error);
}

DosFileKind DosFileKindOf(std::string_view name) {
    std::string path;
    int error = dosOk;
    return LocateDosFile(name, path, error);
}

bool DosSameFile(std::string_view a, std::string_view b) {
    struct stat first{}, second{};
    int error = dosOk;
    if (stat(DiskPathOf(a, error).c_str(), &first) != 0 || error != dosOk) return false;
    if (stat(DiskPathOf(b, error).c_str(), &second) != 0 || error != dosOk) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// ---- Directory search ----

namespace {

// DOS-style pattern match ignoring case: '*' any run, '?' one character.
bool MatchFrom(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldName(static_cast<std::uint8_t>(pattern[p])) ==
                                             FoldName(static_cast<std::uint8_t>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// A pattern ending in ".*" also matches a name without a dot, so "*.*" matches every name.
bool MatchDosPattern(std::string_view pattern, std::string_view name) {
    if (MatchFrom(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return MatchFrom(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

// Whether a directory entry is a regular file. The kind the directory gives saves a look at each
// file of a big folder; a symbolic link, or an entry of a file system that gives no kind, is
// looked at. stat only looks: a FIFO or device is never opened here.
bool IsRegularEntry(const std::string& dir, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat st{};
    return stat(JoinPath(dir, entry.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name as the directory search finds it.
struct FoundFile {
    std::string upper;      // by the upper-case table: the search's order
    std::string dosName;    // the trainer's bytes
    std::string diskName;   // as on disk
};

// The ordinary files of a directory on disk whose names the trainer can use and that match the
// pattern, in name order: by the upper-case table, and names equal there by their bytes (both
// compared as unsigned bytes). Each name's upper-case form is made once, not at every comparison.
std::vector<FoundFile> FindFilesIn(const std::string& dir, std::string_view filePattern) {
    std::vector<FoundFile> found;
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return found;
    std::string dosName;
    while (dirent* entry = readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (!TrainerBytesFromUtf8(name, dosName)) continue;
        if (!MatchDosPattern(filePattern, dosName)) continue;
        if (!IsRegularEntry(dir, *entry)) continue;
        found.push_back({UpperText(dosName), dosName, std::string(name)});
    }
    closedir(stream);
    // (Iterators, not ranges: the browser build's standard library has no ranges algorithms.)
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        return std::tie(a.upper, a.dosName) < std::tie(b.upper, b.dosName);
    });
    return found;
}

}  // namespace

std::vector<std::string> DosFindFiles(std::string_view pattern) {
    std::size_t split = pattern.find_last_of("\\/");
    if (split == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') split = 1;
    std::string_view dirPart = split == std::string_view::npos ? std::string_view{} : pattern.substr(0, split + 1);
    std::string_view filePattern = split == std::string_view::npos ? pattern : pattern.substr(split + 1);

    std::string dir = ".";
    if (!dirPart.empty()) {
        std::string base;
        std::vector<std::string> parts;
        if (SplitDosName(dirPart, base, parts) != dosOk) return {};
        if (ResolveDirectory(base, parts, parts.size(), dir) != dosOk) return {};
    }
    std::vector<std::string> names;
    for (FoundFile& file : FindFilesIn(dir, filePattern)) names.push_back(std::move(file.dosName));
    return names;
}

std::vector<std::string> HostFindFiles(std::string_view directory, std::string_view pattern) {
    std::vector<std::string> names;
    if (directory.empty()) return names;
    for (FoundFile& file : FindFilesIn(std::string(directory), pattern)) names.push_back(std::move(file.diskName));
    return names;
}

// ---- The tools' paths ----

std::string HostPathOf(std::string_view path) {
    std::string whole(path);
    if (whole.empty() || whole == "-" || PathExists(whole)) return whole;
    std::size_t slash = whole.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : whole.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    std::string dosName;
    if (name.empty() || !TrainerBytesFromUtf8(name, dosName)) return whole;
    std::string entry = FindEntry(dir, dosName);
    if (entry.empty()) return whole;
    return slash == std::string::npos ? entry : whole.substr(0, slash + 1) + entry;
}

bool HostFileExists(std::string_view path) { return PathExists(HostPathOf(path)); }
