// The review file KXREVIEW.DAT: reading it into the schedule of every pair, appending answers,
// writing it anew as a snapshot.
//
// Sections: records, the clock, reading, writing, the memory.
#include "practice/reviewmemory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "driver/messages.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// ---- Records ----

// The snapshot's header. ORDER: docs/design.md, "The review file".
constexpr std::string_view signature{"KXRV", 4};
constexpr std::uint8_t fileVersion = 1;
constexpr std::size_t headerSize = 32;
constexpr std::size_t checksumAt = 24;   // of the header: the snapshot's checksum

// The records appended after the snapshot.
constexpr std::size_t recordSize = 40;
constexpr std::size_t recordChecksumAt = 36;
constexpr std::uint8_t answerRecord = 1;     // an answer: moves a pair's schedule on
constexpr std::uint8_t settingsRecord = 4;   // the review mode's settings; the last one holds

// A snapshot is written at the start of a mode when this many answers follow the last one: few
// enough that moving the schedules on by them stays quick, many enough that a day's practice
// rewrites the file about once.
constexpr std::uint32_t answersBeforeSnapshot = 500;

static_assert(std::endian::native == std::endian::little, "the snapshot is read straight into memory");

using Record = std::array<std::uint8_t, recordSize>;

void Put(std::uint8_t* r, std::size_t at, std::uint64_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) r[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
}
std::uint64_t Get(const std::uint8_t* r, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int b = 0; b < bytes; ++b) value |= static_cast<std::uint64_t>(r[at + static_cast<std::size_t>(b)]) << (8 * b);
    return value;
}

// FNV-1a over a record's first 36 bytes: a record torn or garbled by a crash does not match.
std::uint32_t RecordChecksumOf(const std::uint8_t* r) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < recordChecksumAt; ++i) hash = (hash ^ r[i]) * 16777619u;
    return hash;
}

// A checksum of a snapshot's bytes (a whole number of 8-byte words): the sum of the words and
// the sum of each word times its position, which every changed, lost or moved word upsets, and
// which keeps up with reading the file.
struct SnapshotChecksum {
    std::uint64_t sum = 0;
    std::uint64_t weighted = 0;
    std::uint64_t words = 0;
};
void AddToChecksum(SnapshotChecksum& sum, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t plain = sum.sum, weighted = sum.weighted, position = sum.words;
    for (std::size_t at = 0; at + 8 <= bytes; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + at, 8);
        plain += word;
        weighted += word * (++position | 1);
    }
    sum.sum = plain, sum.weighted = weighted, sum.words = position;
}
std::uint64_t ChecksumValue(const SnapshotChecksum& sum) {
    return (sum.sum ^ (sum.weighted * 0x9E3779B97F4A7C15ull)) + sum.words;
}

Record AnswerBytes(const PastAnswer& answer, std::uint32_t milliseconds, std::int64_t seconds) {
    Record r{};
    r[0] = answerRecord;
    r[1] = answer.grade;
    r[2] = answer.flags;
    Put(r.data(), 4, milliseconds, 4);
    Put(r.data(), 8, answer.key, 8);
    Put(r.data(), 16, static_cast<std::uint64_t>(seconds), 8);
    Put(r.data(), 24, static_cast<std::uint32_t>(answer.day), 4);
    Put(r.data(), recordChecksumAt, RecordChecksumOf(r.data()), 4);
    return r;
}

Record SettingsBytes(double retention, int newPerDay) {
    Record r{};
    r[0] = settingsRecord;
    Put(r.data(), 4, static_cast<std::uint16_t>(std::lround(retention * 1000)), 2);
    Put(r.data(), 6, static_cast<std::uint16_t>(newPerDay), 2);
    Put(r.data(), recordChecksumAt, RecordChecksumOf(r.data()), 4);
    return r;
}

double RetentionOf(std::uint64_t perMille) {
    return std::clamp(static_cast<double>(perMille) / 1000, MinRetention, MaxRetention);
}

// ---- Reading ----

// Tells once in a run what became of the review file.
void ReportOnce(const std::string& text) {
    if (reviewFileReported) return;
    reviewFileReported = true;
    ReportFailureLine(text);
}

// Whether an answer counts for the statistics: due answers for the retention, the review mode's
// new pairs for the day's count.
bool CountsForStatistics(const PastAnswer& answer) {
    return (answer.flags & answerWasDue) != 0 ||
           ((answer.flags & answerInReview) != 0 && (answer.flags & answerWasNew) != 0);
}

void ApplyAnswer(ReviewMemory& memory, const PastAnswer& answer, std::int32_t today) {
    auto at = std::lower_bound(memory.pairs.begin(), memory.pairs.end(), answer.key,
                               [](const PairMemory& pair, PairKey key) { return pair.key < key; });
    if (at == memory.pairs.end() || at->key != answer.key) {
        at = memory.pairs.insert(at, PairMemory{});
        at->key = answer.key;
    }
    PairMemory& pair = *at;
    const bool known = pair.stability > 0.0;
    // A known pair forgotten; asked again on the same day and still wrong, it is the same lapse.
    if (known && answer.grade == GradeAgain && (pair.lastGrade != GradeAgain || answer.day > pair.lastDay))
        ++pair.lapses;
    const PairSchedule after = ScheduleAnswer(ScheduleOf(pair), answer.day, answer.grade, memory.retention);
    pair.stability = after.memory.stability;
    pair.difficulty = after.memory.difficulty;
    pair.lastDay = after.lastDay;
    pair.dueDay = after.dueDay;
    pair.lastGrade = answer.grade;
    if (pair.answers < 0xFFFF) ++pair.answers;
    if (answer.day > today - reviewHistoryDays && CountsForStatistics(answer)) memory.recent.push_back(answer);
}

enum class ReadResult { whole, missing, damaged };

// Whether the snapshot's pairs are in key order with schedules the scheduler can take.
bool PairsAreSound(const std::vector<PairMemory>& pairs) {
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        const PairMemory& pair = pairs[n];
        if (n > 0 && !(pairs[n - 1].key < pair.key)) return false;
        if (!(pair.stability >= MinStability && pair.stability <= MaxStability)) return false;
        if (!(pair.difficulty >= MinDifficulty && pair.difficulty <= MaxDifficulty)) return false;
        if (pair.lastGrade < GradeAgain || pair.lastGrade > GradeEasy) return false;
    }
    return true;
}

// The snapshot and the records after it into memory; a torn last record is left out of
// fileLength, so the next answer is written over it.
ReadResult ReadReviewFile(ReviewMemory& memory, std::int32_t today) {
    DosFile file;
    const int opened = DosOpen(file, reviewFileName, DosAccess::readOnly);
    if (opened == dosFileNotFound) return ReadResult::missing;
    if (opened != dosOk) return ReadResult::damaged;
    std::uint32_t size = 0;
    std::uint8_t header[headerSize] = {};
    if (DosFileSize(file, size) != dosOk) size = 0;
    if (size == 0) {
        // A crash before the first header reached the disk.
        DosClose(file);
        return ReadResult::missing;
    }
    bool read = size >= headerSize && DosReadExactly(file, header, headerSize) == dosOk &&
                std::string_view(reinterpret_cast<const char*>(header), 4) == signature &&
                header[4] == fileVersion && header[5] == recordSize;
    const std::uint64_t pairCount = Get(header, 8, 4), pastCount = Get(header, 12, 4);
    const std::uint64_t snapshotSize = headerSize + pairCount * sizeof(PairMemory) + pastCount * sizeof(PastAnswer);
    read = read && snapshotSize <= size;
    std::string tail;
    if (read) {
        memory.pairs.resize(pairCount);
        memory.recent.resize(pastCount);
        tail.resize(size - snapshotSize);
        read = DosReadExactly(file, memory.pairs.data(), pairCount * sizeof(PairMemory)) == dosOk &&
               DosReadExactly(file, memory.recent.data(), pastCount * sizeof(PastAnswer)) == dosOk &&
               DosReadExactly(file, tail.data(), tail.size()) == dosOk;
    }
    DosClose(file);
    if (!read) return ReadResult::damaged;
    SnapshotChecksum sum;
    AddToChecksum(sum, header, checksumAt);
    AddToChecksum(sum, memory.pairs.data(), memory.pairs.size() * sizeof(PairMemory));
    AddToChecksum(sum, memory.recent.data(), memory.recent.size() * sizeof(PastAnswer));
    if (ChecksumValue(sum) != Get(header, checksumAt, 8) || !PairsAreSound(memory.pairs)) return ReadResult::damaged;
    memory.retention = RetentionOf(Get(header, 16, 2));
    memory.newPerDay = std::min(static_cast<int>(Get(header, 18, 2)), maxNewPerDay);
    memory.fileLength = static_cast<std::uint32_t>(snapshotSize);

    const auto* data = reinterpret_cast<const std::uint8_t*>(tail.data());
    const std::size_t records = tail.size() / recordSize;
    for (std::size_t n = 0; n < records; ++n) {
        const std::uint8_t* r = data + n * recordSize;
        if (Get(r, recordChecksumAt, 4) != RecordChecksumOf(r)) {
            if (n + 1 == records) break;   // torn by a crash while it was written
            return ReadResult::damaged;
        }
        if (r[0] == answerRecord) {
            PastAnswer answer;
            answer.key = Get(r, 8, 8);
            answer.day = static_cast<std::int32_t>(Get(r, 24, 4));
            answer.grade = r[1];
            answer.flags = r[2];
            if (answer.grade < GradeAgain || answer.grade > GradeEasy) return ReadResult::damaged;
            ApplyAnswer(memory, answer, today);
            ++memory.answersSinceSnapshot;
        } else if (r[0] == settingsRecord) {
            memory.retention = RetentionOf(Get(r, 4, 2));
            memory.newPerDay = std::min(static_cast<int>(Get(r, 6, 2)), maxNewPerDay);
        } else {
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
        // A new file is made whole, as the snapshot of an empty memory, before any answer goes
        // into it.
        const std::string snapshot = ReviewSnapshotBytes(ReviewMemory{}, 0);
        if (DosCreate(file, reviewFileName) != dosOk) return false;
        if (DosWrite(file, snapshot.data(), snapshot.size()) != dosOk) {
            DosDiscard(file);
            return false;
        }
        if (DosClose(file) != dosOk) return false;
        memory.fileLength = static_cast<std::uint32_t>(snapshot.size());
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
    DosBeginLogWrites();
    const bool appended = AppendRecords(memory, records);
    DosEndLogWrites();
    if (appended) return;
    memory.recording = false;
    ReportOnce(Message(msgReviewFileUnwritable));
}

std::string AsBytes(const Record& r) { return std::string(reinterpret_cast<const char*>(r.data()), r.size()); }

// Writes the file anew as the snapshot of the memory; the old one stays whole until then.
void WriteSnapshot(ReviewMemory& memory, std::int32_t today) {
    const std::string bytes = ReviewSnapshotBytes(memory, today);
    DosFile file;
    DosBeginLogWrites();
    bool written = DosCreate(file, reviewFileName) == dosOk;
    if (written && DosWrite(file, bytes.data(), bytes.size()) != dosOk) {
        DosDiscard(file);
        written = false;
    }
    written = written && DosClose(file) == dosOk;
    DosEndLogWrites();
    if (!written) return;   // the old file is kept and read again next time
    memory.fileLength = static_cast<std::uint32_t>(bytes.size());
    memory.answersSinceSnapshot = 0;
    std::erase_if(memory.recent, [today](const PastAnswer& a) { return a.day <= today - reviewHistoryDays; });
}

}  // namespace

// ---- The memory ----

std::int32_t ReviewDayNow() {
    constexpr std::int64_t dayStart = 4 * 3600;   // 4:00 in the morning
    const std::int64_t seconds = LocalSecondsNow() - dayStart;
    return static_cast<std::int32_t>(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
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
        DosBeginLogWrites();
        DosDelete(reviewBackupName);
        const bool keptAside = DosRename(reviewFileName, reviewBackupName) == dosOk;
        DosEndLogWrites();
        if (keptAside)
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
    PastAnswer answer;
    answer.key = key;
    answer.day = today;
    answer.grade = static_cast<std::uint8_t>(grade);
    if (inReview) answer.flags |= answerInReview;
    if (pair == nullptr) answer.flags |= answerWasNew;
    else if (today >= pair->dueDay) answer.flags |= answerWasDue;
    ApplyAnswer(memory, answer, today);
    ++memory.answersSinceSnapshot;
    AppendOrStopRecording(memory, AsBytes(AnswerBytes(answer, milliseconds, LocalSecondsNow())));
}

void RecordReviewSettings(ReviewMemory& memory, double retention, int newPerDay) {
    memory.retention = std::clamp(retention, MinRetention, MaxRetention);
    memory.newPerDay = std::clamp(newPerDay, 0, maxNewPerDay);
    AppendOrStopRecording(memory, AsBytes(SettingsBytes(memory.retention, memory.newPerDay)));
}

const PairMemory* FindPair(const ReviewMemory& memory, PairKey key) {
    const auto at = std::lower_bound(memory.pairs.begin(), memory.pairs.end(), key,
                                     [](const PairMemory& pair, PairKey k) { return pair.key < k; });
    return at == memory.pairs.end() || at->key != key ? nullptr : &*at;
}

PairSchedule ScheduleOf(const PairMemory& pair) {
    return PairSchedule{MemoryState{pair.stability, pair.difficulty}, pair.lastDay, pair.dueDay};
}

int NewPairsIntroduced(const ReviewMemory& memory, std::int32_t day) {
    return static_cast<int>(std::count_if(memory.recent.begin(), memory.recent.end(), [day](const PastAnswer& a) {
        return a.day == day && (a.flags & answerInReview) != 0 && (a.flags & answerWasNew) != 0;
    }));
}

std::string ReviewSnapshotBytes(const ReviewMemory& memory, std::int32_t today) {
    std::vector<PastAnswer> kept;
    for (const PastAnswer& answer : memory.recent)
        if (answer.day > today - reviewHistoryDays) kept.push_back(answer);
    std::uint8_t header[headerSize] = {};
    std::memcpy(header, signature.data(), signature.size());
    header[4] = fileVersion;
    header[5] = recordSize;
    Put(header, 8, memory.pairs.size(), 4);
    Put(header, 12, kept.size(), 4);
    Put(header, 16, static_cast<std::uint16_t>(std::lround(memory.retention * 1000)), 2);
    Put(header, 18, static_cast<std::uint16_t>(memory.newPerDay), 2);
    SnapshotChecksum sum;
    AddToChecksum(sum, header, checksumAt);
    AddToChecksum(sum, memory.pairs.data(), memory.pairs.size() * sizeof(PairMemory));
    AddToChecksum(sum, kept.data(), kept.size() * sizeof(PastAnswer));
    Put(header, checksumAt, ChecksumValue(sum), 8);
    std::string bytes(reinterpret_cast<const char*>(header), headerSize);
    bytes.append(reinterpret_cast<const char*>(memory.pairs.data()), memory.pairs.size() * sizeof(PairMemory));
    bytes.append(reinterpret_cast<const char*>(kept.data()), kept.size() * sizeof(PastAnswer));
    return bytes;
}
