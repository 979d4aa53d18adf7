// Fuzz target: a list file read by LoadList, saved again and read back (the second reading
// must give the same list), with memory for only a few blocks so that a full memory is met.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/faults.h"
#include "platform/heap.h"

namespace {

std::vector<std::string> StoredTexts() {
    std::vector<std::string> texts;
    for (std::uint16_t i = 1; i <= entryCount; ++i) {
        SeekEntryBlock(i);
        texts.push_back(ForeignWord(i));
        texts.push_back(Translation(i));
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    faults.heapLimitBytes = heapUsedBytes + 6 * static_cast<long>(sizeof(ListBlock));
    QueueKeys("\r\r\r\r");
    WriteFuzzFile("FUZZ.KX", FuzzBytes(data, size));
    listFileName = "FUZZ.KX";
    if (RunFuzzRead([] { LoadList(); })) {
        FUZZ_CHECK(listDescription.size() <= maxDescription);
        const std::vector<std::string> texts = StoredTexts();
        const std::uint8_t language = listLanguage;
        const std::string description = listDescription;
        for (const std::string& text : texts) FUZZ_CHECK(text.size() <= maxPairText);
        listFileName = "OUT.KX";
        FUZZ_CHECK(RunFuzzRead([] { FUZZ_CHECK(SaveList() == SaveOutcome::saved); }));
        ReleaseList();
        entryCount = 0;
        FUZZ_CHECK(RunFuzzRead([] { LoadList(); }));
        FUZZ_CHECK(listLanguage == language);
        FUZZ_CHECK(listDescription == description);
        FUZZ_CHECK(StoredTexts() == texts);
    }
    ReleaseList();
    return 0;
}
