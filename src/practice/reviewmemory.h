// What the trainer keeps of the learner across visits: every answer of the question modes as a
// review of that pair in that direction, in the review file KXREVIEW.DAT beside TOTGOED.DAT,
// and the schedule of every pair built from it.
//
// The file (its bytes are documented in docs/design.md) is a snapshot — a header, every pair's
// schedule and the answers of the last 30 days the statistics count, under one checksum — then
// the answers given since, each a record of its own with a checksum, appended and synced as it
// is given. A torn last record is ignored; any other damage puts the
// file aside as KXREVIEW.BAK and starts a new one. Practice never stops for the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/fsrs.h"

inline constexpr std::string_view reviewFileName = "KXREVIEW.DAT";
inline constexpr std::string_view reviewBackupName = "KXREVIEW.BAK";
inline constexpr int reviewHistoryDays = 30;   // answers kept whole for the statistics
inline constexpr int leechLapses = 8;          // a pair forgotten this often is a leech
inline constexpr int defaultNewPerDay = 10;
inline constexpr int maxNewPerDay = 999;

// A pair in one direction, known by its list language, its two texts and the direction, never
// by its file or position: a renamed, merged or reordered list keeps its history, an edited pair
// starts anew.
using PairKey = std::uint64_t;

// The memory of one pair in one direction; also its record in the file's snapshot, byte for
// byte (little-endian), so that a snapshot is read straight into memory.
struct PairMemory {
    PairKey key = 0;
    double stability = 0.0;        // FSRS memory state, days; never 0 for a pair answered
    double difficulty = 0.0;       // 1 .. 10
    std::int32_t lastDay = 0;      // review day of the last answer
    std::int32_t dueDay = 0;       // the first review day it is asked again
    std::uint16_t lapses = 0;      // wrong answers after the pair had been known
    std::uint16_t answers = 0;     // answers in all (stops at 65535)
    std::uint8_t lastGrade = 0;    // grade of the last answer
    std::uint8_t reserved[3] = {};
};
static_assert(sizeof(PairMemory) == 40);

// One answer as the statistics need it; also its record in the file, byte for byte.
struct PastAnswer {
    PairKey key = 0;
    std::int32_t day = 0;           // review day it was given on
    std::uint8_t grade = 0;
    std::uint8_t flags = 0;         // answerIn... below
    std::uint8_t reserved[2] = {};
};
static_assert(sizeof(PastAnswer) == 16);
inline constexpr std::uint8_t answerInReview = 1;   // given in the review mode
inline constexpr std::uint8_t answerWasDue = 2;     // the pair was known and due when asked
inline constexpr std::uint8_t answerWasNew = 4;     // the pair's first answer ever

// The review file in memory, from a mode's start to its end.
struct ReviewMemory {
    std::vector<PairMemory> pairs;           // every pair answered, in the order of their keys
    std::vector<PastAnswer> recent;          // the answers the statistics count, last 30 days
    double retention = DefaultRetention;     // desired retention of the review mode
    int newPerDay = defaultNewPerDay;        // new pairs the review mode introduces a day
    std::uint32_t answersSinceSnapshot = 0;  // answer records after the snapshot in the file
    std::uint32_t fileLength = 0;            // bytes of whole records; a torn tail is cut off
    bool recording = true;                   // false: the file cannot be written, answers are not kept
};

// State
inline bool reviewFileReported = false;   // a damaged or unwritable review file has been told in this run
// The value above again (a fresh start; tests begin each case with it).
inline void ResetReviewReports() { reviewFileReported = false; }

// The day as learners' trainers count it: days since 1 January 1970, each starting at 4:00
// local time, so that an evening's practice after midnight still counts to the evening.
std::int32_t ReviewDayNow();
PairKey PairKeyOf(std::uint8_t listLanguage, std::uint8_t direction, std::string_view foreignWord,
                  std::string_view translation);

// Reads the review file (none yet: an empty memory). A damaged or unreadable one is told once,
// kept aside and started anew; one that cannot be written is told once and practice goes on
// without recording. When many answers have come after the snapshot, the file is written anew
// as a snapshot (crash-safely: the old file stays until the new one is complete).
void LoadReviewMemory(ReviewMemory& memory);
// Records an answer given now and moves the pair's schedule on; the record is on the disk when
// this returns. Grades as fsrs.h numbers them.
void RecordAnswer(ReviewMemory& memory, PairKey key, int grade, std::uint32_t milliseconds,
                  bool inReview);
// Keeps the review mode's settings in the file.
void RecordReviewSettings(ReviewMemory& memory, double retention, int newPerDay);

// The memory of a pair, or nullptr for a pair never answered.
const PairMemory* FindPair(const ReviewMemory& memory, PairKey key);
// The pair's schedule as the scheduler takes it.
PairSchedule ScheduleOf(const PairMemory& pair);
// Pairs the review mode introduced on `day` (their first answer was given in it).
int NewPairsIntroduced(const ReviewMemory& memory, std::int32_t day);

// The bytes of the file for a memory: what a snapshot writes (tests and the benchmark build
// files with it).
std::string ReviewSnapshotBytes(const ReviewMemory& memory, std::int32_t today);
