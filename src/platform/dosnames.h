// DOS names on a Linux disk: code page 437 names stored as UTF-8, matched ignoring case, drives,
// where a name stands on disk, the directory search, and the paths the tools are given.
//
// Names are code page 437 bytes. A name may start with a drive, "X:\" or "X:", which maps to
// the directory in KWENDRIX_DRIVE_X (C: defaults to the home directory; an unmapped drive is a
// drive with no disk, error 3). Backslashes separate directories. Without a drive a name is
// relative to the current directory. Each component matches an existing entry ignoring case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/doserrors.h"

// ---- Where a name stands ----

// The path on disk for a DOS name: an existing file matching ignoring case, else the name as
// it would be created. error is set to 3 for an unmapped drive or a missing directory.
std::string DiskPathOf(std::string_view dosName, int& error);

// What stands under a name, whatever the read-only attribute: nothing, something that is no
// ordinary file (a directory, a FIFO, a device), a file, a read-only file its user can make
// writable again, or a read-only file of another user.
enum class DosFileKind { none, notAFile, writable, readOnly, othersReadOnly };
DosFileKind DosFileKindOf(std::string_view name);
// The same with the path DiskPathOf gives and, for none, the DOS error of the look (error 3 as
// for DiskPathOf, else 2 or what the system said); one look at the disk when the name stands
// there as written, which is what an open goes through.
DosFileKind LocateDosFile(std::string_view name, std::string& path, int& error);
// Whether two names stand for one existing file, whatever their case, drive, folder or links.
bool DosSameFile(std::string_view a, std::string_view b);

// Whether two names name the same file (names are case-insensitive).
bool DosSameName(std::string_view a, std::string_view b);
// A typed name as DOS took it: trailing blanks are no part of it, so a name of blanks is empty.
std::string TrimTrailingBlanks(std::string_view typed);

// ---- Directory search ----

// Ordinary files matching a pattern such as "*.KXL" or "*.*" (optionally with a drive or
// directory in front): regular, non-hidden files only, in name order by the upper-case table
// (names equal there by their bytes), not in the directory's own order, which looks random.
std::vector<std::string> DosFindFiles(std::string_view pattern);
// The same search in a directory on disk (a path, UTF-8, as the tools take it): the names as
// they are on disk, of the files whose names the trainer can use.
std::vector<std::string> HostFindFiles(std::string_view directory, std::string_view pattern);

// ---- Paths on disk ----

// The file a path names once symbolic links are followed, each link's target taken relative to
// the link's own directory; a dangling link gives the name it points to, a loop ends after 40.
std::string FollowLinks(std::string path);
std::string AbsolutePath(const std::string& path);   // against the current directory
bool IsDirectory(const std::string& path);           // a symlink to one too

// Files named on a command line (the tools): UTF-8 paths on disk, "-" standard input. The last
// component matches an existing file ignoring case when it is a name the trainer can use, as a
// DOS name does; the directories are taken as written, in any characters.
std::string HostPathOf(std::string_view path);
bool HostFileExists(std::string_view path);   // anything of that name, a broken symlink too

// The current directory as code page 437 text for the screen ('?' for what has no byte).
std::string DosCurrentDirectory();
// A path on disk (UTF-8) as code page 437 text for the screen, the same way.
std::string TrainerTextOfPath(std::string_view diskPath);
