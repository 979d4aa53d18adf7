// Fuzz target: the merge's appending read of a further list, through the whole merge, with
// memory for only a few blocks; the merged list it saves must load again.
#include <string>

#include "fuzz/fuzz_support.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "maintenance/merge.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    Window(1, 1, 80, 24);
    faults.heapLimitBytes = heapUsedBytes + 4 * static_cast<long>(sizeof(ListBlock));
    WriteFuzzFile("A.KX", FuzzListFileBytes(2, "first", 70));
    WriteFuzzFile("B.KX", FuzzBytes(data, size));
    // No language, the first list by name, the fuzzed one, no third list, then the name and
    // description of the merged list; Enter answers any notice on the way.
    QueueKeys("1A.KX\rB.KX\r\r\rN\r\rM.KX\rmerged\r");
    const bool ended = RunFuzzRead([] { MergeLists(); });
    ReleaseList();
    if (ended && FuzzFileThere("M.KX")) {
        faults.heapLimitBytes = -1;
        listFileName = "M.KX";
        entryCount = 0;
        FUZZ_CHECK(RunFuzzRead([] { LoadList(); }));
        FUZZ_CHECK(entryCount >= 70);
        ReleaseList();
    }
    return 0;
}
