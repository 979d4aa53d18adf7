// The list size limit: no way of filling the store takes more than maxListEntries pairs, since
// the practice modes keep one flag per entry up to that number.
#include <gtest/gtest.h>

#include <string>

#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/scripted.h"
#include "support/fixture.h"
#include "support/list_bytes.h"

namespace {

using ListLimitTest = StoreFixtureTest;

TEST_F(ListLimitTest, AFullListTakesNoFurtherEntry) {
    for (std::uint16_t count : {maxListEntries, std::uint16_t(maxListEntries + 1), std::uint16_t(0xFFFF)}) {
        SCOPED_TRACE(count);
        ReleaseList();
        SeekEntryBlock(0);
        entryCount = count;
        QueueKeys("x");
        EXPECT_FALSE(AppendEntry());
        EXPECT_EQ(entryCount, count);
        EXPECT_EQ(firstBlock->next, nullptr);
        EXPECT_EQ(KeysLeft(), 0u);   // the notice waited for its key
    }
}

TEST_F(ListLimitTest, LoadingALongerFileKeepsTheFirstPairsAfterTheNotice) {
    WriteFile("LONG.KXL", ListFileBytes(2, "long", WordPairs(maxListEntries + 20)));
    listFileName = "LONG.KXL";
    QueueKeys("k");
    LoadList();
    EXPECT_EQ(entryCount, maxListEntries);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), ErrorLine(msgMemoryFull));
    SeekEntryBlock(maxListEntries);
    EXPECT_EQ(ForeignWord(maxListEntries), "w" + std::to_string(maxListEntries));
    EXPECT_EQ(Translation(maxListEntries), "t" + std::to_string(maxListEntries));
    // A list of exactly the limit loads without a notice.
    ReleaseList();
    WriteFile("FULL.KXL", ListFileBytes(2, "long", WordPairs(maxListEntries)));
    listFileName = "FULL.KXL";
    LoadList();
    EXPECT_EQ(entryCount, maxListEntries);
}

}  // namespace
