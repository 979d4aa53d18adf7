// Fuzz target: a language driver (.KXL) read by the driver loader.
#include "driver/messages.h"
#include "fuzz/fuzz_support.h"
#include "platform/counted.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    WriteFuzzFile("FUZZ.KXL", FuzzBytes(data, size));
    // The result is dropped because a stop is a normal outcome for a damaged driver.
    RunFuzzRead([] { LoadLanguageDriver("FUZZ.KXL"); });
    // Checked after a stopped load too, so whatever messages were stored before the stop must also
    // fit.
    for (const std::string& message : messageTable) FUZZ_CHECK(message.size() <= maxMessage);
    for (const std::string& keySet : keySets) FUZZ_CHECK(keySet.size() <= maxKeySet);
    return 0;
}
