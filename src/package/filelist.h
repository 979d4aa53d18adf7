// The package's file list INSTFI.DAT and the copying of its files with a progress bar, shared
// by the installer and the update from disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfiles.h"

inline constexpr std::size_t fileListRecordSize = 13;   // length byte and 12 name bytes
inline constexpr std::size_t copyBufferSize = 65535;
inline constexpr int progressBarRow = 13;
inline constexpr int progressBarWidth = 78;

// The name of the next 13-byte record; an incomplete record is the run-time error stop 100.
std::string ReadFileListRecord(DosFile& list, Where where = Where::current());
// A name that can only mean a file of the directory it is copied into: not empty, no drive
// colon, no directory separator, not "." or "..".
bool IsPlainDosName(std::string_view name);
// Whether every complete record of the list names a plain file (the list is outside input:
// its names become paths). False also when the list cannot be opened.
bool FileListNamesArePlain(std::string_view listName);
// Cells of the bar after `copied` of `size` bytes: 78 x copied / size, halves rounded up. A file
// of length 0 is complete at once and shows the whole bar.
int ProgressBarLength(std::uint32_t copied, std::uint32_t size);

struct CopyResult {
    int error = dosOk;          // the failure of opening the source or creating the target
    bool sourceFailed = false;  // true: the source could not be opened
};
// Copies source to target in pieces of 65535 bytes, drawing the bar of character 219 on row 13
// from column 2 after each piece (in yellow, then back to light grey, when colouredBar), and
// blanks the bar at the end. Read and write failures are the run-time error stop.
CopyResult CopyWithProgressBar(std::string_view source, std::string_view target, bool colouredBar);
// Whether target is a word list already there (a file that starts with the list file
// signature): a copy never replaces one, since the user may have edited it.
bool IsWordListThere(std::string_view target);
// Shows the names of the word lists a copy kept, in Dutch and English, from the cursor on;
// nothing when none was kept.
void WriteKeptWordLists(const std::vector<std::string>& kept);
// The frame around the bar: rows 12 to 14, full width.
void DrawProgressFrame();
