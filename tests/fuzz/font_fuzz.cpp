// Fuzz target: the screen font files RUSSISCH.VGA and RUSSISCH.EGA.
#include "driver/config.h"
#include "fuzz/fuzz_support.h"
#include "platform/screen.h"
#include "screen/font.h"

// Feeds the same bytes to LoadScreenFont as both font files and checks that a video mode reset
// always leaves fontLettersShown false.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    WriteFuzzFile("RUSSISCH.VGA", FuzzBytes(data, size));
    WriteFuzzFile("RUSSISCH.EGA", FuzzBytes(data, size));
    // An input of 4 bytes selects 1, one of 5 bytes 0.
    displayType = size % 2 == 0 ? 1 : 0;
    RunFuzzRead([] { LoadScreenFont(); });
    ResetVideoMode();
    FUZZ_CHECK(!fontLettersShown);
    return 0;
}
