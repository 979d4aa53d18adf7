// End-to-end tests of the review (main menu item G) through the scripted screen and a set clock:
// the overview days and a month after the answers, a wrong answer asked again, a list renamed or
// edited, the near misses, a stop, the settings, the leeches, the other modes' answers, and a
// review file damaged, unwritable or killed while it is written.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "driver/config.h"
#include "driver/messages.h"
#include "e2e/practice_support.h"
#include "platform/faults.h"
#include "platform/keys.h"
#include "platform/runerror.h"
#include "practice/drill.h"
#include "practice/markedtest.h"
#include "practice/review.h"
#include "practice/reviewmemory.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The first visit's calendar day; later visits are counted from it.
constexpr sys_days firstDay{std::chrono::year{2026} / 3 / 2};

constexpr std::uint8_t german = 1;
const std::string stopKeys = "o" + Scan(scanEnd) + "Y";   // a confirmed stop inside an answer
const std::string totals10of7("\x0A\x00\x00\x00\x07\x00\x00\x00", 8);

std::string Typed(const std::string& text) { return text + "\r"; }

// The German list typed by name, as the review's start asks for it.
std::string OpenKeys(const std::string& file) { return "2" "N" + Typed(file); }

// Item 1 of the overview, the direction and the answers, up to the request for a key after
// the closing lines.
std::string ReviewKeys(char direction, const std::vector<std::string>& answers) {
    std::string keys = std::string("1") + direction;
    for (const std::string& answer : answers) keys += Typed(answer);
    return keys;
}

// A bar of the overview's chart, `cells` columns wide, of a character below the font letters.
std::string Bar(int cells) { return std::string(static_cast<std::size_t>(cells), '\xB2'); }

std::uint64_t Get(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int b = 0; b < count; ++b)
        value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(b)]))
                 << (8 * b);
    return value;
}

class ReviewRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        Visit(0);
        WriteFile("LIST.B1", ListFileBytes(german, "two", {{"Haus", "house"}, {"Hund", "dog"}}));
    }

    // A new start of the trainer `later` days after the first visit, at `hour` o'clock; or,
    // `sameRun`, the next mode of the same start (what was told stays told).
    void Visit(int later, int hour = 10, bool sameRun = false) {
        StartScriptedScreen();
        PrepareAction();
        if (!sameRun) {
            ResetPracticeState();
            ResetReviewReports();
        }
        colourMode = true;
        messageTable[msgVerdictRight] = "right";
        messageTable[msgVerdictWrong] = "wrong";
        messageTable[msgAnsweredPair] = "#1 = #2";
        messageTable[msgAnswerPrompt] = "?";
        messageTable[msgPressAKey] = "key";
        messageTable[msgLifelongCounts] = "total #1/#2";
        messageTable[msgWriteProtected] = "protected";
        SetClock(later, hour);
    }
    void SetClock(int later, int hour) {
        const sys_days day = firstDay + days{later};
        const std::chrono::year_month_day date{day};
        faults.clockScripted = true;
        faults.scriptedDate = DosDate{static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                                      static_cast<int>(unsigned(date.day())),
                                      static_cast<int>(std::chrono::weekday{day}.c_encoding())};
        faults.scriptedWallTime = DosTime{hour, 0, 0, 0};
    }
    // The review day of the visit `later` days after the first, from 4:00.
    static std::int32_t DayOf(int later) {
        return static_cast<std::int32_t>((firstDay + days{later}).time_since_epoch().count());
    }

    void Review(const std::string& keys) {
        QueueKeys(keys);
        RunToTheEnd(ReviewDuePairs);
        EXPECT_EQ(KeysLeft(), 0u);
    }

    // The overview's rows 3 to 14: the counts, the 7 days' bars, the retention, the leeches.
    void ExpectOverview(int dueNow, int newLeft, const std::vector<std::string>& bars,
                        const std::string& remembered, int desired = 90, int leeches = 0) {
        EXPECT_EQ(RowTrimmed(3), "Pairs due now: " + std::to_string(dueNow));
        EXPECT_EQ(RowTrimmed(4), "New pairs left today: " + std::to_string(newLeft));
        EXPECT_EQ(RowTrimmed(5), "Due in the next 7 days:");
        for (int day = 1; day <= 7; ++day) {
            SCOPED_TRACE(day);
            const std::string bar = bars[static_cast<std::size_t>(day - 1)];
            EXPECT_EQ(RowTrimmed(5 + day), "  " + std::to_string(day) + "  " + bar);
        }
        EXPECT_EQ(RowTrimmed(13), "Remembered when due (last 30 days): " + (remembered == "-" ? remembered : remembered + "%") +
                                      ", desired " + std::to_string(desired) + "%");
        EXPECT_EQ(RowTrimmed(14), "Pairs with 8 or more lapses: " + std::to_string(leeches));
        EXPECT_EQ(Row(16).substr(2, 17), "Start the review.");
    }

    // A pair in a direction, by the name the records are shown with.
    PairKey KeyOf(const std::string& foreign, const std::string& translation, std::uint8_t direction,
                  std::uint8_t language = german) {
        const PairKey key = PairKeyOf(language, direction, foreign, translation);
        names[key] = foreign + ">" + std::to_string(direction);
        return key;
    }
    // The answer records of KXREVIEW.DAT after its snapshot, each as "pair grade flags day":
    // flags 1 the review mode, 2 the pair was due, 4 its first answer; the day counted from the
    // first visit. A settings record shows as "settings retention newPerDay".
    std::vector<std::string> Records() {
        const std::string bytes = ReadFile("KXREVIEW.DAT");
        std::vector<std::string> records;
        if (bytes.size() < 32) return records;
        std::size_t at = 32 + Get(bytes, 8, 4) * 40 + Get(bytes, 12, 4) * 16;
        for (; at + 40 <= bytes.size(); at += 40) {
            if (bytes[at] == 4) {
                records.push_back("settings " + std::to_string(Get(bytes, at + 4, 2)) + " " +
                                  std::to_string(Get(bytes, at + 6, 2)));
                continue;
            }
            const PairKey key = Get(bytes, at + 8, 8);
            const auto name = names.find(key);
            records.push_back((name == names.end() ? "?" : name->second) + " g" +
                              std::to_string(bytes[at + 1]) + " f" + std::to_string(bytes[at + 2]) + " d" +
                              std::to_string(static_cast<std::int32_t>(Get(bytes, at + 24, 4)) - DayOf(0)));
        }
        return records;
    }

    std::map<PairKey, std::string> names;
};

// Day 0 one pair right, one wrong and then right; day 3 the first forgotten; the overview in
// between and a month later.
TEST_F(ReviewRun, TheOverviewShowsWhatIsDueADayThreeDaysAndAMonthLater) {
    KeyOf("Haus", "house", 1), KeyOf("Hund", "dog", 1);
    // The review itself: the wrong answer compared and asked once more at the end.
    QueueKeys(OpenKeys("LIST.B1") + ReviewKeys('1', {"Haus", "Hnd", "Hund"}));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);   // waiting for the key after the closing lines
    const char* const review[] = {
        "1 house", "? Haus", "right", "Haus = house",
        "2 dog", "? Hnd", "wrong", "Hund = dog", "Right answer: Hund", "You typed:    H_nd",
        "3 dog", "? Hund", "right", "Hund = dog",
        "Review done: 3 answered, 2 right, 0 nearly right", "total 2/3", "key",
    };
    for (int y = 1; y <= static_cast<int>(std::size(review)); ++y) EXPECT_EQ(RowTrimmed(y), review[y - 1]) << y;
    EXPECT_EQ(Records(), (std::vector<std::string>{"Haus>1 g3 f5 d0", "Hund>1 g1 f5 d0", "Hund>1 g3 f1 d0"}));

    // The same day: nothing due; the wrong pair tomorrow, the right one the day after.
    Visit(0, 23);
    Review(OpenKeys("LIST.B1") + "5");
    ExpectOverview(0, 2, {Bar(50) + " 1", Bar(50) + " 1", " 0", " 0", " 0", " 0", " 0"}, "-");
    // The next day, at ten and still at half past three the morning after (a day starts at 4:00).
    for (int hour : {10, 27}) {
        SCOPED_TRACE(hour);
        Visit(hour / 24 + 1, hour % 24);
        Review(OpenKeys("LIST.B1") + "5");
        ExpectOverview(1, 2, {Bar(50) + " 1", " 0", " 0", " 0", " 0", " 0", " 0"}, "-");
    }
    // Three days later both are due, the pair answered wrong first: it is the less likely
    // remembered. Forgotten again, it is asked once more before the review ends.
    Visit(3);
    QueueKeys(OpenKeys("LIST.B1") + ReviewKeys('1', {"Hnud", "Haus", "Hund"}));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
    EXPECT_EQ(RowTrimmed(1), "1 dog");
    EXPECT_EQ(RowTrimmed(7), "2 house");
    EXPECT_EQ(RowTrimmed(11), "3 dog");
    EXPECT_EQ(RowTrimmed(15), "Review done: 3 answered, 2 right, 0 nearly right");
    EXPECT_EQ(RowTrimmed(16), "total 2/3");   // the first visit's totals were never written
    Visit(3);
    Review(OpenKeys("LIST.B1") + "5");
    // Two answers when due, one remembered; the forgotten pair due tomorrow, the other later.
    ExpectOverview(0, 2, {Bar(50) + " 1", " 0", " 0", " 0", " 0", " 0", " 0"}, "50");
    EXPECT_EQ(Records(), (std::vector<std::string>{"Haus>1 g3 f5 d0", "Hund>1 g1 f5 d0", "Hund>1 g3 f1 d0",
                                                   "Hund>1 g1 f3 d3", "Haus>1 g3 f3 d3", "Hund>1 g3 f1 d3"}));
    // A month later both are due; the answers of day 3 still count, 30 days later no longer.
    Visit(30);
    Review(OpenKeys("LIST.B1") + "5");
    ExpectOverview(2, 2, {" 0", " 0", " 0", " 0", " 0", " 0", " 0"}, "50");
    Visit(33);
    Review(OpenKeys("LIST.B1") + "5");
    ExpectOverview(2, 2, {" 0", " 0", " 0", " 0", " 0", " 0", " 0"}, "-");
}

// A pair is known by its language, its texts and the direction: another file, another order
// keep its history; a changed text makes it a new pair.
TEST_F(ReviewRun, ARenamedOrReorderedListKeepsItsHistoryAndAnEditedPairStartsAnew) {
    Review(OpenKeys("LIST.B1") + ReviewKeys('1', {"Haus", "Hund"}) + " " + "5");
    EXPECT_EQ(Records().size(), 2u);
    struct Case {
        const char* what;
        std::string bytes;       // the list as the other file holds it
        int dueNow, newLeft;     // three days later
        const char* firstAsked;  // in direction 1
        const char* lastAsked;
    };
    const Case cases[] = {
        {"the same list under another name", ReadFile("LIST.B1"), 2, 2, "1 house", "2 dog"},
        {"another description, the pairs the other way round",
         ListFileBytes(german, "other", {{"Hund", "dog"}, {"Haus", "house"}}), 2, 2, "1 dog", "2 house"},
        {"a translation edited", ListFileBytes(german, "two", {{"Haus", "house"}, {"Hund", "hound"}}), 1, 3,
         "1 house", "2 hound"},
        {"a foreign word edited", ListFileBytes(german, "two", {{"Haus", "house"}, {"Hunde", "dog"}}), 1, 3,
         "1 house", "2 dog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("OTHER.B1", c.bytes);
        Visit(3);
        QueueKeys(OpenKeys("OTHER.B1"));
        EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
        ExpectOverview(c.dueNow, c.newLeft, {" 0", " 0", " 0", " 0", " 0", " 0", " 0"}, "-");
        // The due pairs, then the new one; the first answer is cut off the file again, so the
        // next case starts alike.
        Visit(3);
        QueueKeys(OpenKeys("OTHER.B1") + "1" "1" + Typed("x"));
        EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
        EXPECT_EQ(RowTrimmed(1), c.firstAsked);
        EXPECT_EQ(RowTrimmed(7), c.lastAsked);
        EXPECT_EQ(Records().size(), 3u);
        WriteFile("KXREVIEW.DAT", ReadFile("KXREVIEW.DAT").substr(0, 32 + 2 * 40));
    }
}

// Each kind of near miss: said with its reason, the right answer over the typed one with the
// differing characters marked, and recorded as Hard (grade 2).
TEST_F(ReviewRun, ANearMissOfEachKindIsNearlyRightWithItsReasonAndGradeHard) {
    struct Case {
        const char* what;
        std::pair<std::string, std::string> pair;
        char direction;
        const char* typed;
        const char* reason;
        const char* shownRight;   // the right answer's row after its label
        const char* shownTyped;   // the typed row after its label
        const char* marks;        // the monochrome row of marks under it
    };
    const Case cases[] = {
        {"case", {"Haus", "house"}, '1', "haus", "only the capitals differ.", "Haus", "haus", "^"},
        {"an accent of the layout", {"H\x84user", "houses"}, '1', "Hauser", "only the accents differ.",
         "H\x84user", "Hauser", " ^"},
        {"a missing article", {"der Hund", "dog"}, '1', "Hund", "only the article differs.", "der Hund",
         "____Hund", "----"},
        {"another article", {"die Katze", "cat"}, '1', "der Katze", "only the article differs.", "die Katze",
         "der Katze", " ^^"},
        {"an article of the translation", {"Hund", "the dog"}, '2', "dog", "only the article differs.", "the dog",
         "____dog", "----"},
        {"two letters swapped", {"Katze", "cat"}, '1', "Kazte", "one letter differs.", "Katze", "Kazte", "  ^^"},
        {"one letter too many", {"Katze", "cat"}, '1', "Katzze", "one letter differs.", "Kat ze", "Katzze", "   +"},
    };
    for (bool colour : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (colour ? ", colour" : ", monochrome"));
            std::filesystem::remove(dir / "KXREVIEW.DAT");
            WriteFile("ONE.B1", ListFileBytes(german, "one", {c.pair}));
            KeyOf(c.pair.first, c.pair.second, static_cast<std::uint8_t>(c.direction - '0'));
            Visit(0);
            colourMode = colour;
            QueueKeys(OpenKeys("ONE.B1") + ReviewKeys(c.direction, {c.typed}));
            EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
            const std::string& shown = c.direction == '1' ? c.pair.second : c.pair.first;
            EXPECT_EQ(RowTrimmed(1), "1 " + shown);
            EXPECT_EQ(RowTrimmed(3), std::string("Nearly right: ") + c.reason);
            EXPECT_EQ(RowTrimmed(4), c.pair.first + " = " + c.pair.second);
            EXPECT_EQ(RowTrimmed(5), std::string("Right answer: ") + c.shownRight);
            EXPECT_EQ(RowTrimmed(6), std::string("You typed:    ") + c.shownTyped);
            const int marks = colour ? 0 : 1;
            if (!colour) {
                EXPECT_EQ(RowTrimmed(7), std::string(14, ' ') + c.marks);
            } else {
                // The first marked column stands out from the first one typed as it should be.
                std::string marked = c.marks;
                marked.resize(std::string(c.shownTyped).size(), ' ');
                const int first = 15 + static_cast<int>(marked.find_first_not_of(' '));
                const int same = 15 + static_cast<int>(marked.find(' '));
                EXPECT_NE(CellAttr(first, 6), CellAttr(same, 6));
                EXPECT_EQ(CellAttr(1, 3) & 0x0F, 6);   // the verdict in brown
            }
            EXPECT_EQ(RowTrimmed(7 + marks), "Review done: 1 answered, 0 right, 1 nearly right");
            const std::string name = c.pair.first + ">" + c.direction;
            EXPECT_EQ(Records(), std::vector<std::string>{name + " g2 f5 d0"});
        }
    }
}

// A stop in an answer ends the review: the answers before it are in the file, the totals are
// those before the stopped review, as a stopped series of the marked test keeps them.
TEST_F(ReviewRun, AStopInTheMiddleKeepsEveryAnswerGivenAndTheTotalsBeforeIt) {
    KeyOf("Haus", "house", 1), KeyOf("Hund", "dog", 1), KeyOf("Haus", "house", 2), KeyOf("Hund", "dog", 2);
    WriteFile("TOTGOED.DAT", totals10of7);
    // A whole review in direction 1 (one right), then one in direction 2 stopped in its second
    // answer after a right first one.
    Review(OpenKeys("LIST.B1") + ReviewKeys('1', {"Haus", "Hun", "Hund"}) + " " + "1" "2" + Typed("house") +
           stopKeys);
    EXPECT_EQ(Records(), (std::vector<std::string>{"Haus>1 g3 f5 d0", "Hund>1 g1 f5 d0", "Hund>1 g3 f1 d0",
                                                   "Haus>2 g3 f5 d0"}));
    // 10 asked and 7 right, then the whole review's 3 and 2.
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x0D\x00\x00\x00\x09\x00\x00\x00", 8));
    EXPECT_EQ(firstBlock->next, nullptr);   // the list released

    // Stopped in the first review of a visit, both directions: the due pair answered, the new
    // one not; nothing to keep of the totals, their file unchanged.
    Visit(1);
    WriteFile("TOTGOED.DAT", totals10of7);
    Review(OpenKeys("LIST.B1") + "1" "3" + Typed("Hund") + stopKeys);
    EXPECT_EQ(Records().back(), "Hund>1 g3 f3 d1");
    EXPECT_EQ(Records().size(), 5u);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), totals10of7);
    // The next start reads every answer: nothing is due today, the one new pair is left; the
    // pairs right on day 0 are due tomorrow, the one right today after 2 days.
    Visit(1);
    Review(OpenKeys("LIST.B1") + "5");
    ExpectOverview(0, 1, {Bar(50) + " 2", Bar(25) + " 1", " 0", " 0", " 0", " 0", " 0"}, "100");
}

// The desired retention (70 to 97) and the new pairs a day (0 to 999): a value out of range
// is asked for again, an empty line keeps the value, the file keeps them for the next visit.
TEST_F(ReviewRun, TheSettingsAreKeptInTheFileAndShownOnTheNextVisit) {
    WriteFile("LIST.B1", ListFileBytes(german, "three", {{"Haus", "house"}, {"Hund", "dog"}, {"Katze", "cat"}}));
    // Each value out of range asked for again below the last (8O with the letter O).
    QueueKeys(OpenKeys("LIST.B1") + "2" + Typed("69") + Typed("98") + Typed("8O"));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
    const std::string retention = "Desired retention in percent (70 to 97):";
    EXPECT_EQ(RowTrimmed(21), retention + " 69");
    EXPECT_EQ(RowTrimmed(22), retention + " 98");
    EXPECT_EQ(RowTrimmed(23), retention + " 8O");
    EXPECT_EQ(RowTrimmed(24), retention);
    Visit(0);
    QueueKeys(OpenKeys("LIST.B1") + "2" + Typed("75") + "3" + Typed("1000") + Typed("-1"));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
    const std::string newPerDay = "New pairs per day (0 to 999):";
    EXPECT_EQ(RowTrimmed(22), newPerDay + " 1000");
    EXPECT_EQ(RowTrimmed(23), newPerDay + " -1");
    EXPECT_EQ(RowTrimmed(24), newPerDay);
    Visit(0);
    Review(OpenKeys("LIST.B1") + "3" + Typed("4") + "5");
    EXPECT_EQ(Row(17, 24), "  Desired retention: 75%");
    EXPECT_EQ(Row(18, 22), "  New pairs per day: 4");
    ExpectOverview(0, 4, {" 0", " 0", " 0", " 0", " 0", " 0", " 0"}, "-", 75);
    EXPECT_EQ(Records(), (std::vector<std::string>{"settings 750 10", "settings 750 4"}));

    // An empty line keeps the value and writes nothing; blanks around a number do not count.
    Visit(1);
    Review(OpenKeys("LIST.B1") + "2" + Typed("") + "3" + Typed(" 0 ") + "5");
    EXPECT_EQ(Records(), (std::vector<std::string>{"settings 750 10", "settings 750 4", "settings 750 0"}));
    Visit(2);
    QueueKeys(OpenKeys("LIST.B1"));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
    ExpectOverview(0, 0, {" 0", " 0", " 0", " 0", " 0", " 0", " 0"}, "-", 75);
    EXPECT_EQ(Row(17, 24), "  Desired retention: 75%");
    EXPECT_EQ(Row(18, 22), "  New pairs per day: 0");
}

// Pairs forgotten on 8 or more days after their first answer are leeches, saved as a list the
// way the single pass saves its wrong answers; 7 lapses are not enough.
TEST_F(ReviewRun, LeechesAreCountedAndSavedAsAList) {
    WriteFile("HAUS.B1", ListFileBytes(german, "", {{"Haus", "house"}}));
    WriteFile("HUND.B1", ListFileBytes(german, "", {{"Hund", "dog"}}));
    WriteFile("LIST.B1", ListFileBytes(german, "three", {{"Katze", "cat"}, {"Hund", "dog"}, {"Haus", "house"}}));
    // Wrong every day, twice (asked once more): the first answer is no lapse, each later day's
    // first wrong answer one.
    for (int day = 0; day <= 8; ++day) {
        SCOPED_TRACE(day);
        Visit(day);
        Review(OpenKeys("HAUS.B1") + ReviewKeys('1', {"x", "x"}) + " " + "5");
        if (day <= 7) Review(OpenKeys("HUND.B1") + ReviewKeys('1', {"x", "x"}) + " " + "5");
        if (day == 7) {
            // Both have 7 lapses.
            QueueKeys(OpenKeys("LIST.B1") + "4");
            EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
            EXPECT_EQ(RowTrimmed(14), "Pairs with 8 or more lapses: 0");
            EXPECT_EQ(RowsWith("No pair has 8 or more lapses. key"), 1);
        }
    }
    EXPECT_EQ(Records().size(), 2u * 9 + 2u * 8);
    QueueKeys(OpenKeys("LIST.B1"));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
    // Every due answer of the last 30 days forgotten; the pair of 7 lapses due since today, the
    // other tomorrow; new: the cat both ways and the other direction of both.
    ExpectOverview(1, 4, {Bar(50) + " 1", " 0", " 0", " 0", " 0", " 0", " 0"}, "0", 90, 1);
    Visit(8);
    Review(OpenKeys("LIST.B1") + "4" + "N" + Typed("LEECH.B1") + Typed("forgotten") + "5");
    EXPECT_EQ(ReadFile("LEECH.B1"), ListFileBytes(german, "forgotten", {{"Haus", "house"}}));
    EXPECT_EQ(ReadFile("LIST.B1"),
              ListFileBytes(german, "three", {{"Katze", "cat"}, {"Hund", "dog"}, {"Haus", "house"}}));
}

// The marked test, the drill and the single pass record each answer; the review counts such a
// pair as answered, not new.
TEST_F(ReviewRun, TheQuestionModesRecordTheirAnswersAndTheReviewKnowsThePairs) {
    struct ModeCase {
        const char* name;
        void (*run)();
        std::string keys;                   // after the start in direction 1
        std::vector<std::string> records;
        std::vector<std::string> bars;      // the review's overview afterwards
    };
    const std::vector<std::string> tomorrow{Bar(50) + " 1", " 0", " 0", " 0", " 0", " 0", " 0"};
    const std::vector<std::string> afterTwoDays{" 0", Bar(50) + " 1", " 0", " 0", " 0", " 0", " 0"};
    const ModeCase cases[] = {
        {"marked test", MarkedTest, Typed("1") + Typed("ok") + "N", {"ok>1 g3 f4 d0"}, afterTwoDays},
        // Wrong, then right in the same pass: still due tomorrow.
        {"drill", DrillUntilRight, Typed("no") + Typed("ok") + "N", {"ok>1 g1 f4 d0", "ok>1 g3 f0 d0"}, tomorrow},
        {"single pass", SinglePassTest, Typed("no") + "N" + "N", {"ok>1 g1 f4 d0"}, tomorrow},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "KXREVIEW.DAT");
        WriteFile("ONE.KX", ListFileBytes(0, "one", {{"ok", "a"}}));
        KeyOf("ok", "a", 1, 0);
        Visit(0);
        QueueKeys(StartKeys("ONE.KX", '1') + c.keys);
        RunToTheEnd(c.run);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(Records(), c.records);
        // Only the other direction is new; in this one there is nothing to ask today.
        Visit(0);
        Review("1" + Typed("ONE.KX") + "1" "1" + " " + "5");
        ExpectOverview(0, 1, c.bars, "-");
        Visit(0);
        QueueKeys("1" + Typed("ONE.KX") + "1" "1");
        EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
        EXPECT_EQ(RowTrimmed(1), "Nothing is due now and no new pairs are left for today. key");
    }
}

const std::string damagedLine = "The review file was damaged: it is kept as KXREVIEW.BAK, a new one is started.";
const std::string unwritableLine = "Answers cannot be recorded here; practice goes on without them. key";

// A damaged review file is told once, kept as KXREVIEW.BAK and started anew, whichever mode
// finds it; the mode goes on and records its answers in the new file.
TEST_F(ReviewRun, ADamagedReviewFileIsToldOnceKeptAsideAndPracticeGoesOn) {
    struct Case {
        const char* name;
        void (*run)();
        std::string start;   // up to the report
        std::string rest;    // its key, then the mode to its end
        std::string record;
    };
    const Case cases[] = {
        {"marked test", MarkedTest, StartKeys("ONE.KX", '1'), " " + Typed("1") + Typed("ok") + "N", "ok>1 g3 f4 d0"},
        {"review", ReviewDuePairs, "1" + Typed("ONE.KX"), " " + ReviewKeys('1', {"ok"}) + " " + "5", "ok>1 g3 f5 d0"},
    };
    const std::string damaged = "KXRV not a review file at all";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"KXREVIEW.DAT", "KXREVIEW.BAK", "TOTGOED.DAT"}) std::filesystem::remove(dir / name);
        WriteFile("ONE.KX", ListFileBytes(0, "one", {{"ok", "a"}}));
        WriteFile("KXREVIEW.DAT", damaged);
        KeyOf("ok", "a", 1, 0);
        Visit(0);
        QueueKeys(c.start);
        EXPECT_THROW(c.run(), KeysExhausted);
        EXPECT_EQ(RowsWith(damagedLine), 1);
        EXPECT_EQ(RowTrimmed(RowOf(damagedLine) + 1), "key");
        EXPECT_EQ(ReadFile("KXREVIEW.BAK"), damaged);
        EXPECT_FALSE(FileThere("KXREVIEW.DAT"));
        // The mode once more, in the same run, to its end.
        WriteFile("KXREVIEW.DAT", damaged);
        Visit(0, 10, true);
        QueueKeys(c.start + c.rest);
        RunToTheEnd(c.run);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(Records(), std::vector<std::string>{c.record});
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
        // The next start reads the new file without a word.
        Visit(1);
        QueueKeys("1" + Typed("ONE.KX"));
        EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
        EXPECT_EQ(RowTrimmed(3), "Pairs due now: 0");
        EXPECT_EQ(ReadFile("KXREVIEW.BAK"), damaged);
    }
}

// A review file the user may not write (read-only): read, told once at the first answer, the
// review goes on to its end, the file keeps its bytes.
TEST_F(ReviewRun, AReadOnlyReviewFileIsReadToldOnceAndKeptAsItIs) {
    Review(OpenKeys("LIST.B1") + ReviewKeys('1', {"Haus", "Hund"}) + " " + "5");
    const std::string before = ReadFile("KXREVIEW.DAT");
    ASSERT_EQ(chmod("KXREVIEW.DAT", 0444), 0);
    Visit(3);
    // Both due; the key after the first answer is the report's.
    QueueKeys(OpenKeys("LIST.B1") + "1" "1" + Typed("Haus") + " " + Typed("Hund"));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
    EXPECT_EQ(RowsWith(unwritableLine), 1);
    EXPECT_EQ(RowTrimmed(RowOf(unwritableLine) + 1), "2 dog");
    EXPECT_EQ(FindRow("Review done: 2 answered, 2 right, 0 nearly right"), RowOf(unwritableLine) + 5);
    EXPECT_EQ(ReadFile("KXREVIEW.DAT"), before);
    EXPECT_TRUE(HiddenFiles().empty());
    // The marked test of the same run is not told again.
    Visit(3, 10, true);
    QueueKeys(OpenKeys("LIST.B1") + "1" + Typed("1") + Typed("Haus") + "N");
    RunToTheEnd(MarkedTest);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowsWith(unwritableLine), 0);
    EXPECT_EQ(ReadFile("KXREVIEW.DAT"), before);
    chmod("KXREVIEW.DAT", 0644);
}

// A program folder the user may not write: the marked test and the review go on, the review
// file is told once, nothing is left in the folder. Run as root, the modes run in a child
// process as the user nobody; otherwise the folder's write permission is taken away.
TEST_F(ReviewRun, AFolderTheUserMayNotWriteIsToldOnceAndPracticeGoesOn) {
    WriteFile("ONE.KX", ListFileBytes(0, "one", {{"ok", "a"}}));
    WriteFile("TOTGOED.DAT", totals10of7);
    ASSERT_EQ(chmod("TOTGOED.DAT", 0444), 0);   // told as the practice modes tell it, not a stop
    const bool root = geteuid() == 0;
    if (!root) {
        ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    }
    constexpr int cannotSwitch = 77;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                     setresuid(65534, 65534, 65534) != 0))
            _exit(cannotSwitch);
        // A temporary folder of root's own may be closed to nobody.
        if (access("ONE.KX", R_OK) != 0) _exit(cannotSwitch);
        // A pass of two questions, each right; the report after the first answer, the totals'
        // read-only file at the end.
        QueueKeys(StartKeys("ONE.KX", '1') + Typed("2") + Typed("ok") + " " + Typed("ok") + "N" + " ");
        RunToTheEnd(MarkedTest);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(RowsWith(unwritableLine), 1);
        EXPECT_EQ(RowsWith("protected key"), 1);
        EXPECT_GT(FindRow("total 9/12"), 0);
        // Nothing was kept: the review asks the pair as new, and does not tell it again.
        Visit(0, 10, true);
        QueueKeys("1" + Typed("ONE.KX") + ReviewKeys('1', {"ok"}));
        EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
        EXPECT_EQ(RowTrimmed(1), "1 a");
        EXPECT_EQ(RowsWith(unwritableLine), 0);
        EXPECT_EQ(RowTrimmed(5), "Review done: 1 answered, 1 right, 0 nearly right");
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(dir.c_str(), 0755);
    chmod("TOTGOED.DAT", 0644);
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannotSwitch) {
        GTEST_SKIP() << "cannot run as the user nobody";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the modes in the child failed (see above)";
    EXPECT_FALSE(FileThere("KXREVIEW.DAT"));
    EXPECT_TRUE(HiddenFiles().empty());
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), totals10of7);
}

// A review killed at each step of writing the review file (its creation, each answer's record
// half written, the closes) and then at the totals' save: the next start finds every answer
// given before the one being written, without a word of damage, and goes on from there.
TEST_F(ReviewRun, AReviewKilledWhileItWritesLosesAtMostTheAnswerBeingWritten) {
    KeyOf("Haus", "house", 1), KeyOf("Hund", "dog", 1), KeyOf("Katze", "cat", 1);
    WriteFile("LIST.B1", ListFileBytes(german, "three", {{"Haus", "house"}, {"Hund", "dog"}, {"Katze", "cat"}}));
    WriteFile("TOTGOED.DAT", totals10of7);
    const std::vector<std::string> all{"Haus>1 g3 f5 d0", "Hund>1 g3 f5 d0", "Katze>1 g3 f5 d0"};
    const std::string keys = OpenKeys("LIST.B1") + ReviewKeys('1', {"Haus", "Hund", "Katze"}) + " " + "5";
    std::size_t lastWhole = 0;
    std::vector<std::size_t> torn;   // the records found whole when one was cut
    bool killed = true;
    for (long step = 1; killed && step < 40; ++step) {
        SCOPED_TRACE(step);
        std::filesystem::remove(dir / "KXREVIEW.DAT");
        for (const std::string& hidden : HiddenFiles()) std::filesystem::remove(dir / hidden);
        WriteFile("TOTGOED.DAT", totals10of7);
        Visit(0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            faults.logWritesFaulted = true;
            faults.killAtStep = step;
            QueueKeys(keys);
            try {
                ReviewDuePairs();
            } catch (...) {
                _exit(3);
            }
            _exit(KeysLeft() == 0 ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killed = WIFSIGNALED(status);
        if (!killed) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // Whole records, in order, and after them at most a part of the next one.
        const std::string bytes = ReadFile("KXREVIEW.DAT");
        const std::vector<std::string> found = Records();
        ASSERT_LE(found.size(), all.size());
        EXPECT_EQ(found, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(found.size())));
        if (!bytes.empty()) {
            EXPECT_LT(bytes.size() - 32 - 40 * found.size(), 40u);
            if (bytes.size() != 32 + 40 * found.size()) torn.push_back(found.size());
        }
        EXPECT_GE(found.size(), lastWhole);   // a later kill never finds fewer
        lastWhole = found.size();
        // The next start: no report, every whole answer known, the next one written over the
        // torn part.
        Visit(0);
        QueueKeys(OpenKeys("LIST.B1"));
        EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
        EXPECT_EQ(RowTrimmed(3), "Pairs due now: 0");
        EXPECT_EQ(RowTrimmed(4), "New pairs left today: " + std::to_string(6 - found.size()));
        EXPECT_FALSE(FileThere("KXREVIEW.BAK"));
        if (found.size() < all.size()) {
            Visit(0);
            std::vector<std::string> rest{"Haus", "Hund", "Katze"};
            rest.erase(rest.begin(), rest.begin() + static_cast<long>(found.size()));
            Review(OpenKeys("LIST.B1") + ReviewKeys('1', rest) + " " + "5");
            EXPECT_EQ(Records(), all);
            EXPECT_EQ(ReadFile("KXREVIEW.DAT").size(), 32u + 40 * all.size());
        }
    }
    EXPECT_FALSE(killed) << "the review never got through";
    // Each answer's record was cut once, half written.
    EXPECT_EQ(torn, (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
