// Loading a printer driver (.KXD) into the table of printer sequences.
#include "driver/printerdriver.h"

#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/heap.h"

int PrinterSequenceIndex(std::uint8_t code) {
    if (code < 209 || code == 225) return -1;
    return code < 225 ? code - 209 : code - 210;
}

std::string_view PrinterSequenceOf(std::uint8_t code) {
    const int index = PrinterSequenceIndex(code);
    if (index < 0) return {};
    const PrinterSequence& sequence = printerSequences[static_cast<std::size_t>(index)];
    if (sequence.length == 0) return {};
    return {reinterpret_cast<const char*>(sequence.bytes), sequence.length};
}

void ClearPrinterSequences() {
    for (PrinterSequence& sequence : printerSequences) {
        if (sequence.bytes != nullptr) HeapFree(sequence.bytes);
        sequence = PrinterSequence{};
    }
}

bool PrinterDriverTransliterates() {
    bool letters = false;
    for (const PrinterSequence& sequence : printerSequences) {
        for (std::uint16_t i = 0; i < sequence.length; ++i) {
            if (sequence.bytes[i] < ' ' || sequence.bytes[i] > '~') return false;
        }
        if (sequence.length > 0) letters = true;
    }
    return letters;
}

bool LoadPrinterDriver(std::string_view fileName) {
    ClearPrinterSequences();
    DosFile file;
    if (DosOpen(file, fileName, DosAccess::readOnly) != dosOk) return false;
    char signature[3];
    std::string name;   // the driver's name is not kept
    // The setup offers only files with the signature, but KXCONFIG.DAT may name a file that
    // was replaced since.
    bool loaded = DosReadExactly(file, signature, sizeof signature) == dosOk &&
                  std::string_view(signature, sizeof signature) == printerDriverSignature &&
                  DosReadCounted(file, maxText, name) == dosOk;
    for (PrinterSequence& sequence : printerSequences) {
        std::uint8_t lengthBytes[2];
        if (!loaded || DosReadExactly(file, lengthBytes, sizeof lengthBytes) != dosOk) {
            loaded = false;
            break;
        }
        const std::uint16_t length = static_cast<std::uint16_t>(lengthBytes[0] | lengthBytes[1] << 8);
        if (length == 0) continue;
        // The table owns the block before it is read into, so nothing is unaccounted for
        // when the file ends inside it.
        sequence.bytes = static_cast<std::uint8_t*>(HeapGet(length));
        sequence.length = length;
        loaded = DosReadExactly(file, sequence.bytes, length) == dosOk;
    }
    DosClose(file);
    // Half a driver would print some letters and drop others: all of it or none.
    if (!loaded) ClearPrinterSequences();
    return loaded;
}
