// The word list store: block boundaries, slot access, release and running out of memory.
#include <gtest/gtest.h>

#include <string>

#include "lists/store.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/scripted.h"
#include "screen/text.h"
#include "support/fixture.h"

namespace {

using StoreTest = StoreFixtureTest;

int ChainLength() {
    int blocks = 0;
    for (ListBlock* block = firstBlock; block != nullptr; block = block->next) ++blocks;
    return blocks;
}

// The block of the chain with this number (0 is firstBlock).
ListBlock* BlockNumber(int number) {
    ListBlock* block = firstBlock;
    for (int k = 0; k < number && block != nullptr; ++k) block = block->next;
    return block;
}

// Appends n pairs "f<i>" / "t<i>" the way the list builders do.
void AppendPairs(int n) {
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(AppendEntry());
        SetForeignWord(entryCount, "f" + std::to_string(entryCount));
        SetTranslation(entryCount, "t" + std::to_string(entryCount));
    }
}

TEST_F(StoreTest, EntriesLieInTheirBlockAndSlot) {
    AppendPairs(200);
    ASSERT_EQ(entryCount, 200);
    struct Case { std::uint16_t entry; int block; int slot; };
    const Case cases[] = {
        // entry  block  slot
        {1,       0,     1},
        {63,      0,     63},    // last slot of the first block
        {64,      1,     0},     // the second block starts with slot 0
        {127,     1,     63},
        {128,     2,     0},
        {200,     3,     8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SeekEntryBlock(c.entry);
        EXPECT_EQ(currentBlock, BlockNumber(c.block));
        EXPECT_EQ(ForeignWord(c.entry), "f" + std::to_string(c.entry));
        EXPECT_EQ(Translation(c.entry), "t" + std::to_string(c.entry));
        const PairSlot& slot = currentBlock->foreign[c.slot];
        EXPECT_EQ(std::string(slot.chars, slot.length), "f" + std::to_string(c.entry));
    }
}

TEST_F(StoreTest, TheWalkVisitsEveryEntryInOrderOnItsOwnBlock) {
    for (int count : {0, 1, 63, 64, 127, 128, 200}) {
        SCOPED_TRACE(count);
        ReleaseList();
        entryCount = 0;
        AppendPairs(count);
        int expected = 0;
        for (std::uint16_t i = 0; NextEntry(i);) {
            ASSERT_EQ(i, ++expected);
            EXPECT_EQ(currentBlock, BlockNumber(i / pairsPerBlock));
            EXPECT_EQ(ForeignWord(i), "f" + std::to_string(i));
        }
        EXPECT_EQ(expected, count);
        // The walk ends on the last entry's block; an empty list leaves it on the first.
        EXPECT_EQ(currentBlock, BlockNumber(count / pairsPerBlock));
    }
}

TEST_F(StoreTest, ChainGrowsOnlyAtMultiplesOf64) {
    struct Case { int pairs; int blocks; };
    const Case cases[] = {{0, 1}, {63, 1}, {64, 2}, {127, 2}, {128, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairs);
        ReleaseList();
        entryCount = 0;
        AppendPairs(c.pairs);
        EXPECT_EQ(entryCount, c.pairs);
        EXPECT_EQ(ChainLength(), c.blocks);
        // Appending leaves the current block on the last entry's block.
        EXPECT_EQ(currentBlock, BlockNumber(c.blocks - 1));
    }
}

TEST_F(StoreTest, SlotTextIsCutTo80Characters) {
    AppendPairs(1);
    SetForeignWord(1, std::string(81, 'a'));
    SetTranslation(1, std::string(200, 'b'));
    EXPECT_EQ(ForeignWord(1), std::string(80, 'a'));
    EXPECT_EQ(Translation(1), std::string(80, 'b'));
    SetTranslation(1, "");
    EXPECT_EQ(Translation(1), "");
}

TEST_F(StoreTest, ReleaseKeepsOnlyTheFirstBlockAndGivesMemoryBack) {
    long before = heapUsedBytes;
    AppendPairs(300);
    EXPECT_EQ(ChainLength(), 5);
    EXPECT_GT(heapUsedBytes, before);
    ListBlock* first = firstBlock;
    ReleaseList();
    EXPECT_EQ(firstBlock, first);
    EXPECT_EQ(currentBlock, firstBlock);
    EXPECT_EQ(firstBlock->next, nullptr);
    EXPECT_EQ(entryCount, 300);   // left for the next action to set
    EXPECT_EQ(heapUsedBytes, before);
}

TEST_F(StoreTest, ExhaustedMemoryAtABlockBoundaryKeepsTheEntriesBefore) {
    colourMode = true;
    faults.heapLimitBytes = heapUsedBytes + static_cast<long>(sizeof(ListBlock));   // room for one block
    messageTable[msgMemoryFull] = "Memory full";
    messageTable[msgPressAKey] = "Press a key";
    QueueKeys("x");
    AppendPairs(127);
    ASSERT_EQ(ChainLength(), 2);
    EXPECT_FALSE(AppendEntry());
    EXPECT_EQ(entryCount, 127);
    EXPECT_EQ(ChainLength(), 2);
    EXPECT_EQ(KeysLeft(), 0u);   // the key was awaited
    EXPECT_EQ(RowTrimmed(1), "Memory full Press a key");
    EXPECT_EQ(CellAttr(1, 1) & 0x0F, 4);
    EXPECT_EQ(textAttr & 0x0F, 7);
    // The pairs held are untouched.
    SeekEntryBlock(127);
    EXPECT_EQ(ForeignWord(127), "f127");
}

TEST_F(StoreTest, ExhaustedMemoryTakesAnExtendedKeyWhole) {
    faults.heapLimitBytes = heapUsedBytes;
    QueueKeys(Scan(0x3B) + "z");
    AppendPairs(63);
    EXPECT_FALSE(AppendEntry());
    EXPECT_EQ(entryCount, 63);
    EXPECT_EQ(KeysLeft(), 1u);
}

TEST_F(StoreTest, FullCounterIsRefusedInsteadOfWrappingToZero) {
    entryCount = 0xFFFF;
    QueueKeys("x");
    EXPECT_FALSE(AppendEntry());
    EXPECT_EQ(entryCount, 0xFFFF);
    EXPECT_EQ(ChainLength(), 1);
}

}  // namespace
