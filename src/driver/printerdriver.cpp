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
        if (sequence.bytes != nullptr) HeapFree(sequence.bytes, sequence.length);
        sequence = PrinterSequence{};
    }
}

void LoadPrinterDriver(std::string_view fileName) {
    DosFile file;
    OpenOrStop(file, fileName, DosAccess::readWrite);
    std::uint8_t signature[3];
    ReadOrStop(file, signature, sizeof signature);   // tested by the setup's list, not here
    ReadCountedOrStop(file, maxText);                 // the driver's name is not kept
    for (PrinterSequence& sequence : printerSequences) {
        std::uint8_t lengthBytes[2];
        ReadOrStop(file, lengthBytes, sizeof lengthBytes);
        const std::uint16_t length = static_cast<std::uint16_t>(lengthBytes[0] | lengthBytes[1] << 8);
        if (sequence.bytes != nullptr) HeapFree(sequence.bytes, sequence.length);
        sequence = PrinterSequence{};
        if (length > 0) {
            // The table owns the block before it is read into, so a stop on a short file
            // leaves nothing unaccounted for.
            sequence.bytes = static_cast<std::uint8_t*>(HeapGet(length));
            sequence.length = length;
            ReadOrStop(file, sequence.bytes, length);
        }
    }
    CloseOrStop(file);
}
