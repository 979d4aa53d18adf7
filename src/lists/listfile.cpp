// List files: the "KX09" header and the word pair records, loaded into and saved from the store.
#include "lists/listfile.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/messages.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// Reading a list file in large pieces: one system call per piece instead of one per byte.
struct ListReader {
    DosFile* file = nullptr;
    std::string piece;          // the bytes read and not yet used
    std::size_t pos = 0;
    bool fileDone = false;      // the file has no bytes beyond `piece`
};

constexpr std::size_t readPieceBytes = 64 * 1024;

// Tops the buffer up so that it holds at least `wanted` bytes or the whole rest of the file.
void FillReader(ListReader& reader, std::size_t wanted) {
    while (reader.piece.size() - reader.pos < wanted && !reader.fileDone) {
        reader.piece.erase(0, reader.pos);
        reader.pos = 0;
        std::size_t have = reader.piece.size();
        reader.piece.resize(have + readPieceBytes);
        std::size_t got = 0;
        int error = DosRead(*reader.file, reader.piece.data() + have, readPieceBytes, got);
        reader.piece.resize(have + got);
        if (error != dosOk) RunError(error);
        if (got == 0) reader.fileDone = true;
    }
}

bool ReaderAtEnd(ListReader& reader) {
    FillReader(reader, 1);
    return reader.pos == reader.piece.size();
}

// `count` bytes of the file; a file that ends before them is the stop for a read past its end.
std::string_view TakeBytes(ListReader& reader, std::size_t count) {
    FillReader(reader, count);
    if (reader.piece.size() - reader.pos < count) RunError(dosReadPastEnd);
    std::string_view bytes(reader.piece.data() + reader.pos, count);
    reader.pos += count;
    return bytes;
}

std::uint8_t TakeByte(ListReader& reader) {
    return static_cast<std::uint8_t>(TakeBytes(reader, 1)[0]);
}

// A length byte and that many characters, all of them: a damaged, too long text is read whole so
// the records after it stay in step, and the caller keeps what fits. Valid until the next take.
std::string_view TakeCounted(ListReader& reader) {
    std::uint8_t length = TakeByte(reader);
    return TakeBytes(reader, length);
}

// A slot's text as the file holds it.
void PutSlot(std::string& out, const PairSlot& slot) {
    std::uint8_t length = slot.length <= maxPairText ? slot.length : std::uint8_t(maxPairText);
    out.push_back(static_cast<char>(length));
    out.append(slot.chars, length);
}

void PutCounted(std::string& out, std::string_view text, std::size_t maxLength) {
    std::string kept = CutText(text, maxLength);
    out.push_back(static_cast<char>(kept.size()));
    out.append(kept);
}

}  // namespace

bool FileExists(std::string_view fileName) {
    DosFile file;
    if (DosOpen(file, fileName, DosAccess::readWrite) != dosOk) return false;
    DosClose(file);
    return true;
}

void LoadList() {
    DosFile file;
    OpenOrStop(file, listFileName, DosAccess::readWrite);
    ListReader reader;
    reader.file = &file;
    TakeBytes(reader, 4);   // the signature is only compared by the list browser
    listLanguage = TakeByte(reader);
    listDescription = CutText(TakeCounted(reader), maxDescription);
    entryCount = 0;
    while (!ReaderAtEnd(reader)) {
        if (!AppendEntry()) break;
        SetForeignWord(entryCount, TakeCounted(reader));
        SetTranslation(entryCount, TakeCounted(reader));
    }
    CloseOrStop(file);
}

void SaveList() {
    DosFile file;
    for (;;) {
        int error = DosCreate(file, listFileName);
        if (error == dosOk) break;
        // A read-only file in the way is answered like a write-protected disk: the user can
        // lift the protection and go on, instead of losing the pairs just typed.
        if (error != dosWriteProtected && error != dosAccessDenied) RunError(error);
        SetTextColour(4);
        WriteLine(Message(msgWriteProtected) + " " + Message(msgPressAKey));
        ReadWholeKey();
    }

    // The whole file is built in memory and written at once; a failure gives up the hidden
    // new file, so the old list stays as it was.
    std::string bytes = "KX09";
    bytes.reserve(6 + maxDescription + std::size_t(entryCount) * 2 * (1 + maxPairText));
    bytes.push_back(static_cast<char>(listLanguage));
    PutCounted(bytes, listDescription, maxDescription);
    currentBlock = firstBlock;
    for (std::uint32_t i = 1; i <= entryCount; ++i) {
        if (i % pairsPerBlock == 0) currentBlock = currentBlock->next;
        PutSlot(bytes, currentBlock->foreign[i % pairsPerBlock]);
        PutSlot(bytes, currentBlock->translation[i % pairsPerBlock]);
    }
    int error = DosWrite(file, bytes.data(), bytes.size());
    if (error == dosOk) error = DosClose(file);
    if (error != dosOk) {
        DosDiscard(file);
        RunError(error);
    }
}

void ReportFileNotFound() {
    WriteChar(7);
    SetTextColour(4);
    WriteLine(Message(msgFileNotFound) + " " + Message(msgPressAKey));
    ReadWholeKey();
}
