// DOS file handles over POSIX: opening, crash-safe replacement, reading, writing, text lines,
// the read-only attribute, and the faults tests can inject.
//
// Files are opened by their DOS names (dosnames.h says how a name finds its file). LPT1-4 and
// COM1-4 are the printer ports (KWENDRIX_LPT1 ... names a file or device, or after a "|" a
// command; the defaults are /dev/lp0-3 and /dev/ttyS0-3, and the print spooler lp where that
// device does not exist).
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/doserrors.h"
#include "platform/dosnames.h"   // a file is opened by its name; callers of both include this one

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
    bool madeNew = false;      // made by HostCreateNew: written in place, removed again by DosDiscard
    // Why its last create, write or close failed, finer than the DOS error number the call gave
    // (after a failed close the reset file still holds it).
    FailureCause cause = FailureCause::other;
    std::string diskPath;      // what is open on disk (the hidden file for created files)
    std::string targetPath;    // created files: the name the content is put under on close
    // Text reading: a look-ahead buffer, whether a Ctrl-Z ended the text, the line end rule.
    std::string buffer;
    std::size_t bufferPos = 0;
    bool textEnded = false;
    TextLineEnd lineEnd = TextLineEnd::notKnown;
};

// State
// Completed changes, counted so that the browser page can keep its stored copy of the files in
// step and show a printout once it is complete.
inline unsigned long filesChanged = 0;    // files written and closed, put in place, deleted, made
inline unsigned long printoutsDone = 0;   // printer devices closed after writing

// ---- Opening ----

// The calls return a DOS error number, dosOk on success.
int DosOpen(DosFile& file, std::string_view name, DosAccess access);
// An existing file opened to add to its end, first cut to `keepBytes` when it is longer (what
// follows them is a record torn by a crash). A read-only file cannot be opened (error 5).
int DosOpenToAppend(DosFile& file, std::string_view name, std::uint32_t keepBytes);
// A printer port, "LPT1" ... "COM4" (PRN and AUX too). A tty is put in raw mode until the close.
int DosOpenDevice(DosFile& file, std::string_view port);

// ---- Replacement ----

int DosCreate(DosFile& file, std::string_view name);   // replaces a file of that name on close
// As DosCreate, for a path on disk: replaced crash-safely on DosClose, a symlink followed.
int HostCreate(DosFile& file, std::string_view path);
// A file that must not exist yet, at a path on disk taken exactly as it is: created exclusively
// and never through a symbolic link, for the user alone, and written in place (no replacement),
// so that a name in a folder others may write (the system's temporary folder) cannot be turned
// to another file. An existing name, a link there too, is error 5.
int HostCreateNew(DosFile& file, std::string_view path);
// Whether a file of that name could be created (and so replaced) now: its directory takes a
// new file and an existing file of the name is a writable regular file. Nothing is left behind.
bool DosCanCreate(std::string_view name);
// Whether a file of that name stands there and may be written in place now (where it cannot be
// replaced: a folder that takes no new file). Nothing is written.
bool DosCanWriteInPlace(std::string_view name);
int DosClose(DosFile& file);      // a created file: synced and renamed into place
// A created file given up: the hidden file removed, the old kept (a file HostCreateNew made is
// removed).
void DosDiscard(DosFile& file);

// ---- Reading and writing ----

// Up to count bytes: fewer only at the end of the file.
int DosRead(DosFile& file, void* data, std::size_t count, std::size_t& got);
// Up to count bytes with one read of the system, for readers that keep their own buffer: got is
// 0 only at the end of the file, and may be fewer than count before it.
int DosReadSome(DosFile& file, void* data, std::size_t count, std::size_t& got);
// count bytes, or dosReadPastEnd when the file ends first.
int DosReadExactly(DosFile& file, void* data, std::size_t count);
// A length byte and that many characters; every byte is read, the first maxLength are kept.
int DosReadCounted(DosFile& file, std::size_t maxLength, std::string& text);
int DosWrite(DosFile& file, const void* data, std::size_t count);
// The bytes written so far put on the disk (a log that must survive a crash after each entry).
int DosSync(DosFile& file);
// A log's own writes: the fault switches pass over them unless faults.logWritesFaulted.
void DosBeginLogWrites();
void DosEndLogWrites();
bool DosEof(DosFile& file);
int DosFileSize(DosFile& file, std::uint32_t& size);
// The whole file, or standard input for "-": regular files (read-only ones too), FIFOs and
// terminals, read to their end. On failure false, with the system's description of the error;
// more than maxBytes is the failure of a file too large.
bool ReadHostFile(std::string_view path, std::string& bytes, std::string& error, std::size_t maxBytes);

// ---- Text lines ----

// A line ends at CR, one LF right after the CR is skipped, an LF elsewhere is an ordinary
// character; a text that holds no CR at all (up to its end) has LF line ends instead. Ctrl-Z
// ends the file, a line is cut at 255 characters, and reading past the end gives empty lines.
// DosTextEnd tells whether the text is used up.
std::string ReadTextLine(DosFile& file);
bool DosTextEnd(DosFile& file);

// ---- Deleting, renaming and making directories ----

int DosDelete(std::string_view name);
// Renames a file within its directory; an existing file of the new name is an error (5).
int DosRename(std::string_view from, std::string_view to);
int DosMakeDir(std::string_view name);   // an existing directory is not an error

// ---- The stopping variants ----

// The same services where a failure is the run-time error stop (what most callers want).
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
