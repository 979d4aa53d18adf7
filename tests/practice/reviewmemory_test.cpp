// The review file: answers kept across visits, a torn last record, damage, the snapshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/messages.h"
#include "platform/faults.h"
#include "practice/reviewmemory.h"
#include "support/fixture.h"

namespace {

class ReviewMemoryTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        SetDay(2026, 12, 25, 10);
    }
    // The scripted clock on a day at an hour.
    void SetDay(int year, int month, int day, int hour) {
        faults.clockScripted = true;
        faults.scriptedDate = DosDate{year, month, day, 5};
        faults.scriptedWallTime = DosTime{hour, 0, 0, 0};
    }
    ReviewMemory Loaded() {
        ReviewMemory memory;
        LoadReviewMemory(memory);
        return memory;
    }
    const PairKey first = PairKeyOf(1, 1, "Haus", "house");
    const PairKey second = PairKeyOf(1, 2, "Haus", "house");
};

TEST_F(ReviewMemoryTest, PairsAreKnownByLanguageTextsAndDirection) {
    const PairKey keys[] = {
        first, second, PairKeyOf(3, 1, "Haus", "house"), PairKeyOf(1, 1, "Haus", "home"),
        PairKeyOf(1, 1, "Hau", "shouse"),   // the texts' lengths are part of the key
    };
    for (std::size_t a = 0; a < std::size(keys); ++a)
        for (std::size_t b = a + 1; b < std::size(keys); ++b) EXPECT_NE(keys[a], keys[b]) << a << " " << b;
    EXPECT_EQ(first, PairKeyOf(1, 1, "Haus", "house"));
}

TEST_F(ReviewMemoryTest, TheReviewDayStartsAtFourInTheMorning) {
    struct Case {
        int day, hour;
        std::int32_t expected;   // days since 1 January 1970
    };
    const Case cases[] = {{25, 4, 20812}, {25, 23, 20812}, {26, 3, 20812}, {26, 4, 20813}, {1, 12, 20788}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " " + std::to_string(c.hour));
        SetDay(2026, 12, c.day, c.hour);
        EXPECT_EQ(ReviewDayNow(), c.expected);
    }
}

TEST_F(ReviewMemoryTest, AnswersComeBackOnTheNextVisit) {
    ReviewMemory memory = Loaded();
    EXPECT_TRUE(memory.pairs.empty());
    EXPECT_FALSE(FileThere("KXREVIEW.DAT"));   // nothing is written before the first answer
    RecordAnswer(memory, first, GradeGood, 2500, false);
    RecordAnswer(memory, second, GradeAgain, 4000, true);
    RecordReviewSettings(memory, 0.85, 20);

    const ReviewMemory again = Loaded();
    ASSERT_EQ(again.pairs.size(), 2u);
    const PairMemory* right = FindPair(again, first);
    const PairMemory* wrong = FindPair(again, second);
    ASSERT_TRUE(right && wrong);
    EXPECT_EQ(right->dueDay, ReviewDayNow() + 2);   // a first right answer: about two days
    EXPECT_EQ(wrong->dueDay, ReviewDayNow() + 1);   // a wrong one: tomorrow
    EXPECT_EQ(right->stability, FindPair(memory, first)->stability);
    EXPECT_EQ(again.retention, 0.85);
    EXPECT_EQ(again.newPerDay, 20);
    EXPECT_EQ(NewPairsIntroduced(again, ReviewDayNow()), 1);   // only the review mode's
    EXPECT_EQ(ReadFile("KXREVIEW.DAT").size(), 32u + 3 * 40);   // an empty snapshot, three records
}

TEST_F(ReviewMemoryTest, ATornLastRecordIsLeftOutAndWrittenOver) {
    ReviewMemory memory = Loaded();
    RecordAnswer(memory, first, GradeGood, 1000, false);
    RecordAnswer(memory, second, GradeGood, 1000, false);
    const std::string whole = ReadFile("KXREVIEW.DAT");
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string garbled = whole;
    garbled[garbled.size() - 5] ^= 0x40;
    const Case cases[] = {
        {"cut inside the last record", whole.substr(0, whole.size() - 13)},
        {"the last record garbled", garbled},
        {"a record of zeros after a crash", whole.substr(0, whole.size() - 40) + std::string(40, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("KXREVIEW.DAT", c.bytes);
        ReviewMemory torn = Loaded();
        EXPECT_EQ(torn.pairs.size(), 1u);
        EXPECT_TRUE(FindPair(torn, first));
        EXPECT_FALSE(reviewFileReported);
        // The next answer goes where the torn one was.
        RecordAnswer(torn, second, GradeGood, 1000, false);
        EXPECT_EQ(ReadFile("KXREVIEW.DAT"), whole);
    }
}

TEST_F(ReviewMemoryTest, ADamagedFileIsKeptAsideOnceAndANewOneStarted) {
    ReviewMemory memory = Loaded();
    RecordAnswer(memory, first, GradeGood, 1000, false);
    RecordAnswer(memory, second, GradeGood, 1000, false);
    std::string damaged = ReadFile("KXREVIEW.DAT");
    damaged[32 + 10] ^= 0x01;   // inside the first record after the snapshot, not the last
    // Two answers folded into a snapshot, then one of its bytes changed.
    ReviewMemory folded = Loaded();
    std::string snapshot = ReviewSnapshotBytes(folded, ReviewDayNow());
    snapshot[32 + 17] ^= 0x10;
    const std::string cases[] = {damaged, snapshot, "not a review file at all"};
    for (const std::string& bytes : cases) {
        std::filesystem::remove(dir / "KXREVIEW.BAK");
        ResetReviewReports();
        WriteFile("KXREVIEW.DAT", bytes);
        StartScriptedScreen();
        SetDay(2026, 12, 25, 10);
        QueueKeys(" ");
        ReviewMemory fresh = Loaded();
        EXPECT_TRUE(fresh.pairs.empty());
        EXPECT_TRUE(fresh.recording);
        EXPECT_EQ(ReadFile("KXREVIEW.BAK"), bytes);
        EXPECT_FALSE(FileThere("KXREVIEW.DAT"));
        EXPECT_EQ(RowTrimmed(1), "The review file was damaged: it is kept as KXREVIEW.BAK, a new one is started.");
        EXPECT_EQ(RowTrimmed(2), "M37");   // the request for a key below: both do not fit one row
        RecordAnswer(fresh, first, GradeGood, 1000, false);
        EXPECT_EQ(Loaded().pairs.size(), 1u);
    }
    // Told once in a run: a second damaged file is kept aside without a word.
    WriteFile("KXREVIEW.DAT", "damaged again");
    StartScriptedScreen();
    SetDay(2026, 12, 25, 10);
    EXPECT_TRUE(Loaded().pairs.empty());   // no key is asked for
    EXPECT_EQ(RowTrimmed(1), "");
    EXPECT_EQ(ReadFile("KXREVIEW.BAK"), "damaged again");
}

TEST_F(ReviewMemoryTest, ManyAnswersAreFoldedIntoASnapshotThatKeepsEverySchedule) {
    ReviewMemory memory = Loaded();
    // 5000 answers over 50 pairs and 100 days: more than a snapshot waits for.
    for (int day = 0; day < 100; ++day) {
        SetDay(2026, 1, 1, 12);
        faults.scriptedDate = DosDate{2026, 1 + day / 28, 1 + day % 28, 1};
        for (int pair = 0; pair < 50; ++pair)
            RecordAnswer(memory, PairKeyOf(2, 1, "w" + std::to_string(pair), "t"), pair % 7 == 0 ? GradeAgain : GradeGood, 900, true);
    }
    const std::size_t logSize = ReadFile("KXREVIEW.DAT").size();
    EXPECT_EQ(logSize, 32u + 5000 * 40);
    const ReviewMemory folded = Loaded();
    const std::size_t snapshotSize = ReadFile("KXREVIEW.DAT").size();
    EXPECT_LT(snapshotSize, logSize / 2);
    EXPECT_EQ(folded.answersSinceSnapshot, 0u);
    const ReviewMemory reread = Loaded();
    ASSERT_EQ(reread.pairs.size(), 50u);
    for (const PairMemory& pair : memory.pairs) {
        const PairMemory* kept = FindPair(reread, pair.key);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->dueDay, pair.dueDay);
        EXPECT_EQ(kept->stability, pair.stability);
        EXPECT_EQ(kept->lapses, pair.lapses);
    }
    EXPECT_EQ(reread.recent.size(), folded.recent.size());
    EXPECT_EQ(ReadFile("KXREVIEW.DAT").size(), snapshotSize);
}

TEST_F(ReviewMemoryTest, AWrongAnswerAfterThePairWasKnownIsALapse) {
    ReviewMemory memory = Loaded();
    RecordAnswer(memory, first, GradeAgain, 1000, false);   // new and wrong: no lapse yet
    RecordAnswer(memory, first, GradeGood, 1000, false);
    RecordAnswer(memory, first, GradeAgain, 1000, false);   // known, forgotten: a lapse
    RecordAnswer(memory, first, GradeAgain, 1000, false);   // the same lapse asked once more
    SetDay(2026, 12, 27, 10);
    RecordAnswer(memory, first, GradeAgain, 1000, false);   // forgotten again, another day
    EXPECT_EQ(FindPair(memory, first)->lapses, 2);
    EXPECT_EQ(FindPair(Loaded(), first)->lapses, 2);
}

}  // namespace
