// The one word list held in memory: a chain of blocks of 64 pairs, walked from the first block.
//
// Entry i lives in block i div 64 (block 0 is firstBlock), slot i mod 64 of both sides; slot 0
// of firstBlock is never used.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/counted.h"

inline constexpr std::uint16_t maxListEntries = 16383;
inline constexpr int pairsPerBlock = 64;
inline constexpr std::size_t listBlockBytes = 10372;   // what the memory test asks for

// A counted text of at most 80 characters in a slot of 81 bytes, laid out as a list file holds
// a counted text. Only the first `length` characters are the text; the bytes after them mean
// nothing and are not cleared: a new block's slots are empty by their length alone, and a text
// read from a file brings along the bytes that followed it there.
struct PairSlot {
    std::uint8_t length = 0;
    char chars[maxPairText];
};

struct ListBlock {
    PairSlot translation[pairsPerBlock];
    PairSlot foreign[pairsPerBlock];
    ListBlock* next = nullptr;
};

// State
inline ListBlock* firstBlock = nullptr;     // allocated at start-up, never freed
inline ListBlock* currentBlock = nullptr;   // the block entry access works on
inline std::uint16_t entryCount = 0;        // pairs in the list
inline std::string listFileName;            // the list file's name (before a choice: the prefix)
inline std::string listDescription;         // at most 65 characters
inline std::uint8_t listLanguage = 0;       // 0 none, 1 German, 2 English, 3 French, 4 Russian, 5 Portuguese
// Damaged list files the store holds the pairs of only up to the damage: no save goes over one,
// so what follows the damage stays for whoever mends the file. Forgotten with the list.
inline std::vector<std::string> partlyLoadedFiles;
// An empty store with no blocks, as before start-up. The blocks are not given back here:
// ReleaseHeap gives every block back at a fresh start, before this forgets them.
inline void ForgetStore() {
    firstBlock = nullptr;
    currentBlock = nullptr;
    entryCount = 0;
    listFileName.clear();
    listDescription.clear();
    listLanguage = 0;
    partlyLoadedFiles.clear();
}

void AllocateFirstBlock();                  // start-up: firstBlock, next none, current = first
void ReleaseList();
void SeekEntryBlock(std::uint16_t n);

// Growth by one entry after the last (currentBlock is on the last block): false, after the
// notice that the list is full, when the list's limit is reached or the memory test refuses
// the block a new entry needs. directColours: the notice in red even on a monochrome screen.
bool AppendEntry(bool directColours = false);
// Entry i's block taken without the memory test when i starts a block, for readers that fill
// the store in order and count the entries themselves: a full heap is the run-time error stop.
void GrowForEntry(std::uint32_t i);
// The notice that the list takes no more pairs, in red with message 37, then one whole key: at
// the list's limit (entryCount is maxListEntries) that a list holds no more, else message 62,
// memory is full. directColours as for AppendEntry.
void ReportListFull(bool directColours = false);

// The walk over all entries in order: i = 0 starts it at entry 1 on firstBlock; each call
// moves i to the next entry and currentBlock to that entry's block, and answers false, leaving
// both as they are, once i is entryCount (read at every step). The slot access below then works.
//     for (std::uint16_t i = 0; NextEntry(i);) ... ForeignWord(i) ...
bool NextEntry(std::uint16_t& i);

// Slot access on currentBlock (the caller has brought it to entry i's block).
std::string ForeignWord(std::uint16_t i);
std::string Translation(std::uint16_t i);
void SetForeignWord(std::uint16_t i, std::string_view text);   // cut to 80 characters
void SetTranslation(std::uint16_t i, std::string_view text);

// ---- Records as a list file holds them ----
//
// A slot is laid out as the list file's counted text, so a text moves between the file's bytes
// and a slot as one copy of a whole slot (a fixed size, cheaper than a copy of the text's own
// length); the length byte is then mended where the text is longer than a slot. Inline: the
// list file reader and writer call them once for every pair.
static_assert(sizeof(PairSlot) == 1 + maxPairText && std::is_trivially_copyable_v<PairSlot>);
inline constexpr std::size_t countedSlotBytes = sizeof(PairSlot);
inline constexpr std::size_t countedPairBytes = 2 * countedSlotBytes;   // the most a record of the store takes

// The characters of a slot's text: a damaged length counts as the slot's 80.
inline std::size_t SlotLength(const PairSlot& slot) { return slot.length <= maxPairText ? slot.length : maxPairText; }

// The counted text at `counted` into the slot, its first maxPairText characters kept; the
// bytes it takes there. countedSlotBytes must be readable at `counted`.
inline std::size_t TakeCountedText(PairSlot& slot, const char* counted) {
    const std::size_t length = static_cast<std::uint8_t>(counted[0]);
    std::memcpy(&slot, counted, countedSlotBytes);
    if (length > maxPairText) slot.length = maxPairText;
    return 1 + length;
}

// The slot's text as a counted text at `out` (room for countedSlotBytes there); the bytes it takes.
inline std::size_t PutCountedText(char* out, const PairSlot& slot) {
    const std::size_t length = SlotLength(slot);
    std::memcpy(out, &slot, countedSlotBytes);
    out[0] = static_cast<char>(length);
    return 1 + length;
}

// Entry i's texts on currentBlock from a record at `record`: the foreign word's counted text,
// then the translation's. The whole record must be there, and countedSlotBytes readable from
// the start of each of its texts.
inline void TakeCountedPair(std::uint16_t i, const char* record) {
    const std::size_t foreignBytes = TakeCountedText(currentBlock->foreign[i % pairsPerBlock], record);
    TakeCountedText(currentBlock->translation[i % pairsPerBlock], record + foreignBytes);
}

// Entry i's record, as TakeCountedPair takes it, at `out` (room for countedPairBytes there);
// the bytes it takes.
inline std::size_t PutCountedPair(char* out, std::uint16_t i) {
    const std::size_t foreignBytes = PutCountedText(out, currentBlock->foreign[i % pairsPerBlock]);
    return foreignBytes + PutCountedText(out + foreignBytes, currentBlock->translation[i % pairsPerBlock]);
}
