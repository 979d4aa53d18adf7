// Fuzz target: the list browser's scan of the list file headers in the directory.
#include "chooser/choosefile.h"
#include "fuzz/fuzz_support.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/heap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    const std::string_view bytes = FuzzBytes(data, size);
    // The file in full and cut in half: a header that ends early is no list to offer.
    WriteFuzzFile("FUZZ.KX", bytes);
    WriteFuzzFile("HALF.KX", bytes.substr(0, bytes.size() / 2));
    listLanguage = size > 4 ? data[4] : 0;
    FileEntry* entries = nullptr;
    RunFuzzRead([&entries] { entries = ScanListFiles(); });
    for (FileEntry* entry = entries; entry != nullptr; entry = entry->next) {
        FUZZ_CHECK(entry->description.size() <= maxDescription);
        FUZZ_CHECK(entry->name == "FUZZ.KX" || entry->name == "HALF.KX");
        FUZZ_CHECK(entry->next == nullptr || entry->next->previous == entry);
    }
    FreeFileEntries(entries);
    FUZZ_CHECK(heapUsedBytes == static_cast<long>(sizeof(ListBlock)));
    return 0;
}
