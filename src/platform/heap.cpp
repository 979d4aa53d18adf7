// The trainer's heap: plain malloc with a byte count, a limit tests use to exhaust it, and the
// list of the blocks out.
#include "platform/heap.h"

#include <cstdlib>

#include "platform/doserrors.h"
#include "platform/faults.h"
#include "platform/runerror.h"

bool HeapCanHold(std::size_t bytes) {
    return faults.heapLimitBytes < 0 || heapUsedBytes + static_cast<long>(bytes) <= faults.heapLimitBytes;
}

void* HeapGetObject(std::size_t bytes, void (*destroy)(void*), std::source_location where) {
    if (!HeapCanHold(bytes)) RunError(dosHeapExhausted, where);
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) RunError(dosHeapExhausted, where);
    heapBlocks[block] = HeapBlock{bytes, destroy};
    heapUsedBytes += static_cast<long>(bytes);
    return block;
}

void* HeapGet(std::size_t bytes, std::source_location where) { return HeapGetObject(bytes, nullptr, where); }

void HeapFree(void* block) {
    if (block == nullptr) return;
    auto listed = heapBlocks.find(block);
    // Only blocks of this heap go back (the list knows their size); anything else is left alone.
    if (listed == heapBlocks.end()) return;
    heapUsedBytes -= static_cast<long>(listed->second.bytes);
    heapBlocks.erase(listed);
    std::free(block);
}

void ReleaseHeap() {
    for (auto& [block, listed] : heapBlocks) {
        if (listed.destroy != nullptr) listed.destroy(block);
        std::free(block);
    }
    heapBlocks.clear();
    heapUsedBytes = 0;
}
