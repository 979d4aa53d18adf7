// The word list store: the block chain, entry access, growth by one entry and the release.
#include "lists/store.h"

#include <new>

#include "driver/messages.h"
#include "platform/backend.h"
#include "platform/counted.h"
#include "platform/heap.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

// The memory test asks for the piece the allocation really takes, so a test that passes can
// never be followed by a failing allocation.
static_assert(sizeof(ListBlock) >= listBlockBytes);
inline constexpr std::size_t blockPieceBytes = sizeof(ListBlock);

static ListBlock* NewBlock() {
    void* piece = HeapGet(blockPieceBytes);
    return new (piece) ListBlock;
}

static void FreeBlock(ListBlock* block) {
    block->~ListBlock();
    HeapFree(block);
}

void AllocateFirstBlock() {
    if (firstBlock == nullptr) {
        firstBlock = NewBlock();
    }
    // A second call (tests start every case this way) gives back the chain behind it.
    ReleaseList();
}

void ReleaseList() {
    unsavedPairs = false;
    partlyLoadedFiles.clear();
    currentBlock = firstBlock;
    if (currentBlock == nullptr) return;
    while (currentBlock->next != nullptr) {
        ListBlock* following = currentBlock->next->next;
        FreeBlock(currentBlock->next);
        currentBlock->next = following;
    }
}

void SeekEntryBlock(std::uint16_t n) {
    currentBlock = firstBlock;
    unsigned k = 0;
    // A chain shorter than asked for stops at its last block instead of running off its end.
    while (k + pairsPerBlock <= n && currentBlock->next != nullptr) {
        k += pairsPerBlock;
        currentBlock = currentBlock->next;
    }
}

bool NextEntry(std::uint16_t& i) {
    if (i == 0) currentBlock = firstBlock;
    if (i >= entryCount) return false;
    ++i;
    if (i % pairsPerBlock == 0) currentBlock = currentBlock->next;
    return true;
}

// The new last block, after the one currentBlock is on, and currentBlock on it.
static void LinkNewBlock() {
    ListBlock* block = NewBlock();
    currentBlock->next = block;
    currentBlock = block;
}

bool AppendEntry(bool directColours) {
    // A list holds at most maxListEntries pairs: the practice modes keep a flag per entry up to
    // that number, and a longer list (only a foreign or damaged file can be one) is refused
    // with the notice of the limit, keeping the pairs before.
    bool full = entryCount >= maxListEntries;
    if (!full && (entryCount + 1) % pairsPerBlock != 0) {
        ++entryCount;
        return true;
    }
    if (!full && HeapCanHold(blockPieceBytes)) {
        LinkNewBlock();
        ++entryCount;
        return true;
    }
    ReportListFull(directColours);
    return false;
}

void GrowForEntry(std::uint32_t i) {
    if (i % pairsPerBlock == 0) LinkNewBlock();
}

void ReportListFull(bool directColours) {
    auto colour = directColours ? TextColor : SetTextColour;
    colour(4);
    // A driver without the newer text says memory is full at the limit too, as it always did.
    const std::string& full =
        entryCount >= maxListEntries ? MessageOr(msgListLimit, msgMemoryFull) : Message(msgMemoryFull);
    WriteLine(full + " " + Message(msgPressAKey));
    colour(7);
    ReadWholeKey();
}

static std::string SlotText(const PairSlot& slot) { return std::string(slot.chars, SlotLength(slot)); }

// A longer text keeps its first maxPairText characters (as CutText cuts).
static void SetSlotText(PairSlot& slot, std::string_view text) {
    unsavedPairs = true;
    std::string_view kept = text.substr(0, maxPairText);
    slot.length = static_cast<std::uint8_t>(kept.size());
    kept.copy(slot.chars, kept.size());
}

std::string ForeignWord(std::uint16_t i) { return SlotText(currentBlock->foreign[i % pairsPerBlock]); }
std::string Translation(std::uint16_t i) { return SlotText(currentBlock->translation[i % pairsPerBlock]); }

void SetForeignWord(std::uint16_t i, std::string_view text) {
    SetSlotText(currentBlock->foreign[i % pairsPerBlock], text);
}

void SetTranslation(std::uint16_t i, std::string_view text) {
    SetSlotText(currentBlock->translation[i % pairsPerBlock], text);
}
