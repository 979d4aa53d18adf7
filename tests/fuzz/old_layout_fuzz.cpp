// Fuzz target: an old word list of one of the six earlier layouts (KW_OLD_LAYOUT, 1 to 6), read
// by its import reader in the import language the input's length picks.
#include "fuzz/fuzz_support.h"
#include "lists/import.h"
#include "lists/oldformats.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/heap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    oldFormat = KW_OLD_LAYOUT;
    importLanguage = static_cast<std::uint8_t>(1 + size % 5);
    faults.heapLimitBytes = heapUsedBytes + 8 * static_cast<long>(sizeof(ListBlock));
    QueueKeys("\r\r");
    WriteFuzzFile("OLD.LST", FuzzBytes(data, size));
    RunFuzzRead([] {
        DosFile text;
        DosFile bytes;
        OpenOrStop(text, "OLD.LST", DosAccess::readOnly);
        OpenOrStop(bytes, "OLD.LST", DosAccess::readWrite);
        ReadOldList(text, bytes);
        CloseOrStop(text);
        CloseOrStop(bytes);
        FUZZ_CHECK(entryCount <= maxListEntries);
        for (std::uint16_t i = 1; i <= entryCount; ++i) {
            SeekEntryBlock(i);
            FUZZ_CHECK(ForeignWord(i).size() <= maxPairText);
            FUZZ_CHECK(Translation(i).size() <= maxPairText);
        }
    });
    ReleaseList();
    return 0;
}
