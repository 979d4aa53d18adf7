// Fuzz target: a printer driver (.KXD) read into the table of printer sequences.
#include "driver/printerdriver.h"
#include "fuzz/fuzz_support.h"
#include "lists/store.h"
#include "platform/heap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    WriteFuzzFile("FUZZ.KXD", FuzzBytes(data, size));
    // Loaded twice: the second load must give back every block of the first.
    RunFuzzRead([] { LoadPrinterDriver("FUZZ.KXD"); });
    RunFuzzRead([] { LoadPrinterDriver("FUZZ.KXD"); });
    for (int code = 209; code <= 255; ++code) {
        const int index = PrinterSequenceIndex(static_cast<std::uint8_t>(code));
        if (index < 0) continue;
        FUZZ_CHECK(PrinterSequenceOf(static_cast<std::uint8_t>(code)).size() ==
                   printerSequences[static_cast<std::size_t>(index)].length);
    }
    ClearPrinterSequences();
    FUZZ_CHECK(heapUsedBytes == static_cast<long>(sizeof(ListBlock)));
    return 0;
}
