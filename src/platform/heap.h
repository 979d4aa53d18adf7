// The heap as the trainer sees it: a memory test before a list block, a limit tests can set,
// and the list of the blocks handed out, so that the blocks an ended run left can go back.
#pragma once

#include <cstddef>
#include <new>
#include <source_location>
#include <unordered_map>

// A block handed out: its size and, for objects taken with HeapNew, how to destroy them.
struct HeapBlock {
    std::size_t bytes = 0;
    void (*destroy)(void*) = nullptr;
};

// State
inline long heapUsedBytes = 0;   // bytes handed out through HeapGet and not given back
// Every block handed out and not given back. Never destroyed: blocks still out when the
// program ends stay reachable (the end gives the memory back; leak checkers see no leak).
inline std::unordered_map<void*, HeapBlock>& heapBlocks = *new std::unordered_map<void*, HeapBlock>;

// Whether one piece of `bytes` can still be obtained (the memory test before a list block).
bool HeapCanHold(std::size_t bytes);
// Takes `bytes` from the heap; a failure is the run-time error stop 203.
void* HeapGet(std::size_t bytes, std::source_location where = std::source_location::current());
// Gives a block of HeapGet back; a null block is ignored.
void HeapFree(void* block);
// Gives back every block still handed out (destroying the objects of HeapNew) and starts the
// count at 0. A run the scripted back end ends by throwing leaves the blocks of the action it
// was in (a screen copy, the browser's entries, a copy buffer); the next test's fresh state
// gives them back here, so no action needs a clean-up of its own on that way out.
void ReleaseHeap();

// An object of type T on the heap, destroyed and given back by HeapDelete (or ReleaseHeap).
void* HeapGetObject(std::size_t bytes, void (*destroy)(void*), std::source_location where);
template <typename T>
T* HeapNew(std::source_location where = std::source_location::current()) {
    void* block = HeapGetObject(sizeof(T), [](void* object) { static_cast<T*>(object)->~T(); }, where);
    return new (block) T;
}
template <typename T>
void HeapDelete(T* object) {
    if (object == nullptr) return;
    object->~T();
    HeapFree(object);
}
