// DOS file handles over POSIX: open, crash-safe replacement, read and write, text lines.
//
// Sections: the fault switches' reach and the crash tests' steps, opening, replacement, reading
// and writing, text lines, deleting, renaming and making directories, the stopping variants. Names are dosnames.cpp's, the table
// of open handles openfiles.cpp's, the printer ports printerport.cpp's.
#include "platform/dosfiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/counted.h"
#include "platform/faults.h"
#include "platform/openfiles.h"
#include "platform/printerport.h"
#include "platform/runerror.h"

namespace {

void ResetFile(DosFile& file) { file = DosFile{}; }

// A failed call on the file: its cause kept in the file, its DOS error number given back.
int FailureOf(DosFile& file, int systemError) {
    file.cause = CauseOf(systemError);
    return DosErrorOf(systemError);
}

}  // namespace

// ---- The fault switches' reach and the crash tests' steps ----

namespace {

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

// A call that a fault switch fails as the system would: errno set, -1, and the switch used up.
int FailedAsSwitched(int& failsWith) {
    errno = failsWith;
    failsWith = 0;
    return -1;
}

bool SwitchedToFail(int failsWith) { return failsWith != 0 && FaultsReach(); }

// The calls that make a replacement durable, each noted as it is made, and each failed when its
// fault switch says so.
int SyncNoted(int handle, const char* call) {
    NoteFileCall(call);
    return fsync(handle);
}

int SyncReplacement(int handle) {
    const int synced = SyncNoted(handle, "sync");
    return SwitchedToFail(faults.syncFailsWith) ? FailedAsSwitched(faults.syncFailsWith) : synced;
}

int CloseNoted(int handle) {
    NoteFileCall("close");
    const int closed = close(handle);   // the handle is given back even when the close fails
    return SwitchedToFail(faults.closeFailsWith) ? FailedAsSwitched(faults.closeFailsWith) : closed;
}

int RenameNoted(const std::string& from, const std::string& to) {
    NoteFileCall("rename");
    if (SwitchedToFail(faults.renameFailsWith)) return FailedAsSwitched(faults.renameFailsWith);
    return rename(from.c_str(), to.c_str());
}

}  // namespace

void DosBeginLogWrites() { logWrites = true; }
void DosEndLogWrites() { logWrites = false; }

// ---- Opening ----

int DosOpen(DosFile& file, std::string_view name, DosAccess access) {
    ResetFile(file);
    std::string path;
    int error = dosOk;
    const DosFileKind kind = LocateDosFile(name, path, error);
    if (kind == DosFileKind::none) return error;
    // Directories, FIFOs and devices are not files to open here (a FIFO would block).
    if (kind == DosFileKind::notAFile) return dosAccessDenied;
    // The read-only attribute, tested explicitly: root's open() would ignore it.
    if (access == DosAccess::readWrite && kind != DosFileKind::writable) return dosAccessDenied;
    int handle = open(path.c_str(), (access == DosAccess::readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    // A file without the read-only attribute that this user still may not write (another
    // user's, as in an installed package folder, or one on a read-only mount) is opened for
    // reading: files of bytes are only ever read through an open, never written in place.
    if (handle < 0 && access == DosAccess::readWrite && (errno == EACCES || errno == EROFS))
        handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return DosErrorOf(errno);
    file.handle = handle;
    file.diskPath = path;
    TrackHandle(handle, {});
    return dosOk;
}

int DosOpenToAppend(DosFile& file, std::string_view name, std::uint32_t keepBytes) {
    ResetFile(file);
    std::string path;
    int error = dosOk;
    const DosFileKind kind = LocateDosFile(name, path, error);
    if (kind == DosFileKind::none) return error;
    if (kind != DosFileKind::writable) return dosAccessDenied;
    int handle = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (handle < 0) return DosErrorOf(errno);
    struct stat st{};
    if (fstat(handle, &st) != 0 || (st.st_size > static_cast<off_t>(keepBytes) && ftruncate(handle, keepBytes) != 0)) {
        error = DosErrorOf(errno);
        close(handle);
        return error;
    }
    file.handle = handle;
    file.diskPath = path;
    TrackHandle(handle, {});
    return dosOk;
}

int DosOpenDevice(DosFile& file, std::string_view portName) {
    ResetFile(file);
    PrinterPort port;
    if (int error = OpenPrinterPort(portName, port); error != dosOk) return error;
    file.handle = port.handle;
    file.device = true;
    file.text = port.text;
    file.lineOpen = port.lineOpen;
    file.diskPath = port.target;
    return dosOk;
}

// ---- Replacement ----

namespace {

// The hidden file beside `target` (a path on disk) that a replacement, or a probe for one, is
// written to: "." in front, `ending` behind. It must fit where the name itself just fits: a long
// name lends it only its first bytes (one save runs at a time, so two names that start alike
// never meet).
std::string HiddenPathBeside(const std::string& target, std::string_view ending) {
    std::size_t slash = target.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::size_t addedBytes = 1 + ending.size();
    if (base.size() + addedBytes > NAME_MAX) base.resize(NAME_MAX - addedBytes);
    return AbsolutePath(dir + "." + base + std::string(ending));
}

// Creates the hidden file that DosClose renames over `target` (a path on disk).
int CreateOnDisk(DosFile& file, std::string target) {
    if (faults.createWriteProtected > 0 && FaultsReach()) {
        --faults.createWriteProtected;
        file.cause = FailureCause::readOnlyDisk;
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
        if ((st.st_mode & S_IWUSR) == 0) {
            file.cause = FailureCause::readOnlyFile;
            return dosAccessDenied;
        }
    }
    std::string hidden = HiddenPathBeside(target, ".kwtmp");
    unlink(hidden.c_str());   // a stale one from an earlier crash
    int handle = open(hidden.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0) return FailureOf(file, errno);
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
    TrackHandle(handle, hidden);
    return dosOk;
}

// The end of a replacement: the hidden file synced, closed and renamed over the target, and the
// rename made durable. The first failure among the sync, the close and the rename is the
// result (its cause kept in the file), and the hidden file is removed then, so the old file
// stays as it was; a failed sync of the directory after the rename loses nothing and is not
// reported.
int FinishReplacement(DosFile& file) {
    int result = dosOk;
    KillAtStep();
    if (SyncReplacement(file.handle) != 0) result = FailureOf(file, errno);
    if (CloseNoted(file.handle) != 0 && result == dosOk) result = FailureOf(file, errno);
    KillAtStep();
    if (result == dosOk && RenameNoted(file.diskPath, file.targetPath) != 0) result = FailureOf(file, errno);
    KillAtStep();
    if (result != dosOk) {
        unlink(file.diskPath.c_str());
        return result;
    }
    std::size_t slash = file.targetPath.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : file.targetPath.substr(0, slash + 1);
    int dirHandle = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirHandle >= 0) {
        SyncNoted(dirHandle, "sync directory");
        close(dirHandle);
    }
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

int HostCreate(DosFile& file, std::string_view path) {
    ResetFile(file);
    std::string target = HostPathOf(path);
    std::size_t slash = target.find_last_of('/');
    if (slash != std::string::npos && !IsDirectory(slash == 0 ? "/" : target.substr(0, slash)))
        return dosPathNotFound;
    return CreateOnDisk(file, target);
}

int HostCreateNew(DosFile& file, std::string_view path) {
    ResetFile(file);
    const std::string onDisk(path);   // exactly this name: no other case of it is looked for
    int handle = open(onDisk.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (handle < 0) return FailureOf(file, errno);
    file.handle = handle;
    file.madeNew = true;
    file.diskPath = onDisk;
    TrackHandle(handle, {});
    return dosOk;
}

bool DosCanCreate(std::string_view name) {
    int error = dosOk;
    std::string target = DiskPathOf(name, error);
    if (error != dosOk) return false;
    struct stat st{};
    if (stat(target.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return false;
    // A probe beside the target, the way a replacement starts, taken away at once.
    std::string probe = HiddenPathBeside(target, ".kwprobe");
    int handle = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle < 0) return false;
    close(handle);
    unlink(probe.c_str());
    return true;
}

bool DosCanWriteInPlace(std::string_view name) {
    std::string path;
    int error = dosOk;
    if (LocateDosFile(name, path, error) != DosFileKind::writable) return false;
    int handle = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (handle < 0) return false;
    close(handle);
    return true;
}

int DosClose(DosFile& file) {
    if (file.handle < 0) return dosFileNotOpen;
    int result = dosOk;
    file.cause = FailureCause::other;
    if (file.created) {
        result = FinishReplacement(file);
    } else if (file.device) {
        result = ClosePrinterPort(file.handle, file.diskPath, file.lineOpen);
    } else if (close(file.handle) != 0) {
        result = FailureOf(file, errno);
    }
    if (file.device && file.written) ++printoutsDone;
    else if (file.created || file.written) ++filesChanged;
    UntrackHandle(file.handle);
    // The reset file still says why the close failed.
    const FailureCause cause = file.cause;
    ResetFile(file);
    file.cause = cause;
    return result;
}

void DosDiscard(DosFile& file) {
    if (file.handle < 0) return;
    close(file.handle);
    if (file.created || file.madeNew) unlink(file.diskPath.c_str());
    UntrackHandle(file.handle);
    ResetFile(file);
}

// ---- Reading and writing ----

int DosReadSome(DosFile& file, void* data, std::size_t count, std::size_t& got) {
    got = 0;
    if (file.handle < 0) return dosFileNotOpen;
    auto* out = static_cast<char*>(data);
    // Bytes the text reader looked ahead at come first.
    while (got < count && file.bufferPos < file.buffer.size()) out[got++] = file.buffer[file.bufferPos++];
    if (got > 0) return dosOk;
    for (;;) {
        ssize_t n = read(file.handle, out, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosErrorOf(errno);
        got = static_cast<std::size_t>(n);
        return dosOk;
    }
}

int DosRead(DosFile& file, void* data, std::size_t count, std::size_t& got) {
    got = 0;
    if (file.handle < 0) return dosFileNotOpen;
    auto* out = static_cast<char*>(data);
    while (got < count) {
        std::size_t some = 0;
        if (int error = DosReadSome(file, out + got, count - got, some); error != dosOk) return error;
        if (some == 0) break;
        got += some;
    }
    return dosOk;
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
            result = n < 0 ? FailureOf(file, errno) : dosWriteFault;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (file.device && done > 0) file.lineOpen = in[done - 1] != '\n';
    if (result != dosOk) return result;
    if (allowed == count) return dosOk;
    // Room made on the disk after this many failed writes.
    if (FaultsReach() && faults.writeFailuresLeft > 0 && --faults.writeFailuresLeft == 0) faults.writeBytesLeft = -1;
    file.cause = FailureCause::diskFull;
    return dosWriteFault;
}

int DosSync(DosFile& file) {
    if (file.handle < 0) return dosFileNotOpen;
    return fsync(file.handle) == 0 ? dosOk : DosErrorOf(errno);
}

namespace {

// Refills the text reader's look-ahead buffer when it is used up; false at the end of the file.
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

}  // namespace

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

// ---- Deleting, renaming and making directories ----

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

// ---- The stopping variants ----

void OpenOrStop(DosFile& file, std::string_view name, DosAccess access, Where where) {
    if (int error = DosOpen(file, name, access); error != dosOk) RunError(error, where);
}

void CreateOrStop(DosFile& file, std::string_view name, Where where) {
    if (int error = DosCreate(file, name); error != dosOk) RunError(error, where);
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
