// The one word list held in memory: a chain of blocks of 64 pairs, walked from the first block.
//
// Entry i lives in block i div 64 (block 0 is firstBlock), slot i mod 64 of both sides; slot 0
// of firstBlock is never used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint16_t maxListEntries = 16383;
inline constexpr int pairsPerBlock = 64;
inline constexpr std::size_t listBlockBytes = 10372;   // what the memory test asks for

// A counted text of at most 80 characters in a slot of 81 bytes.
struct PairSlot {
    std::uint8_t length = 0;
    char chars[80] = {};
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

void AllocateFirstBlock();                  // start-up: firstBlock, next none, current = first
void ReleaseList();
void SeekEntryBlock(std::uint16_t n);
bool AppendEntry();
// Slot access on currentBlock (the caller has brought it to entry i's block).
std::string ForeignWord(std::uint16_t i);
std::string Translation(std::uint16_t i);
void SetForeignWord(std::uint16_t i, std::string_view text);   // cut to 80 characters
void SetTranslation(std::uint16_t i, std::string_view text);
