// The package's file list INSTFI.DAT and the copying of its files with a progress bar.
#include "package/filelist.h"

#include <string>

#include "lists/listfile.h"
#include "platform/heap.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "screen/text.h"

namespace {

// The name in a record: its length byte says how many of the 12 name bytes count (at most 12).
std::string_view RecordName(const char (&record)[fileListRecordSize]) {
    // The cast matters where char is signed: a length byte of 200 would become negative and then a
    // huge size. Kept as 200, it is cut to 12 on the next line.
    std::size_t length = static_cast<std::uint8_t>(record[0]);
    if (length > fileListRecordSize - 1) length = fileListRecordSize - 1;
    return std::string_view(record + 1, length);
}

}  // namespace

std::string ReadFileListRecord(DosFile& list, Where where) {
    char record[fileListRecordSize];
    ReadOrStop(list, record, sizeof record, where);
    // RecordName gives a view into the local record, so the name is copied before the record goes
    // out of scope.
    return std::string(RecordName(record));
}

bool IsPlainDosName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // A name counted by length can hold a NUL, but a C string ends there, so the name checked and
    // the name opened could differ.
    return name.find_first_of(":\\/") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool FileListNamesArePlain(std::string_view listName) {
    DosFile list;
    if (DosOpen(list, listName, DosAccess::readOnly) != dosOk) return false;
    bool plain = true;
    char record[fileListRecordSize];
    std::size_t got = 0;
    // The first name that is not plain ends the walk. A last piece shorter than 13 bytes ends it
    // too, without being judged.
    while (plain && DosRead(list, record, sizeof record, got) == dosOk && got == sizeof record) {
        plain = IsPlainDosName(RecordName(record));
    }
    DosClose(list);
    return plain;
}

bool IsWordListThere(std::string_view target) {
    DosFile file;
    if (DosOpen(file, target, DosAccess::readOnly) != dosOk) return false;
    char head[listSignature.size()];
    // A file shorter than the signature fails the exact read and so does not count as a word list.
    const bool list = DosReadExactly(file, head, sizeof head) == dosOk &&
                      std::string_view(head, sizeof head) == listSignature;
    DosClose(file);
    return list;
}

void WriteKeptWordLists(const std::vector<std::string>& kept) {
    if (kept.empty()) return;
    WriteLine("Deze woordenlijsten waren er al en zijn niet vervangen:");
    WriteLine("These word lists were there already and were not replaced:");
    std::string names;
    for (const std::string& name : kept) names += "  " + name;
    WriteLine(names);
}

int ProgressBarLength(std::uint32_t copied, std::uint32_t size) {
    if (size == 0) return progressBarWidth;
    // Doubling both sides lets adding size round halves up in whole numbers: 1 of 4 bytes gives
    // (156 + 4) / 8 = 20 cells for 19.5. The product needs 64 bits, since 156 x copied passes 32
    // bits from about 27.5 million bytes.
    std::uint64_t twice = 2ull * progressBarWidth * copied;
    return static_cast<int>((twice + size) / (2ull * size));
}

void DrawProgressFrame() {
    auto put = [](int x, int y, std::uint8_t ch) {
        GotoXY(x, y);
        WriteChar(ch);
    };
    put(1, 12, 218);
    // The corners take columns 1 and screenWidth, so the lines fill only the columns between them;
    // the bar starts inside the frame at column 2.
    for (int x = 2; x < screenWidth; ++x) put(x, 12, 196);
    put(screenWidth, 12, 191);
    put(1, 13, 179);
    put(screenWidth, 13, 179);
    put(1, 14, 192);
    for (int x = 2; x < screenWidth; ++x) put(x, 14, 196);
    put(screenWidth, 14, 217);
}

CopyResult CopyWithProgressBar(std::string_view source, std::string_view target, bool colouredBar) {
    // The source is opened before the target is created, so a missing source leaves the target
    // untouched. Only these two failures are returned to the caller; later ones go to the run-time
    // error stop.
    DosFile from;
    // Only read: a file on a write-protected update medium must still be copied.
    if (int error = DosOpen(from, source, DosAccess::readOnly); error != dosOk) return {error, true};
    DosFile to;
    if (int error = DosCreate(to, target); error != dosOk) {
        DosClose(from);
        return {error, false};
    }
    std::uint32_t size = 0;
    if (int error = DosFileSize(from, size); error != dosOk) RunError(error);
    auto* buffer = static_cast<char*>(HeapGet(copyBufferSize));
    std::uint32_t copied = 0;
    // The body runs before the end-of-file test, so an empty file also passes through once and
    // shows its full bar.
    do {
        std::size_t got = 0;
        if (int error = DosRead(from, buffer, copyBufferSize, got); error != dosOk) RunError(error);
        WriteOrStop(to, buffer, got);
        copied += static_cast<std::uint32_t>(got);
        GotoXY(2, progressBarRow);
        if (colouredBar) SetTextColour(14);
        // The whole bar is drawn again from column 2 after each piece: a file of 100000 bytes
        // shows 51 cells after the first 65535 and 78 after the rest.
        for (int cell = ProgressBarLength(copied, size); cell > 0; --cell) WriteChar(219);
        if (colouredBar) TextColor(7);
        UpdateScreen();
    } while (!DosEof(from));
    HeapFree(buffer);
    GotoXY(2, progressBarRow);
    // Without the blanking, the cells of this full bar would stay behind the shorter first bar of
    // the next file.
    for (int cell = 0; cell < progressBarWidth; ++cell) WriteChar(' ');
    CloseOrStop(from);
    CloseOrStop(to);
    return {};
}
