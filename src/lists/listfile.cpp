// List files: the "KX09" header and the word pair records, loaded into and saved from the store.
#include "lists/listfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/messages.h"
#include "lists/store.h"
#include "platform/backend.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "platform/places.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// The largest record of a file: two texts of 255 characters with their length bytes. The store
// copies a text a slot at a time, so a slot's size must be readable from the start of the
// translation of the longest foreign word.
constexpr std::size_t maxFileRecordBytes = 2 * (1 + 255);
static_assert(maxFileRecordBytes >= 1 + 255 + countedSlotBytes);

std::uint8_t ByteAt(const char* bytes) { return static_cast<std::uint8_t>(bytes[0]); }

// A counted text, cut to maxLength characters.
void PutCounted(std::string& out, std::string_view text, std::size_t maxLength) {
    std::string_view kept = text.substr(0, maxLength);
    out.push_back(static_cast<char>(kept.size()));
    out.append(kept);
}

// Tops the buffer up to `wanted` unused bytes (at most a record's) or the whole rest of the
// file; false when it holds fewer, with error set when a read failed. Either way `wanted`
// bytes fit from pos to the end of the buffer, so a record is copied a slot at a time even
// where the file ends inside it.
bool FillReader(ListReader& reader, std::size_t wanted, int& error) {
    error = dosOk;
    if (reader.end - reader.pos >= wanted) return true;
    if (reader.buffer.empty()) reader.buffer.resize(reader.pieceBytes + maxFileRecordBytes);
    // The unused bytes to the front, and the file's next bytes after them.
    std::memmove(reader.buffer.data(), reader.buffer.data() + reader.pos, reader.end - reader.pos);
    reader.end -= reader.pos;
    reader.pos = 0;
    while (reader.end < wanted && !reader.fileDone) {
        std::size_t got = 0;
        error = DosReadSome(*reader.file, reader.buffer.data() + reader.end, reader.buffer.size() - reader.end, got);
        if (error != dosOk) return false;
        reader.end += got;
        if (got == 0) reader.fileDone = true;
    }
    return reader.end >= wanted;
}

// `count` bytes of the file, valid until the next take; a failed read is the run-time error
// stop, and so is a file that ends before them (the stop for a read past its end).
std::string_view TakeBytes(ListReader& reader, std::size_t count) {
    int error = dosOk;
    if (!FillReader(reader, count, error)) RunError(error != dosOk ? error : dosReadPastEnd);
    std::string_view bytes(reader.buffer.data() + reader.pos, count);
    reader.pos += count;
    return bytes;
}

// The bytes of the counted text at `counted` when the `held` bytes there hold all of it, else 0.
std::size_t CountedBytesHeld(const char* counted, std::size_t held) {
    if (held == 0) return 0;
    const std::size_t bytes = 1 + ByteAt(counted);
    return bytes <= held ? bytes : 0;
}

// Writes a whole piece once one is gathered, keeping the bytes after it for the next, so that
// every write starts and ends on a piece boundary of the file: the system then keeps each piece
// in large pages, and the sync before the rename writes them out sooner than it writes pieces
// that straddle pages. At the end (`all`), what is left.
void FlushWriter(ListWriter& writer, bool all) {
    const std::size_t count = all ? writer.used : writer.used >= listPieceBytes ? listPieceBytes : 0;
    if (count == 0) return;
    if (writer.error == dosOk) writer.error = DosWrite(*writer.file, writer.buffer.data(), count);
    std::copy(writer.buffer.begin() + count, writer.buffer.begin() + writer.used, writer.buffer.begin());
    writer.used -= count;
}

}  // namespace

// ---- The bytes of the format ----

void PutListHeader(std::string& out, std::uint8_t language, std::string_view description) {
    out.append(listSignature);
    out.push_back(static_cast<char>(language));
    PutCounted(out, description, maxDescription);
}

void PutListRecord(std::string& out, std::string_view foreign, std::string_view translation) {
    PutCounted(out, foreign, maxPairText);
    PutCounted(out, translation, maxPairText);
}

// ---- Reading ----

int ReadListFileStart(ListReader& reader, ListHeader& header) {
    int error = dosOk;
    if (!FillReader(reader, listSignature.size() + 1, error)) return error != dosOk ? error : dosReadPastEnd;
    header.signatureOk = TakeBytes(reader, listSignature.size()) == listSignature;
    header.language = ByteAt(TakeBytes(reader, 1).data());
    return dosOk;
}

int ReadListFileDescription(ListReader& reader, ListHeader& header) {
    int error = dosOk;
    if (!FillReader(reader, 1, error)) return error != dosOk ? error : dosReadPastEnd;
    const std::size_t length = ByteAt(TakeBytes(reader, 1).data());
    if (!FillReader(reader, length, error)) return error != dosOk ? error : dosReadPastEnd;
    header.description = CutText(TakeBytes(reader, length), maxDescription);
    return dosOk;
}

int ReadListFileHeader(ListReader& reader, ListHeader& header) {
    if (int error = ReadListFileStart(reader, header); error != dosOk) return error;
    return ReadListFileDescription(reader, header);
}

bool ListReaderAtEnd(ListReader& reader) {
    if (reader.pos < reader.end) return false;
    int error = dosOk;
    if (!FillReader(reader, 1, error) && error != dosOk) RunError(error);
    return reader.pos == reader.end;
}

bool ReadListRecord(ListReader& reader, std::uint16_t i) {
    int error = dosOk;
    // The whole record, however long its texts, or what is left of the file.
    if (!FillReader(reader, maxFileRecordBytes, error) && error != dosOk) RunError(error);
    const char* record = reader.buffer.data() + reader.pos;
    const std::size_t held = reader.end - reader.pos;
    const std::size_t foreignBytes = CountedBytesHeld(record, held);
    const std::size_t translationBytes = foreignBytes == 0 ? 0 : CountedBytesHeld(record + foreignBytes, held - foreignBytes);
    // A record the file's end cuts short, or one whose length runs past it: the damage.
    if (translationBytes == 0) return false;
    TakeCountedPair(i, record);
    reader.pos += foreignBytes + translationBytes;
    return true;
}

ListLoad ReadListRecords(ListReader& reader, bool stopAtLimit) {
    while (!ListReaderAtEnd(reader)) {
        if (stopAtLimit && entryCount >= maxListEntries) return ListLoad::cut;
        if (!AppendEntry()) return ListLoad::cut;
        if (!ReadListRecord(reader, entryCount)) {
            --entryCount;   // the entry made for the damaged record holds nothing
            return ListLoad::damaged;
        }
    }
    return ListLoad::whole;
}

// ---- Writing ----

void WriteListHeader(ListWriter& writer, std::uint8_t language, std::string_view description) {
    std::string header;
    PutListHeader(header, language, description);
    writer.buffer.resize(listPieceBytes + countedPairBytes);
    header.copy(writer.buffer.data(), header.size());
    writer.used = header.size();
}

void WriteListRecord(ListWriter& writer, std::uint16_t i) {
    writer.used += PutCountedPair(writer.buffer.data() + writer.used, i);
    FlushWriter(writer, false);
}

int FinishListWriter(ListWriter& writer) {
    FlushWriter(writer, true);
    return writer.error;
}

int WriteListFile(DosFile& file) {
    ListWriter writer;
    writer.file = &file;
    WriteListHeader(writer, listLanguage, listDescription);
    for (std::uint16_t i = 0; NextEntry(i);) {
        WriteListRecord(writer, i);
        if (writer.error != dosOk) break;
    }
    return FinishListWriter(writer);
}

// ---- The list of the store and its file ----

bool FileExists(std::string_view fileName) {
    DosFile file;
    if (DosOpen(file, fileName, DosAccess::readWrite) != dosOk) return false;
    DosClose(file);
    return true;
}

bool ListFileReadable(std::string_view name) {
    DosFile file;
    if (DosOpen(file, name, DosAccess::readOnly) != dosOk) return false;
    DosClose(file);
    return true;
}

ListLoad ReadListFile(std::string_view name, bool stopAtLimit) {
    DosFile file;
    // Only read: a list the user has made read-only is read all the same.
    OpenOrStop(file, name, DosAccess::readOnly);
    ListReader reader;
    reader.file = &file;
    // The signature is only compared by the list browser.
    ListHeader header;
    header.language = listLanguage;   // a file cut before its language byte keeps the one chosen
    const int error = ReadListFileHeader(reader, header);
    if (error != dosOk && error != dosReadPastEnd) RunError(error);
    // A header cut short gives what it holds, no pairs.
    listLanguage = header.language;
    listDescription = header.description;
    const ListLoad load = error == dosOk ? ReadListRecords(reader, stopAtLimit) : ListLoad::damaged;
    CloseOrStop(file);
    unsavedPairs = false;   // what was read is in its file
    if (load == ListLoad::damaged) {
        partlyLoadedFiles.emplace_back(name);
        ReportFailureLine(Message(msgListDamaged));
    }
    return load;
}

ListLoad LoadList() {
    entryCount = 0;
    partlyLoadedFiles.clear();
    return ReadListFile(listFileName, false);
}

namespace {

// Whether a save under `name` would go over a file the store holds only in part (a damaged
// list, by whatever name leads to it): then told with a key, and true.
bool RefuseSaveOverPartList(std::string_view name) {
    for (const std::string& part : partlyLoadedFiles) {
        if (DosSameFile(part, name)) {
            ReportFailureLine(Message(msgListPartlyLoaded));
            return true;
        }
    }
    return false;
}

// A failed save told as a red line with message 37, then a key: Esc or another, or End with the
// stop question, which a yes makes a stop of the save.
enum class FailureAnswer { otherKey, escape, stop };

FailureAnswer ReportSaveFailure(int error, FailureCause cause) {
    SetTextColour(4);
    WriteKeyRequestLine(SaveFailureText(error, cause));
    const int key = ReadKey();
    if (key == keyEscape) return FailureAnswer::escape;
    if (key == 0 && ReadKey() == scanEnd && AskStop()) return FailureAnswer::stop;
    return FailureAnswer::otherKey;
}

}  // namespace

const std::string& SaveFailureText(int error, FailureCause cause) {
    const bool badName = error == dosPathNotFound || error == dosFileNotFound ||
                         DosFileKindOf(listFileName) == DosFileKind::notAFile;
    if (badName) return Message(msgNoFileName);
    switch (cause) {
    case FailureCause::diskFull: return MessageOr(msgDiskFull, msgWriteProtected);
    case FailureCause::noPermission: return MessageOr(msgNoWritePermission, msgWriteProtected);
    case FailureCause::readOnlyDisk: return MessageOr(msgReadOnlyDisk, msgWriteProtected);
    case FailureCause::readOnlyFile: return MessageOr(msgListReadOnly, msgWriteProtected);
    case FailureCause::other: break;
    }
    return Message(msgWriteProtected);
}

bool ListFileNameTaken(std::string_view name) {
    const DosFileKind kind = DosFileKindOf(name);
    return kind != DosFileKind::none && kind != DosFileKind::notAFile;
}

SaveOutcome CreateListFile(DosFile& file) {
    if (RefuseSaveOverPartList(listFileName)) return SaveOutcome::failed;
    for (;;) {
        const int error = DosCreate(file, listFileName);
        if (error == dosOk) return SaveOutcome::saved;
        // What the user can lift (a protected disk, a read-only file of their own) is tried
        // again after the key; Esc gives up and names another file.
        const bool liftable = error == dosWriteProtected ||
                              (error == dosAccessDenied && DosFileKindOf(listFileName) == DosFileKind::readOnly);
        const FailureAnswer answer = ReportSaveFailure(error, file.cause);
        if (answer == FailureAnswer::stop) return SaveOutcome::stopped;
        if (answer == FailureAnswer::escape || !liftable) return SaveOutcome::failed;
    }
}

SaveOutcome FinishListFile(DosFile& file, int writeError) {
    const int error = writeError == dosOk ? DosClose(file) : writeError;
    if (error == dosOk) return SaveOutcome::saved;
    const FailureCause cause = file.cause;
    DosDiscard(file);
    return ReportSaveFailure(error, cause) == FailureAnswer::stop ? SaveOutcome::stopped : SaveOutcome::failed;
}

SaveOutcome SaveList() {
    // Written straight from the store; a failure gives up the hidden new file, so the old list
    // stays as it was. The close syncs the new file and renames it into place.
    DosFile file;
    if (const SaveOutcome created = CreateListFile(file); created != SaveOutcome::saved) return created;
    return FinishListFile(file, WriteListFile(file));
}

// ---- The rescue of a save given up ----

bool CreateRescueListFile(DosFile& file, std::string& path) {
    if (CreateRescueFile(file, path) == dosOk) return true;
    ReportFailureLine(Message(msgRescueFailed));
    return false;
}

void FinishRescueListFile(DosFile& file, int writeError, const std::string& path) {
    int error = writeError;
    if (error == dosOk) error = DosSync(file);
    if (error == dosOk) error = DosClose(file);
    if (error != dosOk) {
        DosDiscard(file);
        ReportFailureLine(Message(msgRescueFailed));
        return;
    }
    TextColor(7);
    WriteKeyRequestLine(ExpandTemplate(Message(msgPairsRescued), TrainerTextOfPath(path), "", ""));
    ReadWholeKey();
}

void RescueList() {
    DosFile file;
    std::string path;
    if (CreateRescueListFile(file, path)) FinishRescueListFile(file, WriteListFile(file), path);
}

ListBytesFault ListFromBytes(std::string_view bytes, ListFileContents& list) {
    list = ListFileContents{};
    if (bytes.substr(0, listSignature.size()) != listSignature) return ListBytesFault::noSignature;
    std::size_t pos = listSignature.size();
    // A length byte and its characters, or false where the bytes end first.
    auto take = [&](std::size_t maxLength, std::string& text) {
        if (pos >= bytes.size()) return false;
        std::size_t length = ByteAt(bytes.data() + pos++);
        if (bytes.size() - pos < length) return false;
        text = CutText(bytes.substr(pos, length), maxLength);
        pos += length;
        return true;
    };
    if (pos >= bytes.size()) return ListBytesFault::cutShort;
    list.language = ByteAt(bytes.data() + pos++);
    if (!take(maxDescription, list.description)) return ListBytesFault::cutShort;
    while (pos < bytes.size()) {
        std::pair<std::string, std::string> pair;
        if (!take(maxPairText, pair.first) || !take(maxPairText, pair.second)) return ListBytesFault::cutShort;
        list.pairs.push_back(std::move(pair));
    }
    return ListBytesFault::none;
}

std::string ListToBytes(const ListFileContents& list) {
    std::string bytes;
    PutListHeader(bytes, list.language, list.description);
    for (const auto& [foreign, translation] : list.pairs) PutListRecord(bytes, foreign, translation);
    return bytes;
}

void ReportFileNotFound() {
    WriteChar(7);
    SetTextColour(4);
    WriteLine(Message(msgFileNotFound) + " " + Message(msgPressAKey));
    ReadWholeKey();
}
