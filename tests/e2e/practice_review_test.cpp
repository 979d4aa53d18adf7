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

// A bar of the overview's chart, `cells` columns wide.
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

    // A new start of the trainer `later` days after the first visit, at `hour` o'clock.
    void Visit(int later, int hour = 10) {
        StartScriptedScreen();
        PrepareAction();
        ResetPracticeState();
        ResetReviewReports();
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

    // Runs a mode that must end by itself, not through the run-time error stop.
    void RunToTheEnd(void (*run)()) {
        try {
            run();
        } catch (const ProgramEnd& end) {
            FAIL() << "the program stopped: " << end.line;
        }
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
        EXPECT_EQ(RowTrimmed(13), "Remembered when due (last 30 days): " + remembered + "%, desired " +
                                      std::to_string(desired) + "%");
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
    int RowsWith(const std::string& text) {
        int rows = 0;
        for (int y = 1; y <= 24; ++y) rows += RowTrimmed(y) == text ? 1 : 0;
        return rows;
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
        "Reviewed: 3 answers, 2 right, 0 nearly right", "total 2/3", "key",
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
    EXPECT_EQ(RowTrimmed(15), "Reviewed: 3 answers, 2 right, 0 nearly right");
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
        // The due pairs, then the new one; nothing is answered, so the next case starts alike.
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
        {"an accent of the layout", {"H\x84user", "houses"}, '1', "Hauser", "only the accents differ.", "H\x84user", "Hauser",
         " ^"},
        {"a missing article", {"der Hund", "dog"}, '1', "Hund", "only the article differs.", "der Hund", "____Hund", "----"},
        {"another article", {"die Katze", "cat"}, '1', "der Katze", "only the article differs.", "die Katze",
         "der Katze",
         " ^^"},
        {"an article of the translation", {"Hund", "the dog"}, '2', "dog", "only the article differs.", "the dog",
         "____dog",
         "----"},
        {"two letters swapped", {"Katze", "cat"}, '1', "Kazte", "one letter differs.", "Katze", "Kazte", "  ^^"},
        {"one letter too many", {"Katze", "cat"}, '1', "Katzze", "one letter differs.", "Kat ze", "Katzze", "   +"},
    };
    for (bool colour : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (colour ? ", colour" : ", monochrome"));
            std::filesystem::remove(dir / "KXREVIEW.DAT");
            WriteFile("ONE.B1", ListFileBytes(german, "one", {c.pair}));
            const PairKey key = KeyOf(c.pair.first, c.pair.second, static_cast<std::uint8_t>(c.direction - '0'));
            static_cast<void>(key);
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
            EXPECT_EQ(RowTrimmed(7 + marks), "Reviewed: 1 answers, 0 right, 1 nearly right");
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
    // Each value out of range asked for again below the last.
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

    // An empty line keeps the value; blanks around a number do not count.
    Visit(1);
    Review(OpenKeys("LIST.B1") + "2" + Typed("") + "3" + Typed(" 0 ") + "5");
    EXPECT_EQ(Records(), (std::vector<std::string>{"settings 750 10", "settings 750 4", "settings 750 4",
                                                   "settings 750 0"}));
    Visit(2);
    QueueKeys(OpenKeys("LIST.B1"));
    EXPECT_THROW(ReviewDuePairs(), KeysExhausted);
    ExpectOverview(0, 0, {" 0", " 0", " 0", " 0", " 0", " 0", " 0"}, "-", 75);
    EXPECT_EQ(Row(17, 24), "  Desired retention: 75%");
    EXPECT_EQ(Row(18, 22), "  New pairs per day: 0");
}

}  // namespace
