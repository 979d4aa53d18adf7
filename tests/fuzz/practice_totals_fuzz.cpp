// Fuzz target: the lifelong practice totals TOTGOED.DAT, read and written back unchanged.
#include "fuzz/fuzz_support.h"
#include "practice/shared.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    const std::string_view bytes = FuzzBytes(data, size);
    WriteFuzzFile("TOTGOED.DAT", bytes);
    TotalsRecord totals;
    if (RunFuzzRead([&totals] { totals = LoadPracticeTotals(); })) {
        // A read that ends normally needs 8 bytes; a shorter file has to stop it.
        FUZZ_CHECK(size >= 8);
        FUZZ_CHECK(RunFuzzRead([&totals] { SavePracticeTotals(totals); }));
        // Saving leaves just the 8 bytes that were read: an 11-byte input comes back without its
        // last 3.
        FUZZ_CHECK(ReadFuzzFile("TOTGOED.DAT") == bytes.substr(0, 8));
    }
    return 0;
}
