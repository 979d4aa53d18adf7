// The review file KXREVIEW.DAT: reading it into the schedule of every pair, appending answers,
// writing it anew as a snapshot.
//
// Sections: records, the clock, reading, writing, the memory.
#include "practice/reviewmemory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "driver/messages.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// ---- Records ----

constexpr std::string_view headerBytes{"KXRV\x01\x28\x00\x00", 8};   // signature, version 1, record size 40
constexpr std::size_t recordSize = 40;
constexpr std::size_t checksumAt = 36;

// Record types. ORDER: docs/design.md, "The review file".
constexpr std::uint8_t answerRecord = 1;     // an answer since the snapshot: moves a schedule on
constexpr std::uint8_t pairRecord = 2;       // the snapshot of one pair's schedule
constexpr std::uint8_t pastRecord = 3;       // an answer already in the snapshot, kept for statistics
constexpr std::uint8_t settingsRecord = 4;   // the review mode's settings; the last one holds

// A snapshot is written when this many answers follow the last one: few enough that reading
// them stays quick, many enough that a visit rarely rewrites the file.
constexpr std::uint32_t answersBeforeSnapshot = 4096;

using Record = std::array<std::uint8_t, recordSize>;

void Put(Record& r, std::size_t at, std::uint64_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) r[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
}
std::uint64_t Get(const std::uint8_t* r, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int b = 0; b < bytes; ++b) value |= static_cast<std::uint64_t>(r[at + static_cast<std::size_t>(b)]) << (8 * b);
    return value;
}
void PutDouble(Record& r, std::size_t at, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put(r, at, bits, 8);
}
double GetDouble(const std::uint8_t* r, std::size_t at) {
    const std::uint64_t bits = Get(r, at, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// FNV-1a over the record's first 36 bytes: a record torn or garbled by a crash does not match.
std::uint32_t ChecksumOf(const std::uint8_t* r) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < checksumAt; ++i) hash = (hash ^ r[i]) * 16777619u;
    return hash;
}
void Seal(Record& r) { Put(r, checksumAt, ChecksumOf(r.data()), 4); }

Record AnswerBytes(std::uint8_t type, const PastAnswer& answer, std::uint32_t milliseconds,
                   std::int64_t seconds) {
    Record r{};
    r[0] = type;
    r[1] = answer.grade;
    r[2] = answer.flags;
    Put(r, 4, milliseconds, 4);
    Put(r, 8, answer.key, 8);
    Put(r, 16, static_cast<std::uint64_t>(seconds), 8);
    Put(r, 24, static_cast<std::uint32_t>(answer.day), 4);
    Seal(r);
    return r;
}

Record PairBytes(PairKey key, const PairMemory& pair) {
    Record r{};
    r[0] = pairRecord;
    r[1] = pair.lastGrade;
    Put(r, 4, pair.lapses, 2);
    Put(r, 6, pair.answers, 2);
    Put(r, 8, key, 8);
    PutDouble(r, 16, pair.schedule.memory.stability);
    PutDouble(r, 24, pair.schedule.memory.difficulty);
    Put(r, 32, static_cast<std::uint32_t>(pair.schedule.lastDay), 4);
    // The due day is kept as the days after the last answer, so a pair fits one record.
    Put(r, 2, static_cast<std::uint16_t>(std::clamp(pair.schedule.dueDay - pair.schedule.lastDay, 0, 0xFFFF)), 2);
    Seal(r);
    return r;
}

Record SettingsBytes(double retention, int newPerDay) {
    Record r{};
    r[0] = settingsRecord;
    Put(r, 4, static_cast<std::uint16_t>(std::lround(retention * 1000)), 2);
    Put(r, 6, static_cast<std::uint16_t>(newPerDay), 2);
    Seal(r);
    return r;
}

// ---- The clock ----

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar.
std::int32_t DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds since 1970 by the local clock, for the record of when an answer was given.
std::int64_t LocalSecondsNow() {
    const DosDate date = GetDate();
    const DosTime time = GetTime();
    return static_cast<std::int64_t>(DaysFromCivil(date.year, date.month, date.day)) * 86400 +
           time.hour * 3600 + time.minute * 60 + time.second;
}

// ---- Reading ----

// Tells once in a run what became of the review file.
void ReportOnce(const std::string& text) {
    if (reviewFileReported) return;
    reviewFileReported = true;
    ReportFailureLine(text);
}

void ApplyAnswer(ReviewMemory& memory, const PastAnswer& answer, std::int32_t today) {
    PairMemory& pair = memory.pairs[answer.key];
    const bool known = pair.schedule.memory.stability > 0.0;
    // A known pair forgotten; asked again on the same day and still wrong, it is the same lapse.
    if (known && answer.grade == GradeAgain &&
        (pair.lastGrade != GradeAgain || answer.day > pair.schedule.lastDay))
        ++pair.lapses;
    pair.schedule = ScheduleAnswer(pair.schedule, answer.day, answer.grade, memory.retention);
    pair.lastGrade = answer.grade;
    if (pair.answers < 0xFFFF) ++pair.answers;
    if (answer.day > today - reviewHistoryDays) memory.recent.push_back(answer);
}

enum class ReadResult { whole, missing, damaged };

// The records of the file into memory; a torn last record is left out of fileLength.
ReadResult ReadReviewFile(ReviewMemory& memory, std::int32_t today) {
    DosFile file;
    const int opened = DosOpen(file, reviewFileName, DosAccess::readOnly);
    if (opened == dosFileNotFound) return ReadResult::missing;
    if (opened != dosOk) return ReadResult::damaged;
    std::uint32_t size = 0;
    std::string bytes;
    bool read = DosFileSize(file, size) == dosOk;
    if (read) {
        bytes.resize(size);
        read = DosReadExactly(file, bytes.data(), size) == dosOk;
    }
    DosClose(file);
    if (!read) return ReadResult::damaged;
    if (bytes.empty()) return ReadResult::missing;   // a crash before the header was synced
    if (bytes.size() < headerBytes.size() || bytes.compare(0, headerBytes.size(), headerBytes) != 0)
        return ReadResult::damaged;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t records = (bytes.size() - headerBytes.size()) / recordSize;
    memory.fileLength = static_cast<std::uint32_t>(headerBytes.size());
    for (std::size_t n = 0; n < records; ++n) {
        const std::uint8_t* r = data + headerBytes.size() + n * recordSize;
        if (Get(r, checksumAt, 4) != ChecksumOf(r)) {
            if (n + 1 == records) break;   // torn by a crash while it was written
            return ReadResult::damaged;
        }
        const PastAnswer answer{Get(r, 8, 8), static_cast<std::int32_t>(Get(r, 24, 4)), r[1], r[2]};
        switch (r[0]) {
        case answerRecord:
            if (answer.grade < GradeAgain || answer.grade > GradeEasy) return ReadResult::damaged;
            ApplyAnswer(memory, answer, today);
            ++memory.answersSinceSnapshot;
            break;
        case pastRecord:
            memory.recent.push_back(answer);
            break;
        case pairRecord: {
            PairMemory& pair = memory.pairs[answer.key];
            pair.lastGrade = r[1];
            pair.lapses = static_cast<std::uint16_t>(Get(r, 4, 2));
            pair.answers = static_cast<std::uint16_t>(Get(r, 6, 2));
            pair.schedule.memory.stability = GetDouble(r, 16);
            pair.schedule.memory.difficulty = GetDouble(r, 24);
            pair.schedule.lastDay = static_cast<std::int32_t>(Get(r, 32, 4));
            pair.schedule.dueDay = pair.schedule.lastDay + static_cast<std::int32_t>(Get(r, 2, 2));
            if (!(pair.schedule.memory.stability > 0.0 && pair.schedule.memory.stability <= MaxStability))
                return ReadResult::damaged;
            break;
        }
        case settingsRecord:
            memory.retention = std::clamp(static_cast<double>(Get(r, 4, 2)) / 1000, MinRetention, MaxRetention);
            memory.newPerDay = std::min(static_cast<int>(Get(r, 6, 2)), maxNewPerDay);
            break;
        default:
            return ReadResult::damaged;
        }
        memory.fileLength += static_cast<std::uint32_t>(recordSize);
    }
    return ReadResult::whole;
}

// ---- Writing ----

// Appends records to the file, which is created with its header when there is none; the bytes
// are synced before this returns. False when the file cannot be written.
bool AppendRecords(ReviewMemory& memory, const std::string& records) {
    DosFile file;
    if (memory.fileLength == 0) {
        // A new file is made whole before any answer goes into it.
        if (DosCreate(file, reviewFileName) != dosOk) return false;
        if (DosWrite(file, headerBytes.data(), headerBytes.size()) != dosOk) {
            DosDiscard(file);
            return false;
        }
        if (DosClose(file) != dosOk) return false;
        memory.fileLength = static_cast<std::uint32_t>(headerBytes.size());
    }
    if (DosOpenToAppend(file, reviewFileName, memory.fileLength) != dosOk) return false;
    bool written = DosWrite(file, records.data(), records.size()) == dosOk && DosSync(file) == dosOk;
    written = DosClose(file) == dosOk && written;
    if (!written) return false;
    memory.fileLength += static_cast<std::uint32_t>(records.size());
    return true;
}

void AppendOrStopRecording(ReviewMemory& memory, const std::string& records) {
    if (!memory.recording) return;
    if (AppendRecords(memory, records)) return;
    memory.recording = false;
    ReportOnce(Message(msgReviewFileUnwritable));
}

std::string AsBytes(const Record& r) { return std::string(reinterpret_cast<const char*>(r.data()), r.size()); }

// Writes the file anew as the snapshot of the memory; the old one stays whole until then.
void WriteSnapshot(ReviewMemory& memory, std::int32_t today) {
    const std::string bytes = ReviewSnapshotBytes(memory, today);
    DosFile file;
    if (DosCreate(file, reviewFileName) != dosOk) return;
    if (DosWrite(file, bytes.data(), bytes.size()) != dosOk) {
        DosDiscard(file);
        return;
    }
    if (DosClose(file) != dosOk) return;   // the old file is kept and read again next time
    memory.fileLength = static_cast<std::uint32_t>(bytes.size());
    memory.answersSinceSnapshot = 0;
    std::erase_if(memory.recent, [today](const PastAnswer& a) { return a.day <= today - reviewHistoryDays; });
}

}  // namespace

// ---- The memory ----

std::int32_t ReviewDayNow() {
    const DosDate date = GetDate();
    const std::int32_t day = DaysFromCivil(date.year, date.month, date.day);
    return GetTime().hour < 4 ? day - 1 : day;
}

std::int32_t ClockHundredthsNow() {
    const DosTime time = GetTime();
    return ((time.hour * 60 + time.minute) * 60 + time.second) * 100 + time.hundredths;
}

std::uint32_t AnswerMilliseconds(std::int32_t startHundredths, std::int32_t endHundredths) {
    constexpr std::int32_t day = 24 * 60 * 60 * 100;
    std::int32_t elapsed = endHundredths - startHundredths;
    if (elapsed < 0) elapsed += day;   // midnight passed while the learner thought
    return static_cast<std::uint32_t>(elapsed) * 10;
}

PairKey PairKeyOf(std::uint8_t listLanguage, std::uint8_t direction, std::string_view foreignWord,
                  std::string_view translation) {
    // FNV-1a, 64 bits, over the language, the direction and both counted texts: a million
    // pairs collide with a chance of about 1 in 30 million.
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    add(listLanguage);
    add(direction);
    for (std::string_view text : {foreignWord, translation}) {
        add(static_cast<std::uint8_t>(text.size()));
        for (char c : text) add(static_cast<std::uint8_t>(c));
    }
    return hash;
}

void LoadReviewMemory(ReviewMemory& memory) {
    memory = ReviewMemory{};
    const std::int32_t today = ReviewDayNow();
    const ReadResult result = ReadReviewFile(memory, today);
    if (result == ReadResult::damaged) {
        memory = ReviewMemory{};
        // The damaged file is kept for whoever wants to look at it; an older copy makes room.
        DosDelete(reviewBackupName);
        if (DosRename(reviewFileName, reviewBackupName) == dosOk)
            ReportOnce(ExpandTemplate(Message(msgReviewFileDamaged), reviewBackupName, "", ""));
        else
            memory.recording = false;
        if (!memory.recording) ReportOnce(Message(msgReviewFileUnwritable));
        return;
    }
    if (memory.answersSinceSnapshot >= answersBeforeSnapshot) WriteSnapshot(memory, today);
}

void RecordAnswer(ReviewMemory& memory, PairKey key, int grade, std::uint32_t milliseconds,
                  bool inReview) {
    const std::int32_t today = ReviewDayNow();
    const PairMemory* pair = FindPair(memory, key);
    PastAnswer answer{key, today, static_cast<std::uint8_t>(grade), 0};
    if (inReview) answer.flags |= answerInReview;
    if (pair == nullptr) answer.flags |= answerWasNew;
    else if (today >= pair->schedule.dueDay) answer.flags |= answerWasDue;
    ApplyAnswer(memory, answer, today);
    ++memory.answersSinceSnapshot;
    AppendOrStopRecording(memory, AsBytes(AnswerBytes(answerRecord, answer, milliseconds, LocalSecondsNow())));
}

void RecordReviewSettings(ReviewMemory& memory, double retention, int newPerDay) {
    memory.retention = std::clamp(retention, MinRetention, MaxRetention);
    memory.newPerDay = std::clamp(newPerDay, 0, maxNewPerDay);
    AppendOrStopRecording(memory, AsBytes(SettingsBytes(memory.retention, memory.newPerDay)));
}

const PairMemory* FindPair(const ReviewMemory& memory, PairKey key) {
    const auto it = memory.pairs.find(key);
    return it == memory.pairs.end() ? nullptr : &it->second;
}

int NewPairsIntroduced(const ReviewMemory& memory, std::int32_t day) {
    return static_cast<int>(std::count_if(memory.recent.begin(), memory.recent.end(), [day](const PastAnswer& a) {
        return a.day == day && (a.flags & answerInReview) != 0 && (a.flags & answerWasNew) != 0;
    }));
}

std::string ReviewSnapshotBytes(const ReviewMemory& memory, std::int32_t today) {
    std::string bytes(headerBytes);
    bytes.reserve(headerBytes.size() + (memory.pairs.size() + memory.recent.size() + 1) * recordSize);
    for (const auto& [key, pair] : memory.pairs) bytes += AsBytes(PairBytes(key, pair));
    for (const PastAnswer& answer : memory.recent)
        if (answer.day > today - reviewHistoryDays) bytes += AsBytes(AnswerBytes(pastRecord, answer, 0, 0));
    bytes += AsBytes(SettingsBytes(memory.retention, memory.newPerDay));
    return bytes;
}
