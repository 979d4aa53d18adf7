// Tests of the run-time error stop, the program's end, the heap limit, the clock and the generator.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/random.h"
#include "platform/runerror.h"
#include "support/fixture.h"

namespace {

using RunErrorTest = ScriptedTest;

// The number given to RunError must come back both as the exit code and in the text, and the place
// must be the caller's file name without its directory.
TEST_F(RunErrorTest, RunErrorReportsNumberAndLocation) {
    // Gives the line of the RunError call two lines further down. A line added or removed between
    // them makes the comparison fail, so keep the distance.
    int line = __LINE__ + 2;
    try {
        RunError(2);
        // Reached only if the call comes back, which callers of RunError count on not happening.
        FAIL() << "RunError returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 2);
        EXPECT_EQ(end.line, "Runtime error 2 at runerror_test.cpp:" + std::to_string(line) + ".");
    }
}

// An ordinary end carries an exit code but an empty line, so there is no error text to show.
TEST_F(RunErrorTest, EndProgramHasNoLine) {
    try {
        EndProgram(0);
        FAIL() << "EndProgram returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.line, "");
    }
}

// A back end whose restore shows on stderr, so the exit tests can count it.
void NoUpdate() {}
// Answers at once with 13, the code of Enter, so a read from this back end would not wait.
int NoKey() { return 13; }
void NoBell() {}
// Writes to stderr because that is the stream EXPECT_EXIT compares with its pattern.
void RestoreToStderr() { std::fputs("restored\n", stderr); }
const ScreenBackend countingBackend{NoUpdate, NoKey, NoBell, RestoreToStderr};

// With endThrows off, the stop really ends the process, so each run takes place in a child
// process. The pattern covers the child's whole stderr from ^ to $, so a second "restored" line
// would fail as surely as a missing one.
TEST_F(RunErrorTest, RealStopRestoresOnceAndExitsWithTheNumber) {
    // The threadsafe style starts the test program anew for the child instead of going on from a
    // fork of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            endThrows = false;
            screenBackend = &countingBackend;
            RunError(5);
        },
        ::testing::ExitedWithCode(5), "^restored\n$");
    // Here the screen is restored by hand before the end. EndProgram must notice this and not
    // restore a second time, so one line is still expected.
    EXPECT_EXIT(
        {
            endThrows = false;
            screenBackend = &countingBackend;
            RestoreScreenBackend();
            EndProgram(0);
        },
        ::testing::ExitedWithCode(0), "^restored\n$");
}

// The file is created and written but not closed, so the replacement is unfinished when the
// program stops. The old text must survive, and whatever held the new text must be gone.
TEST_F(RunErrorTest, StopRemovesUnfinishedReplacement) {
    WriteFile("LIST.KXL", "old");
    DosFile file;
    ASSERT_EQ(DosCreate(file, "LIST.KXL"), dosOk);
    ASSERT_EQ(DosWrite(file, "new", 3), dosOk);
    EXPECT_THROW(RunError(101), ProgramEnd);
    EXPECT_EQ(ReadFile("LIST.KXL"), "old");
    // Counting the directory's entries finds a left-over file under whatever name it was written;
    // comparing LIST.KXL alone would miss it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++entries;
        EXPECT_EQ(entry.path().filename(), "LIST.KXL");
    }
    EXPECT_EQ(entries, 1);
}

// The stop happens inside OpenOrStop, yet the report must name the line that called it. A missing
// file gives error 2. The call must stay two lines below the __LINE__ line.
TEST_F(RunErrorTest, StopVariantReportsTheCallersLine) {
    DosFile file;
    int line = __LINE__ + 2;
    try {
        OpenOrStop(file, "MISSING.DAT", DosAccess::readWrite);
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.line, "Runtime error 2 at runerror_test.cpp:" + std::to_string(line) + ".");
    }
}

// The limit itself is still allowed: with 60 of 100 bytes in use, 40 more fit and 41 do not. After
// the release a block of exactly 100 is granted.
TEST_F(RunErrorTest, HeapLimitStopsWith203) {
    faults.heapLimitBytes = 100;
    void* first = HeapGet(60);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(heapUsedBytes, 60);
    EXPECT_TRUE(HeapCanHold(40));
    EXPECT_FALSE(HeapCanHold(41));
    try {
        HeapGet(41);
        FAIL() << "HeapGet beyond the limit returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 203);
        // A search by rfind from position 0 can match only at the start, so this checks the
        // beginning of the text and leaves the line number open.
        EXPECT_EQ(end.line.rfind("Runtime error 203 at runerror_test.cpp:", 0), 0u) << end.line;
    }
    // The refused request must not have been counted: giving back the 60 bytes brings the count to
    // exactly 0.
    HeapFree(first);
    EXPECT_EQ(heapUsedBytes, 0);
    void* again = HeapGet(100);
    HeapFree(again);
}

// Sets no limit itself and so depends on starting without one, whatever an earlier test had set.
TEST_F(RunErrorTest, NoLimitMeansAnyReasonableSize) {
    EXPECT_TRUE(HeapCanHold(1u << 20));
    void* block = HeapGet(1u << 20);
    EXPECT_EQ(heapUsedBytes, 1 << 20);
    HeapFree(block);
}

// An object on the heap that counts its destructions.
struct Tracked {
    // Shared by all objects and not reset between tests, so each test that reads it sets it to 0
    // first.
    static inline int destroyed = 0;
    std::string text = std::string(100, 'x');   // a block of its own, leaked if never destroyed
    ~Tracked() { ++destroyed; }
};

// The count covers the object itself, sizeof(Tracked), and not the separate block its string owns.
// That block is given back only if the destructor runs, which a plain release of the memory would
// not do.
TEST_F(RunErrorTest, HeapDeleteDestroysAndGivesBack) {
    Tracked::destroyed = 0;
    Tracked* object = HeapNew<Tracked>();
    EXPECT_EQ(heapUsedBytes, static_cast<long>(sizeof(Tracked)));
    HeapDelete(object);
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(heapUsedBytes, 0);
    EXPECT_TRUE(heapBlocks.empty());
}

// A run that ends by throwing leaves the blocks of its action behind; the release at a fresh
// start gives every one back, destroying the objects, and starts the count again at 0.
TEST_F(RunErrorTest, ReleaseHeapGivesBackWhatAnEndedRunLeft) {
    Tracked::destroyed = 0;
    // Setting the limit to what is already in use makes the next single byte too much, so
    // HeapGet(1) stops the run. The pointers of the three blocks before it are lost; only
    // heapBlocks still knows them.
    EXPECT_THROW(
        {
            HeapGet(500);
            HeapNew<Tracked>();
            HeapGet(1u << 20);
            faults.heapLimitBytes = heapUsedBytes;
            HeapGet(1);
        },
        ProgramEnd);
    // The sum of the three granted blocks; the refused byte is not in it.
    EXPECT_EQ(heapUsedBytes, static_cast<long>(500 + sizeof(Tracked) + (1u << 20)));
    EXPECT_EQ(heapBlocks.size(), 3u);
    ReleaseHeap();
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(heapUsedBytes, 0);
    EXPECT_TRUE(heapBlocks.empty());
}

// The address of a local variable is not in heapBlocks and must be ignored, since passing it to
// the system's release function would be undefined. The count stays at 40 in both cases.
TEST_F(RunErrorTest, HeapFreeLeavesUnknownBlocksAndNullAlone) {
    void* block = HeapGet(40);
    int notFromTheHeap = 0;
    HeapFree(&notFromTheHeap);
    HeapFree(nullptr);
    EXPECT_EQ(heapUsedBytes, 40);
    HeapFree(block);
    EXPECT_EQ(heapUsedBytes, 0);
}

// Each GetTime call takes the next scripted time and the last one stays. The first call sees
// 10:00:00.00, the other three see 10:01:30.50, so fields read by separate calls may belong to
// different times. The date is a Thursday, 4 when Sunday is 0.
TEST_F(RunErrorTest, ScriptedClockRepeatsItsLastTime) {
    EXPECT_EQ(GetDate().year, 1996);
    EXPECT_EQ(GetDate().month, 3);
    EXPECT_EQ(GetDate().day, 7);
    EXPECT_EQ(GetDate().dayOfWeek, 4);
    faults.scriptedTimes = {DosTime{10, 0, 0, 0}, DosTime{10, 1, 30, 50}};
    EXPECT_EQ(GetTime().minute, 0);
    EXPECT_EQ(GetTime().second, 30);
    EXPECT_EQ(GetTime().hundredths, 50);
    EXPECT_EQ(GetTime().minute, 1);
}

// Reads the real clock, so only ranges can be checked.
TEST_F(RunErrorTest, SystemClockGivesPlausibleValues) {
    faults.clockScripted = false;
    DosDate date = GetDate();
    DosTime time = GetTime();
    EXPECT_GE(date.year, 2020);
    EXPECT_GE(date.month, 1);
    EXPECT_LE(date.month, 12);
    EXPECT_LE(date.dayOfWeek, 6);
    EXPECT_LE(time.hour, 23);
    EXPECT_LE(time.hundredths, 99);
}

// 6000 draws from 6 values average 1000 each, and the limits of 850 and 1150 lie about five
// standard deviations away. The fixed seed gives the same counts in each run, so the test does not
// fail by chance.
TEST_F(RunErrorTest, RandomIsUniformAndRepeatable) {
    RandSeed(12345);
    std::vector<std::uint32_t> first;
    int counts[6] = {};
    for (int i = 0; i < 6000; ++i) {
        std::uint32_t value = Random(6);
        // ASSERT instead of EXPECT, because the value is the index into counts on the next line; a
        // 6 would write past the array.
        ASSERT_LT(value, 6u);
        ++counts[value];
        if (i < 20) first.push_back(value);
    }
    for (int count : counts) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
    // The same seed must start the same sequence, checked on the first 20 values. The ranges 0 and
    // 1 leave 0 as their only answer.
    RandSeed(12345);
    for (std::uint32_t value : first) EXPECT_EQ(Random(6), value);
    EXPECT_EQ(Random(0), 0u);
    EXPECT_EQ(Random(1), 0u);
}

}  // namespace
