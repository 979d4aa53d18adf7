// DOS file services over POSIX: name mapping, error numbers, crash-safe replacement, search.
//
// Sections: names (code page 437 <-> UTF-8, case folding, drives), errors, open/create/close,
// reading and writing, text lines, directory search, the stopping variants. The printer ports
// are printerport.cpp's.
#include "platform/dosfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/counted.h"
#include "platform/faults.h"
#include "platform/keys.h"
#include "platform/printerport.h"
#include "platform/runerror.h"
#include "platform/uppercase.h"

namespace {

// ---- Names ----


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

bool SameDosName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldName(static_cast<std::uint8_t>(a[i])) != FoldName(static_cast<std::uint8_t>(b[i]))) return false;
    return true;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".") return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool PathExists(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` whose name is `dosName` ignoring case; an exact match is preferred, and of
// names that differ only in case the first in byte order, whatever order the directory keeps.
// Empty when there is none.
std::string FindEntry(const std::string& dir, std::string_view dosName) {
    std::string exact = DiskName(dosName);
    if (PathExists(JoinPath(dir, exact))) return exact;
    DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
    if (stream == nullptr) return {};
    std::string found;
    std::string entryDosName;
    while (dirent* entry = readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (TrainerBytesFromUtf8(name, entryDosName) && SameDosName(entryDosName, dosName) &&
            (found.empty() || name < found)) {
            found = std::string(name);
        }
    }
    closedir(stream);
    return found;
}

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

// The on-disk directory of all but the last component, each matched ignoring case.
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

// The file a path names once symbolic links are followed: a link's target (taken relative to
// the link's own directory), and so on down a chain, so that a replacement lands on the file
// the link stands for. A dangling link gives the name it points to; a loop ends after 40 links.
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

// ---- Errors ----

int DosErrorOf(int error) {
    switch (error) {
    case ENOENT: return dosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dosPathNotFound;   // no file can have this name
    case EROFS: return dosWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return dosWriteFault;
    case EMFILE:
    case ENFILE: return dosTooManyOpenFiles;
    default: return dosAccessDenied;
    }
}

// ---- Tracking of open handles ----

void Track(int handle, const std::string& hiddenPath) { openDosHandles.push_back(OpenDosHandle{handle, hiddenPath}); }

void Untrack(int handle) {
    std::erase_if(openDosHandles, [handle](const OpenDosHandle& open) { return open.handle == handle; });
}

void ResetFile(DosFile& file) { file = DosFile{}; }

// ---- The crash tests' kill ----

bool logWrites = false;   // between DosBeginLogWrites and DosEndLogWrites

// Whether the fault switches reach the write under way.
bool FaultsReach() { return !logWrites || faults.logWritesFaulted; }

// Whether this step of writing a file is the one faults.killAtStep names.
bool KillStepReached() {
    if (faults.killAtStep <= 0 || !FaultsReach()) return false;
    return --faults.killAtStep == 0;
}

// Counts one step and dies at the named one, as a power cut or a kill would end the program.
void KillAtStep() {
    if (KillStepReached()) kill(getpid(), SIGKILL);
}

// One call on a created file, noted for the tests of the order of a replacement.
void NoteFileCall(const char* call) {
    if (faults.recordFileCalls && FaultsReach()) faults.fileCalls.emplace_back(call);
}

// The calls that make a replacement durable, each noted as it is made.
int SyncNoted(int handle, const char* call) {
    NoteFileCall(call);
    return fsync(handle);
}

int CloseNoted(int handle) {
    NoteFileCall("close");
    return close(handle);
}

int RenameNoted(const std::string& from, const std::string& to) {
    NoteFileCall("rename");
    return rename(from.c_str(), to.c_str());
}

// ---- Reading ----

// Refills the look-ahead buffer when it is used up; false at the end of the file.
bool FillBuffer(DosFile& file) {
    if (file.bufferPos < file.buffer.size()) return true;
    file.buffer.clear();
    file.bufferPos = 0;
    if (file.handle < 0) return false;
    char chunk[4096];
    for (;;) {
        ssize_t n = read(file.handle, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        file.buffer.assign(chunk, static_cast<std::size_t>(n));
        return true;
    }
}

// ---- Directory search ----

// DOS-style pattern match ignoring case: '*' any run, '?' one character. A pattern ending in
// ".*" also matches a name without a dot, so "*.*" matches every name.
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

// Name order: by the upper-case table, and names equal there by their bytes.
// (Iterator pairs, not ranges: the browser build's standard library has no ranges algorithms.)
bool ComesBefore(const std::string& a, const std::string& b) {
    auto byUpper = [](char x, char y) {
        return UpperChar(static_cast<std::uint8_t>(x)) < UpperChar(static_cast<std::uint8_t>(y));
    };
    auto byByte = [](char x, char y) { return static_cast<std::uint8_t>(x) < static_cast<std::uint8_t>(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byUpper)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byUpper)) return false;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byByte);
}

bool MatchDosPattern(std::string_view pattern, std::string_view name) {
    if (MatchFrom(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return MatchFrom(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

}  // namespace

// ---- Names ----

std::string DiskPathOf(std::string_view dosName, int& error) {
    std::string base;
    std::vector<std::string> parts;
    error = SplitDosName(dosName, base, parts);
    if (error != dosOk) return {};
    if (parts.empty()) return base;
    std::string dir;
    error = ResolveDirectory(base, parts, parts.size() - 1, dir);
    if (error != dosOk) return {};
    const std::string& last = parts.back();
    if (last == "." || last == "..") return JoinPath(dir, last);
    std::string entry = FindEntry(dir, last);
    return JoinPath(dir, entry.empty() ? DiskName(last) : entry);
}

// ---- Open, create, close ----

DosFileKind DosFileKindOf(std::string_view name) {
    int error = dosOk;
    std::string path = DiskPathOf(name, error);
    if (error != dosOk) return DosFileKind::none;
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return DosFileKind::none;
    if (!S_ISREG(st.st_mode)) return DosFileKind::notAFile;
    if ((st.st_mode & S_IWUSR) != 0) return DosFileKind::writable;
    // Only the file's owner (or root) can take the attribute off again.
    return st.st_uid == geteuid() || geteuid() == 0 ? DosFileKind::readOnly : DosFileKind::othersReadOnly;
}

int DosOpen(DosFile& file, std::string_view name, DosAccess access) {
    ResetFile(file);
    int error = dosOk;
    std::string path = DiskPathOf(name, error);
    if (error != dosOk) return error;
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return DosErrorOf(errno);
    // Directories, FIFOs and devices are not files to open here (a FIFO would block).
    if (!S_ISREG(st.st_mode)) return dosAccessDenied;
    // The read-only attribute, tested explicitly: root's open() would ignore it.
    if (access == DosAccess::readWrite && (st.st_mode & S_IWUSR) == 0) return dosAccessDenied;
    int handle = open(path.c_str(), (access == DosAccess::readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    // A file without the read-only attribute that this user still may not write (another
    // user's, as in an installed package folder, or one on a read-only mount) is opened for
    // reading: files of bytes are only ever read through an open, never written in place.
    if (handle < 0 && access == DosAccess::readWrite && (errno == EACCES || errno == EROFS))
        handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return DosErrorOf(errno);
    file.handle = handle;
    file.diskPath = path;
    Track(handle, {});
    return dosOk;
}

namespace {

// Creates the hidden file that DosClose renames over `target` (a path on disk).
int CreateOnDisk(DosFile& file, std::string target) {
    if (faults.createWriteProtected > 0 && FaultsReach()) {
        --faults.createWriteProtected;
        return dosWriteProtected;
    }
    // Through a symbolic link the linked file is replaced, in its own directory; the link stays.
    target = FollowLinks(target);
    struct stat st{};
    // A chain of links that never ends names no file: it is not replaced by one.
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return dosPathNotFound;
    const bool replacing = stat(target.c_str(), &st) == 0;
    if (replacing) {
        if (!S_ISREG(st.st_mode)) return dosAccessDenied;
        if ((st.st_mode & S_IWUSR) == 0) return dosAccessDenied;
    }
    std::size_t slash = target.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The hidden name must fit where the name itself just fits: a long name lends it only its
    // first bytes (one save runs at a time, so two names that start alike never meet).
    constexpr std::size_t hiddenAddedBytes = 1 + 6;   // "." in front, ".kwtmp" behind
    if (base.size() + hiddenAddedBytes > NAME_MAX) base.resize(NAME_MAX - hiddenAddedBytes);
    std::string hidden = AbsolutePath(dir + "." + base + ".kwtmp");
    unlink(hidden.c_str());   // a stale one from an earlier crash
    int handle = open(hidden.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0) return DosErrorOf(errno);
    NoteFileCall("create");
    if (replacing) {
        // The replacement keeps the old file's owner and group where this process may set them
        // (a failure leaves its own), then its permission bits whatever the umask; in this
        // order, since a change of owner clears the set-user and set-group bits.
        int kept = fchown(handle, st.st_uid, st.st_gid);
        if (kept != 0) kept = fchown(handle, static_cast<uid_t>(-1), st.st_gid);
        kept = fchmod(handle, st.st_mode & 07777);
        static_cast<void>(kept);
    }
    KillAtStep();
    file.handle = handle;
    file.created = true;
    file.diskPath = hidden;
    file.targetPath = AbsolutePath(target);
    Track(handle, hidden);
    return dosOk;
}

}  // namespace

int DosCreate(DosFile& file, std::string_view name) {
    ResetFile(file);
    int error = dosOk;
    std::string target = DiskPathOf(name, error);
    if (error != dosOk) return error;
    return CreateOnDisk(file, target);
}

// ---- Files named on a command line ----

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

bool ReadHostFile(std::string_view path, std::string& bytes, std::string& error, std::size_t maxBytes) {
    bytes.clear();
    error.clear();
    int handle = STDIN_FILENO;
    if (path != "-") {
        std::string onDisk = HostPathOf(path);
        struct stat st{};
        if (stat(onDisk.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            error = std::strerror(EISDIR);
            return false;
        }
        handle = open(onDisk.c_str(), O_RDONLY | O_CLOEXEC);
        if (handle < 0) {
            error = std::strerror(errno);
            return false;
        }
    }
    char piece[64 * 1024];
    for (;;) {
        ssize_t n = read(handle, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        bytes.append(piece, static_cast<std::size_t>(n));
        // A device that never ends (/dev/zero) or a file far beyond what is wanted.
        if (bytes.size() > maxBytes) {
            error = std::strerror(EFBIG);
            break;
        }
    }
    if (handle != STDIN_FILENO) close(handle);
    if (!error.empty()) bytes.clear();
    return error.empty();
}

bool HostFileExists(std::string_view path) {
    return PathExists(HostPathOf(path));
}

int HostCreate(DosFile& file, std::string_view path) {
    ResetFile(file);
    std::string target = HostPathOf(path);
    std::size_t slash = target.find_last_of('/');
    if (slash != std::string::npos && !IsDirectory(slash == 0 ? "/" : target.substr(0, slash)))
        return dosPathNotFound;
    return CreateOnDisk(file, target);
}

int DosClose(DosFile& file) {
    if (file.handle < 0) return dosFileNotOpen;
    int result = dosOk;
    if (file.created) {
        KillAtStep();
        if (SyncNoted(file.handle, "sync") != 0) result = DosErrorOf(errno);
        if (CloseNoted(file.handle) != 0 && result == dosOk) result = DosErrorOf(errno);
        KillAtStep();
        if (result == dosOk && RenameNoted(file.diskPath, file.targetPath) != 0) result = DosErrorOf(errno);
        KillAtStep();
        if (result != dosOk) {
            unlink(file.diskPath.c_str());   // the old file stays as it was
        } else {
            // The rename itself is made durable too; a failure here loses nothing.
            std::size_t slash = file.targetPath.find_last_of('/');
            std::string dir = slash == std::string::npos ? "." : file.targetPath.substr(0, slash + 1);
            int dirHandle = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirHandle >= 0) {
                SyncNoted(dirHandle, "sync directory");
                close(dirHandle);
            }
        }
    } else if (file.device) {
        result = ClosePrinterPort(file);
    } else if (close(file.handle) != 0) {
        result = DosErrorOf(errno);
    }
    if (file.device && file.written) ++printoutsDone;
    else if (file.created || file.written) ++filesChanged;
    Untrack(file.handle);
    ResetFile(file);
    return result;
}

void DosDiscard(DosFile& file) {
    if (file.handle < 0) return;
    close(file.handle);
    if (file.created) unlink(file.diskPath.c_str());
    Untrack(file.handle);
    ResetFile(file);
}

void DiscardUnfinishedFiles() {
    ReleasePrinterPorts();
    for (const OpenDosHandle& open : openDosHandles) {
        if (open.hiddenPath.empty()) continue;
        close(open.handle);
        unlink(open.hiddenPath.c_str());
    }
    std::erase_if(openDosHandles, [](const OpenDosHandle& open) { return !open.hiddenPath.empty(); });
}

void CloseAllFiles() {
    DiscardUnfinishedFiles();
    ResetPrinterPorts();
    for (const OpenDosHandle& open : openDosHandles) close(open.handle);
    openDosHandles.clear();
}

// ---- Reading and writing ----

int DosRead(DosFile& file, void* data, std::size_t count, std::size_t& got) {
    got = 0;
    if (file.handle < 0) return dosFileNotOpen;
    auto* out = static_cast<char*>(data);
    // Bytes the text reader looked ahead at come first.
    while (got < count && file.bufferPos < file.buffer.size()) out[got++] = file.buffer[file.bufferPos++];
    while (got < count) {
        ssize_t n = read(file.handle, out + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosErrorOf(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return dosOk;
}

int DosWrite(DosFile& file, const void* data, std::size_t count) {
    if (file.handle < 0) return dosFileNotOpen;
    std::size_t allowed = count;
    if (faults.writeBytesLeft >= 0 && FaultsReach()) {
        allowed = std::min<std::size_t>(count, static_cast<std::size_t>(faults.writeBytesLeft));
        faults.writeBytesLeft -= static_cast<long>(allowed);
    }
    const auto* in = static_cast<const char*>(data);
    if (allowed > 0) file.written = true;
    if (file.created) NoteFileCall("write");
    if (KillStepReached()) {
        // Half the bytes reach the file before the end, as with a crash in the middle.
        ssize_t partial = write(file.handle, in, allowed / 2);
        static_cast<void>(partial);
        kill(getpid(), SIGKILL);
    }
    std::size_t done = 0;
    int result = dosOk;
    while (done < allowed) {
        ssize_t n = write(file.handle, in + done, allowed - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && file.device) {
            // A printer port takes its bytes as fast as it prints them; one that takes none
            // for a long while is not ready, as a printer switched off or out of paper.
            if (WaitForPrinterRoom(file.handle)) continue;
            result = dosWriteFault;
            break;
        }
        if (n <= 0) {
            // EPIPE too: a printer pipe whose reader went away is a failed write.
            result = n < 0 ? DosErrorOf(errno) : dosWriteFault;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (file.device && done > 0) file.lineOpen = in[done - 1] != '\n';
    if (result != dosOk) return result;
    if (allowed == count) return dosOk;
    // Room made on the disk after this many failed writes.
    if (FaultsReach() && faults.writeFailuresLeft > 0 && --faults.writeFailuresLeft == 0) faults.writeBytesLeft = -1;
    return dosWriteFault;
}

bool DosEof(DosFile& file) {
    if (file.bufferPos < file.buffer.size()) return false;
    if (file.handle < 0) return true;
    // A file's position against its size, so that asking does not read ahead of later writes.
    struct stat st{};
    off_t position = lseek(file.handle, 0, SEEK_CUR);
    if (position >= 0 && fstat(file.handle, &st) == 0 && S_ISREG(st.st_mode)) return position >= st.st_size;
    return !FillBuffer(file);
}

int DosFileSize(DosFile& file, std::uint32_t& size) {
    size = 0;
    if (file.handle < 0) return dosFileNotOpen;
    struct stat st{};
    if (fstat(file.handle, &st) != 0) return DosErrorOf(errno);
    size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size);
    return dosOk;
}

int DosOpenToAppend(DosFile& file, std::string_view name, std::uint32_t keepBytes) {
    ResetFile(file);
    int error = dosOk;
    std::string path = DiskPathOf(name, error);
    if (error != dosOk) return error;
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return DosErrorOf(errno);
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return dosAccessDenied;
    int handle = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (handle < 0) return DosErrorOf(errno);
    if (st.st_size > static_cast<off_t>(keepBytes) && ftruncate(handle, keepBytes) != 0) {
        error = DosErrorOf(errno);
        close(handle);
        return error;
    }
    file.handle = handle;
    file.diskPath = path;
    Track(handle, {});
    return dosOk;
}

void DosBeginLogWrites() { logWrites = true; }
void DosEndLogWrites() { logWrites = false; }

int DosSync(DosFile& file) {
    if (file.handle < 0) return dosFileNotOpen;
    return fsync(file.handle) == 0 ? dosOk : DosErrorOf(errno);
}

int DosRename(std::string_view from, std::string_view to) {
    int error = dosOk;
    const std::string fromPath = DiskPathOf(from, error);
    if (error != dosOk) return error;
    const std::string toPath = DiskPathOf(to, error);
    if (error != dosOk) return error;
    struct stat st{};
    if (lstat(fromPath.c_str(), &st) != 0) return DosErrorOf(errno);
    if (lstat(toPath.c_str(), &st) == 0) return dosAccessDenied;
    if (rename(fromPath.c_str(), toPath.c_str()) != 0) return DosErrorOf(errno);
    ++filesChanged;
    return dosOk;
}

int DosDelete(std::string_view name) {
    int error = dosOk;
    std::string path = DiskPathOf(name, error);
    if (error != dosOk) return error;
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) return DosErrorOf(errno);
    if (S_ISDIR(st.st_mode)) return dosAccessDenied;
    if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return dosAccessDenied;
    if (unlink(path.c_str()) != 0) return DosErrorOf(errno);
    ++filesChanged;
    return dosOk;
}

int DosMakeDir(std::string_view name) {
    int error = dosOk;
    std::string path = DiskPathOf(name, error);
    if (error != dosOk) return error;
    if (IsDirectory(path)) return dosOk;
    if (mkdir(path.c_str(), 0777) == 0) {
        ++filesChanged;
        return dosOk;
    }
    if (errno == EEXIST) return IsDirectory(path) ? dosOk : dosAccessDenied;
    return DosErrorOf(errno);
}

// ---- Text lines ----

namespace {

// A text without a single CR before its end (a Ctrl-Z or the end of the file) was written with
// LF line ends; one CR anywhere keeps the DOS rule for the whole file. Read without moving the
// file's position.
TextLineEnd LineEndOfText(int handle) {
    char chunk[4096];
    for (off_t at = 0;;) {
        ssize_t n = pread(handle, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return TextLineEnd::cr;
        if (n == 0) return TextLineEnd::lf;
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\r') return TextLineEnd::cr;
            if (chunk[i] == '\x1A') return TextLineEnd::lf;
        }
        at += n;
    }
}

}  // namespace

std::string ReadTextLine(DosFile& file) {
    std::string line;
    if (file.textEnded) return line;
    if (file.lineEnd == TextLineEnd::notKnown) file.lineEnd = LineEndOfText(file.handle);
    while (FillBuffer(file)) {
        char c = file.buffer[file.bufferPos];
        if (c == '\x1A') {
            // Ctrl-Z ends the text; it stays unread so the end stays the end.
            file.textEnded = true;
            break;
        }
        ++file.bufferPos;
        if (file.lineEnd == TextLineEnd::lf) {
            if (c == '\n') break;
        } else if (c == '\r') {
            if (FillBuffer(file) && file.buffer[file.bufferPos] == '\n') ++file.bufferPos;
            break;
        }
        if (line.size() < maxText) line.push_back(c);
    }
    return line;
}

bool DosTextEnd(DosFile& file) {
    if (file.textEnded) return true;
    if (!FillBuffer(file)) return true;
    if (file.buffer[file.bufferPos] == '\x1A') file.textEnded = true;
    return file.textEnded;
}

// ---- Directory search ----

std::vector<std::string> DosFindFiles(std::string_view pattern) {
    std::vector<std::string> found;
    std::size_t split = pattern.find_last_of("\\/");
    if (split == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') split = 1;
    std::string_view dirPart = split == std::string_view::npos ? std::string_view{} : pattern.substr(0, split + 1);
    std::string_view filePattern = split == std::string_view::npos ? pattern : pattern.substr(split + 1);

    std::string dir = ".";
    if (!dirPart.empty()) {
        std::string base;
        std::vector<std::string> parts;
        if (SplitDosName(dirPart, base, parts) != dosOk) return found;
        if (ResolveDirectory(base, parts, parts.size(), dir) != dosOk) return found;
    }
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return found;
    std::string dosName;
    while (dirent* entry = readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (!TrainerBytesFromUtf8(name, dosName)) continue;
        if (!MatchDosPattern(filePattern, dosName)) continue;
        // stat only looks: a FIFO or device is never opened here.
        struct stat st{};
        if (stat(JoinPath(dir, std::string(name)).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back(dosName);
    }
    closedir(stream);
    std::sort(found.begin(), found.end(), ComesBefore);
    return found;
}

// ---- The stopping variants ----

void OpenOrStop(DosFile& file, std::string_view name, DosAccess access, Where where) {
    if (int error = DosOpen(file, name, access); error != dosOk) RunError(error, where);
}

void CreateOrStop(DosFile& file, std::string_view name, Where where) {
    if (int error = DosCreate(file, name); error != dosOk) RunError(error, where);
}

int DosReadExactly(DosFile& file, void* data, std::size_t count) {
    std::size_t got = 0;
    if (int error = DosRead(file, data, count, got); error != dosOk) return error;
    return got < count ? dosReadPastEnd : dosOk;
}

int DosReadCounted(DosFile& file, std::size_t maxLength, std::string& text) {
    std::uint8_t length = 0;
    if (int error = DosReadExactly(file, &length, 1); error != dosOk) return error;
    text.assign(length, '\0');
    if (int error = DosReadExactly(file, text.data(), length); error != dosOk) return error;
    if (text.size() > maxLength) text.resize(maxLength);
    return dosOk;
}

void ReadOrStop(DosFile& file, void* data, std::size_t count, Where where) {
    if (int error = DosReadExactly(file, data, count); error != dosOk) RunError(error, where);
}

std::uint8_t ReadByteOrStop(DosFile& file, Where where) {
    std::uint8_t byte = 0;
    ReadOrStop(file, &byte, 1, where);
    return byte;
}

std::string ReadCountedOrStop(DosFile& file, std::size_t maxLength, Where where) {
    std::string text;
    if (int error = DosReadCounted(file, maxLength, text); error != dosOk) RunError(error, where);
    return text;
}

void WriteOrStop(DosFile& file, const void* data, std::size_t count, Where where) {
    if (int error = DosWrite(file, data, count); error != dosOk) RunError(error, where);
}

void WriteByteOrStop(DosFile& file, std::uint8_t byte, Where where) { WriteOrStop(file, &byte, 1, where); }

void WriteCountedOrStop(DosFile& file, std::string_view text, Where where) {
    std::string counted = CutText(text, maxText);
    counted.insert(counted.begin(), static_cast<char>(counted.size()));
    WriteOrStop(file, counted.data(), counted.size(), where);
}

void CloseOrStop(DosFile& file, Where where) {
    if (int error = DosClose(file); error != dosOk) RunError(error, where);
}

void DeleteOrStop(std::string_view name, Where where) {
    if (int error = DosDelete(name); error != dosOk) RunError(error, where);
}

// ---- Probing the directory ----

bool DosSameName(std::string_view a, std::string_view b) { return SameDosName(a, b); }

bool DosCanCreate(std::string_view name) {
    int error = dosOk;
    std::string target = DiskPathOf(name, error);
    if (error != dosOk) return false;
    struct stat st{};
    if (stat(target.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return false;
    std::size_t slash = target.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // A probe beside the target, the way a replacement starts, taken away at once.
    std::string probe = AbsolutePath(dir + "." + base + ".kwprobe");
    int handle = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle < 0) return false;
    close(handle);
    unlink(probe.c_str());
    return true;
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
