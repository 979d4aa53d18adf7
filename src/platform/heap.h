// The heap as the trainer sees it: a memory test before a list block, and a limit tests can set.
#pragma once

#include <cstddef>
#include <source_location>

// State
inline long heapLimitBytes = -1;   // fault injection: bytes the heap may hand out in all, -1 no limit
inline long heapUsedBytes = 0;     // bytes handed out through HeapGet and not given back

// Whether one piece of `bytes` can still be obtained (the memory test before a list block).
bool HeapCanHold(std::size_t bytes);
// Takes `bytes` from the heap; a failure is the run-time error stop 203.
void* HeapGet(std::size_t bytes, std::source_location where = std::source_location::current());
void HeapFree(void* block, std::size_t bytes);
