// DOS file services over POSIX: case-insensitive names, code page 437 names on a UTF-8 disk,
// the read-only attribute, directory search, DOS error numbers, crash-safe replacement and the
// faults tests can inject.
//
// Names are code page 437 bytes. A name may start with a drive, "X:\" or "X:", which maps to
// the directory in KWENDRIX_DRIVE_X (C: defaults to the home directory; an unmapped drive is a
// drive with no disk, error 3). Backslashes separate directories. Without a drive a name is
// relative to the current directory. LPT1-4 and COM1-4 are the printer ports (KWENDRIX_LPT1 ...
// names a file or device, or after a "|" a command; the defaults are /dev/lp0-3 and
// /dev/ttyS0-3, and the print spooler lp where that device does not exist).
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

// DOS error numbers (and the run-time's own), as the run-time error stop reports them.
inline constexpr int dosOk = 0;
inline constexpr int dosFileNotFound = 2;
inline constexpr int dosPathNotFound = 3;
inline constexpr int dosTooManyOpenFiles = 4;
inline constexpr int dosAccessDenied = 5;
inline constexpr int dosReadPastEnd = 100;
inline constexpr int dosWriteFault = 101;      // disk full and other write failures
inline constexpr int dosWriteProtected = 150;  // a read-only file system
inline constexpr int dosFileNotOpen = 103;
inline constexpr int dosHeapExhausted = 203;

enum class DosAccess {
    readWrite,   // a file of single bytes: a read-only file cannot be opened (error 5)
    readOnly,    // a text file
};

// How a text file's lines end: decided when its first line is read.
enum class TextLineEnd {
    notKnown,
    cr,   // the DOS rule: CR ends a line, one LF right after it is skipped
    lf,   // a text with no CR at all, as Unix writes them: LF ends a line
};

// One open file. Created files are written to a hidden file beside the target and put in
// place by DosClose, so the old file stays whole until the new one is complete.
struct DosFile {
    int handle = -1;
    bool created = false;      // written by DosCreate: renamed over targetPath on close
    bool device = false;       // a printer port
    bool text = false;         // a printer port that takes UTF-8 text: a file, a pipe or a command
                               // (a character device takes the printer driver's bytes as they are)
    bool lineOpen = false;     // a printer port: what it last printed ended inside a line
    bool written = false;      // bytes were written to it
    std::string diskPath;      // what is open on disk (the hidden file for created files)
    std::string targetPath;    // created files: the name the content is put under on close
    // Text reading: a look-ahead buffer, whether a Ctrl-Z ended the text, the line end rule.
    std::string buffer;
    std::size_t bufferPos = 0;
    bool textEnded = false;
    TextLineEnd lineEnd = TextLineEnd::notKnown;
};

// A handle the file services have open, with the hidden file of an unfinished replacement.
struct OpenDosHandle {
    int handle = -1;
    std::string hiddenPath;   // absolute; empty unless the file was created
};

// State
inline std::vector<OpenDosHandle> openDosHandles;   // every handle opened here and not yet closed
// Completed changes, counted so that the browser page can keep its stored copy of the files in
// step and show a printout once it is complete.
inline unsigned long filesChanged = 0;    // files written and closed, put in place, deleted, made
inline unsigned long printoutsDone = 0;   // printer devices closed after writing

// The path on disk for a DOS name: an existing file matching ignoring case, else the name as
// it would be created. error is set to 3 for an unmapped drive or a missing directory.
std::string DiskPathOf(std::string_view dosName, int& error);

// What stands under a name, whatever the read-only attribute: nothing, something that is no
// ordinary file (a directory, a FIFO, a device), a file, a read-only file its user can make
// writable again, or a read-only file of another user.
enum class DosFileKind { none, notAFile, writable, readOnly, othersReadOnly };
DosFileKind DosFileKindOf(std::string_view name);

// The calls return a DOS error number, dosOk on success.
int DosOpen(DosFile& file, std::string_view name, DosAccess access);
int DosCreate(DosFile& file, std::string_view name);   // replaces a file of that name on close
// A printer port, "LPT1" ... "COM4" (PRN and AUX too). A tty is put in raw mode until the close.
int DosOpenDevice(DosFile& file, std::string_view port);
int DosRead(DosFile& file, void* data, std::size_t count, std::size_t& got);
int DosWrite(DosFile& file, const void* data, std::size_t count);
int DosClose(DosFile& file);      // a created file: synced and renamed into place
void DosDiscard(DosFile& file);   // a created file given up: the hidden file removed, the old kept
bool DosEof(DosFile& file);
int DosFileSize(DosFile& file, std::uint32_t& size);
// count bytes, or dosReadPastEnd when the file ends first.
int DosReadExactly(DosFile& file, void* data, std::size_t count);
// A length byte and that many characters; every byte is read, the first maxLength are kept.
int DosReadCounted(DosFile& file, std::size_t maxLength, std::string& text);
// An existing file opened to add to its end, first cut to `keepBytes` when it is longer (what
// follows them is a record torn by a crash). A read-only file cannot be opened (error 5).
int DosOpenToAppend(DosFile& file, std::string_view name, std::uint32_t keepBytes);
// The bytes written so far put on the disk (a log that must survive a crash after each entry).
int DosSync(DosFile& file);
// A log's own writes: the fault switches pass over them unless faults.logWritesFaulted.
void DosBeginLogWrites();
void DosEndLogWrites();
// Renames a file within its directory; an existing file of the new name is an error (5).
int DosRename(std::string_view from, std::string_view to);
int DosDelete(std::string_view name);
int DosMakeDir(std::string_view name);   // an existing directory is not an error
// Ordinary files matching a pattern such as "*.KXL" or "*.*" (optionally with a drive or
// directory in front): regular, non-hidden files only, in name order by the upper-case table
// (names equal there by their bytes), not in the directory's own order, which looks random.
std::vector<std::string> DosFindFiles(std::string_view pattern);

// Whether two names name the same file (names are case-insensitive).
bool DosSameName(std::string_view a, std::string_view b);
// Whether a file of that name could be created (and so replaced) now: its directory takes a
// new file and an existing file of the name is a writable regular file. Nothing is left behind.
bool DosCanCreate(std::string_view name);
// The current directory as code page 437 text for the screen ('?' for what has no byte).
std::string DosCurrentDirectory();
// A path on disk (UTF-8) as code page 437 text for the screen, the same way.
std::string TrainerTextOfPath(std::string_view diskPath);

// Files named on a command line (the tools): UTF-8 paths on disk, "-" standard input. The last
// component matches an existing file ignoring case when it is a name the trainer can use, as a
// DOS name does; the directories are taken as written, in any characters.
std::string HostPathOf(std::string_view path);
// The whole file, or standard input for "-": regular files (read-only ones too), FIFOs and
// terminals, read to their end. On failure false, with the system's description of the error;
// more than maxBytes is the failure of a file too large.
bool ReadHostFile(std::string_view path, std::string& bytes, std::string& error, std::size_t maxBytes);
bool HostFileExists(std::string_view path);   // anything of that name, a broken symlink too
// As DosCreate, for a path on disk: replaced crash-safely on DosClose, a symlink followed.
int HostCreate(DosFile& file, std::string_view path);

// The same services where a failure is the run-time error stop (the common case in the Parts).
using Where = std::source_location;
void OpenOrStop(DosFile& file, std::string_view name, DosAccess access, Where where = Where::current());
void CreateOrStop(DosFile& file, std::string_view name, Where where = Where::current());
void ReadOrStop(DosFile& file, void* data, std::size_t count, Where where = Where::current());  // short: 100
std::uint8_t ReadByteOrStop(DosFile& file, Where where = Where::current());
// A length byte and that many characters; every byte is read, the first maxLength are kept.
std::string ReadCountedOrStop(DosFile& file, std::size_t maxLength, Where where = Where::current());
void WriteOrStop(DosFile& file, const void* data, std::size_t count, Where where = Where::current());
void WriteByteOrStop(DosFile& file, std::uint8_t byte, Where where = Where::current());
void WriteCountedOrStop(DosFile& file, std::string_view text, Where where = Where::current());
void CloseOrStop(DosFile& file, Where where = Where::current());
void DeleteOrStop(std::string_view name, Where where = Where::current());

// Text files: a line ends at CR, one LF right after the CR is skipped, an LF elsewhere is an
// ordinary character; a text that holds no CR at all (up to its end) has LF line ends instead.
// Ctrl-Z ends the file, a line is cut at 255 characters, and reading past the end gives empty
// lines. DosTextEnd tells whether the text is used up.
std::string ReadTextLine(DosFile& file);
bool DosTextEnd(DosFile& file);

// Open files are tracked so that a stop can remove hidden files of unfinished replacements and
// give a printer port back as it was.
void DiscardUnfinishedFiles();
// Closes every tracked handle and removes the hidden files of unfinished replacements (a fresh
// start of the scripted back end, so one test run cannot leak into the next).
void CloseAllFiles();
