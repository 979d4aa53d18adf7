// List files: the "KX09" header and the word pair records, loaded into and saved from the store.
//
// A list file is the signature "KX09", the list-language byte, the description as a counted
// text (a length byte and that many characters), then one record per pair: the foreign word and
// the translation, each a counted text. Every reader and writer of the format goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dosfiles.h"

inline constexpr std::string_view listSignature = "KX09";
// The most a header can take: signature, language, and a description of 255 characters.
inline constexpr std::size_t maxListHeaderBytes = 4 + 1 + 1 + 255;
// Lists are read and written in pieces of this size: one system call each, and never more of
// the file in memory than a piece and a record.
inline constexpr std::size_t listPieceBytes = 256 * 1024;

struct ListHeader {
    bool signatureOk = false;   // the file starts with listSignature
    std::uint8_t language = 0;
    std::string description;    // a longer one keeps its first maxDescription characters
};

// ---- The bytes of the format ----

// The header and one record appended to `out`; longer texts keep their first maxDescription
// and maxPairText characters.
void PutListHeader(std::string& out, std::uint8_t language, std::string_view description);
void PutListRecord(std::string& out, std::string_view foreign, std::string_view translation);

// ---- Reading ----

// An open list file read in pieces, from where the file stands.
struct ListReader {
    DosFile* file = nullptr;
    std::size_t pieceBytes = listPieceBytes;
    std::string buffer;      // a piece and room for one record; the unused bytes are pos to end
    std::size_t pos = 0;
    std::size_t end = 0;
    bool fileDone = false;   // the file has no bytes beyond `end`
};

// The header: dosOk, or the error of a failed read, or dosReadPastEnd when the file ends inside
// it. Never the run-time error stop, so a file that is no list can be passed over.
int ReadListFileHeader(ListReader& reader, ListHeader& header);
// The same in two steps, for a reader that wants the description only of some lists: the
// signature and the language, then the description.
int ReadListFileStart(ListReader& reader, ListHeader& header);
int ReadListFileDescription(ListReader& reader, ListHeader& header);
bool ListReaderAtEnd(ListReader& reader);
// A record into entry i's slots on currentBlock. A longer text is read whole, so the records
// after it stay in step, and keeps its first maxPairText characters. False, with nothing taken,
// when the file ends inside the record: the list is damaged there. A failed read is the run-time
// error stop.
[[nodiscard]] bool ReadListRecord(ListReader& reader, std::uint16_t i);
// How far a list file went into the store.
enum class ListLoad {
    whole,     // every record of the file
    cut,       // the store took no more: a full memory or the list's limit
    damaged,   // the file ends inside its header or a record: the records before the damage
};
// Records into the store after its last entry (AppendEntry) until the file ends. Cut when the
// store took no more: a full memory (AppendEntry has told the user), or the list's limit, which
// AppendEntry tells unless stopAtLimit leaves the telling to the caller. Damaged, with the whole
// records before the damage in the store, when the file ends inside a record.
ListLoad ReadListRecords(ListReader& reader, bool stopAtLimit);

// ---- Writing ----

// A created list file written in pieces. The first failed write is kept in `error`; nothing
// is written after it.
struct ListWriter {
    DosFile* file = nullptr;
    std::string buffer;      // a piece and room for one record
    std::size_t used = 0;    // bytes of `buffer` not yet written
    int error = dosOk;
};

// The header first, then the records.
void WriteListHeader(ListWriter& writer, std::uint8_t language, std::string_view description);
// The record of entry i, on currentBlock.
void WriteListRecord(ListWriter& writer, std::uint16_t i);
// Writes what is left: dosOk, or the DOS error of the first failed write.
int FinishListWriter(ListWriter& writer);
// The whole list of the store (the header of listLanguage and listDescription, then every
// entry) written to a created file: dosOk or the DOS error of the first failed write.
int WriteListFile(DosFile& file);

// ---- The list of the store and its file ----

bool FileExists(std::string_view fileName);
// Whether a list file of that name can be read: a read-only one too, for the actions that only
// read it (a save over it is refused when it comes to that, with its own text).
bool ListFileReadable(std::string_view name);
// The list file `name` read into the store after its last entry (ReadListRecords, whose result
// it returns), its header into listLanguage and listDescription. A file damaged inside its
// header or a record is told (the records before the damage are in the store) and noted in
// partlyLoadedFiles; a file that cannot be opened or read is the run-time error stop.
ListLoad ReadListFile(std::string_view name, bool stopAtLimit);
// The list file listFileName as the whole list of the released store (ReadListFile from entry 1).
ListLoad LoadList();
// A file stands under the name, read-only or not: replacing it takes the overwrite question.
bool ListFileNameTaken(std::string_view name);
// How a save, or a step of it, ended.
enum class SaveOutcome {
    saved,     // the step is done: the file created, or the new file in place
    failed,    // told on screen: the caller asks for another name, with the list still in the
               // store and any old file whole
    stopped,   // the user gave the save up (End after a failure, yes to the stop question): the
               // caller rescues the pairs
};
// Saving a list file named listFileName, in two steps around its writing. A failure is told on
// screen (SaveFailureText, then message 37 and a key). Only a cause the user can lift (a
// write-protected disk, a read-only file of their own) is tried again, after the key, until it
// is lifted or the key is Esc; End at the key asks the stop question. A save over a file the
// store holds only in part (partlyLoadedFiles) is refused, told as such, and failed.
[[nodiscard]] SaveOutcome CreateListFile(DosFile& file);
// writeError: the result of writing the created file. The file is put in place when it is dosOk.
[[nodiscard]] SaveOutcome FinishListFile(DosFile& file, int writeError);
// The store saved as listFileName (both steps), replacing a file of that name only when the new
// one is complete.
SaveOutcome SaveList();
// What a failed save of listFileName tells: message 59 for a name under which no file can stand;
// else the text of its cause (a full disk, a folder or file the user may not write, a read-only
// disk, a read-only list) when the driver has the extension block, and message 20, the nearest
// the older drivers have, when it has not or the cause is another.
const std::string& SaveFailureText(int error, FailureCause cause);

// ---- The rescue of a save given up ----

// The pairs of a save the user gave up go to a new file in the rescue place (CreateRescueFile),
// and the screen says where, or, when not even that can be written, that they are lost.
// The rescue file created; false, after telling the loss, when no rescue folder takes one.
bool CreateRescueListFile(DosFile& file, std::string& path);
// writeError: the result of writing the rescue file, which is then synced, closed and told.
void FinishRescueListFile(DosFile& file, int writeError, const std::string& path);
// The list of the store rescued as SaveList would have written it.
void RescueList();
void ReportFileNotFound();

// ---- A list file as bytes in memory ----

// For the tools that read and write lists beside the store: kxlist and the build's kxdata.
struct ListFileContents {
    std::uint8_t language = 0;
    std::string description;                                 // at most 65 characters
    std::vector<std::pair<std::string, std::string>> pairs;  // foreign word, translation; 80 each
};
enum class ListBytesFault {
    none,
    noSignature,   // the bytes do not start with "KX09": not a list file
    cutShort,      // the header or a record ends before its length byte says
};
// Texts longer than their field keep their first characters, as ReadListFile keeps them.
ListBytesFault ListFromBytes(std::string_view bytes, ListFileContents& list);
// The bytes SaveList writes for the same list.
std::string ListToBytes(const ListFileContents& list);
