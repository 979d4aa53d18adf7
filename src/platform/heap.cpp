// The trainer's heap: plain malloc with a byte count and a limit tests use to exhaust it.
#include "platform/heap.h"

#include <cstdlib>

#include "platform/dosfiles.h"
#include "platform/runerror.h"

bool HeapCanHold(std::size_t bytes) {
    return heapLimitBytes < 0 || heapUsedBytes + static_cast<long>(bytes) <= heapLimitBytes;
}

void* HeapGet(std::size_t bytes, std::source_location where) {
    if (!HeapCanHold(bytes)) RunError(dosHeapExhausted, where);
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) RunError(dosHeapExhausted, where);
    heapUsedBytes += static_cast<long>(bytes);
    return block;
}

void HeapFree(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    std::free(block);
    heapUsedBytes -= static_cast<long>(bytes);
    if (heapUsedBytes < 0) heapUsedBytes = 0;
}
