// Fuzz target: a language driver source read by SRC2KXL; whatever driver it writes must load
// in the trainer without a stop.
#include <sstream>

#include "driver/messages.h"
#include "fuzz/fuzz_support.h"
#include "tools/src2kxl/compile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    WriteFuzzFile("FUZZ.SRC", FuzzBytes(data, size));
    std::ostringstream out;
    FUZZ_CHECK(RunFuzzRead([&out] { RunSrc2kxl({"FUZZ.SRC", "FUZZ.KXL"}, out); }));
    FUZZ_CHECK(FuzzFileThere("FUZZ.KXL"));
    FUZZ_CHECK(RunFuzzRead([] { LoadLanguageDriver("FUZZ.KXL"); }));
    return 0;
}
