// Fuzz target: KXCONFIG.DAT read at start-up, with a language driver and a printer driver
// beside it for the names the file may give.
#include "driver/config.h"
#include "driver/printerdriver.h"
#include "fuzz/fuzz_support.h"
#include "platform/counted.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    WriteFuzzFile("E.KXL", FuzzLanguageDriverBytes());
    std::string printerDriver = "KXD";
    printerDriver.push_back('\x01');
    printerDriver.push_back('p');
    for (int i = 0; i < printerSequenceCount; ++i) printerDriver += std::string("\x01\x00" "x", 3);
    WriteFuzzFile("P.KXD", printerDriver);
    WriteFuzzFile("KXCONFIG.DAT", FuzzBytes(data, size));
    RunFuzzRead([] { ReadConfigFile(); });
    FUZZ_CHECK(languageDriverName.size() <= maxDosName);
    FUZZ_CHECK(printerPort.size() <= maxPortName);
    ClearPrinterSequences();
    return 0;
}
