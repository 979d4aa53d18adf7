// The direction menu, TOTGOED.DAT, the done flags and score texts.
#include "practice/shared.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "driver/messages.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/random.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

constexpr std::string_view totalsFileName = "TOTGOED.DAT";
constexpr std::string_view totalsBackupName = "TOTGOED.BAK";

// Told once a run: the totals cannot be written where the trainer runs, and practice goes on
// without keeping them.
void TellTotalsNotKept() {
    if (totalsNotKeptReported) return;
    totalsNotKeptReported = true;
    ReportFailureLine(Message(msgTotalsNotKept));
}

// TOTGOED.DAT written anew: replaced whole, or, where the replacement's new file cannot be made
// (a folder the trainer may not add a file to), written in place over the old bytes. False when
// neither can be done. A write that fails once the new file is made is the run-time error stop.
bool PutTotalsFile(const TotalsRecord& totals) {
    std::uint8_t bytes[8];
    const std::uint32_t fields[2] = {static_cast<std::uint32_t>(totals.questionsAsked),
                                     static_cast<std::uint32_t>(totals.answersRight)};
    for (int f = 0; f < 2; ++f)
        for (int b = 0; b < 4; ++b) bytes[f * 4 + b] = static_cast<std::uint8_t>(fields[f] >> (8 * b));
    DosFile file;
    if (DosCreate(file, totalsFileName) == dosOk) {
        WriteOrStop(file, bytes, sizeof bytes);
        CloseOrStop(file);
        return true;
    }
    if (DosOpen(file, totalsFileName, DosAccess::readWrite) != dosOk) return false;
    const bool written = DosWrite(file, bytes, sizeof bytes) == dosOk && DosSync(file) == dosOk;
    return DosClose(file) == dosOk && written;
}

// Whether TOTGOED.DAT holds fewer bytes than its two counters: a damaged file, whose readable
// bytes are not written over before it has been kept aside.
bool TotalsFileIsShort() {
    DosFile file;
    if (DosOpen(file, totalsFileName, DosAccess::readOnly) != dosOk) return false;
    std::uint32_t size = 0;
    const bool sized = DosFileSize(file, size) == dosOk;
    DosClose(file);
    return sized && size < 8;
}

// The damaged TOTGOED.DAT kept as TOTGOED.BAK (an older copy makes room); false when it cannot
// be renamed there.
bool KeepDamagedTotalsAside() {
    DosDelete(totalsBackupName);
    return DosRename(totalsFileName, totalsBackupName) == dosOk;
}

void WriteTotalsFile(const TotalsRecord& totals) {
    // A read-only file of totals is the user's choice to keep them as they are: told, not
    // replaced.
    if (const DosFileKind kind = DosFileKindOf(totalsFileName);
        kind == DosFileKind::readOnly || kind == DosFileKind::othersReadOnly) {
        ReportFailureLine(Message(msgWriteProtected));
        return;
    }
    // A damaged file that could not be kept aside at the start stays as it is.
    if (TotalsFileIsShort() && !KeepDamagedTotalsAside()) {
        TellTotalsNotKept();
        return;
    }
    if (!PutTotalsFile(totals)) TellTotalsNotKept();
}

std::int32_t FieldFromBytes(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b) value |= static_cast<std::uint32_t>(bytes[b]) << (8 * b);
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::uint8_t ChoosePracticeDirection() {
    SetTextColour(7);
    ClrScr();
    SetTextColour(13);
    WriteCentredLine(Message(msgMenuTitle));
    WriteLine();
    SetTextColour(7);
    const std::string translationSide = Message(msgTranslationSideName);
    const std::string foreignSide = Message(msgForeignSideName);
    WriteMenuLine(translationSide + "-" + foreignSide, '1');
    WriteMenuLine(foreignSide + "-" + translationSide, '2');
    WriteMenuLine(translationSide + "-" + foreignSide + "-" + translationSide, '3');
    WriteLine();
    SetTextColour(3);
    WriteText(Message(msgChoicePrompt) + " ");
    return ChooseMenuItem(3, 2);
}

TotalsRecord LoadPracticeTotals() {
    DosFile file;
    // Read only: the totals are only ever replaced whole, so a read-only file is read all the
    // same. A file that cannot be opened at all (missing, locked) is made anew; where none can
    // be made, practice goes on without totals.
    if (DosOpen(file, totalsFileName, DosAccess::readOnly) != dosOk) {
        if (!PutTotalsFile(TotalsRecord{})) {
            TellTotalsNotKept();
            return TotalsRecord{};
        }
        OpenOrStop(file, totalsFileName, DosAccess::readOnly);
    }
    std::uint8_t bytes[8];
    std::size_t got = 0;
    const int error = DosRead(file, bytes, sizeof bytes, got);
    CloseOrStop(file);
    if (error != dosOk) RunError(error);
    if (got < sizeof bytes) {
        // A damaged file: kept aside, and counted on from 0 in a new one. Told once a run (a
        // driver without the newer texts shows the lifelong line of the reports with the totals
        // it starts from, as it always did). Where it cannot be kept aside it stays as it is,
        // and the totals are not kept.
        const bool keptAside = KeepDamagedTotalsAside();
        const bool begunAnew = keptAside && PutTotalsFile(TotalsRecord{});
        if (!shortTotalsReported) {
            shortTotalsReported = true;
            if (!keptAside) totalsNotKeptReported = true;
            const int newer = keptAside ? msgTotalsDamaged : msgTotalsNotKept;
            ReportFailureLine(ExpandTemplate(MessageOr(newer, msgLifelongCounts), "0", "0", ""));
        }
        if (!begunAnew) TellTotalsNotKept();
        return TotalsRecord{};
    }
    // Totals that can be neither written in place nor replaced are not kept: told now, before
    // the practice they would count. (A read-only file is the user's choice, told at the save.)
    const DosFileKind kind = DosFileKindOf(totalsFileName);
    if (kind == DosFileKind::writable && !DosCanWriteInPlace(totalsFileName) && !DosCanCreate(totalsFileName))
        TellTotalsNotKept();
    return TotalsRecord{FieldFromBytes(bytes), FieldFromBytes(bytes + 4)};
}

void SavePracticeTotals(const TotalsRecord& totals) {
    WriteTotalsFile(totals);
    ReleaseList();
}

void SaveFinishedTotals(const TotalsRecord& finished, const TotalsRecord& loaded) {
    if (finished.questionsAsked != loaded.questionsAsked || finished.answersRight != loaded.answersRight)
        WriteTotalsFile(finished);
    ReleaseList();
}

void ResetDoneFlags(DoneFlags& done, std::uint16_t count) {
    const std::size_t entries = std::min<std::size_t>(count, maxListEntries);
    for (auto& flags : done) flags.assign(entries + 1, 0);
}

PickedQuestion PickAnyQuestion(std::uint16_t count, std::uint8_t chosenDirection) {
    PickedQuestion picked;
    picked.entry = static_cast<std::uint16_t>(Random(count) + 1);
    picked.direction =
        chosenDirection == MixedDirection ? static_cast<std::uint8_t>(Random(2) + 1) : chosenDirection;
    return picked;
}

PickedQuestion PickUndoneQuestion(const DoneFlags& done, std::uint16_t count, std::uint8_t chosenDirection) {
    PickedQuestion picked;
    do {
        picked = PickAnyQuestion(count, chosenDirection);
    } while (done[picked.direction - 1][picked.entry] != 0);
    return picked;
}

std::int64_t RoundHalfAway(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double limit = 9.0e18;   // inside the range of a 64-bit integer
    if (value > limit) value = limit;
    if (value < -limit) value = -limit;
    return static_cast<std::int64_t>(std::round(value));
}

std::string RealText(double value, int decimals) {
    double scale = 1.0;
    for (int d = 0; d < decimals; ++d) scale *= 10.0;
    const std::int64_t scaled = RoundHalfAway(value * scale);
    std::string digits = std::to_string(scaled < 0 ? -scaled : scaled);
    const std::size_t fraction = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
    if (digits.size() <= fraction) digits = std::string(fraction + 1 - digits.size(), '0') + digits;
    const std::string sign = scaled < 0 ? "-" : "";
    if (fraction == 0) return sign + digits;
    const std::size_t whole = digits.size() - fraction;
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

double SafeRatio(double numerator, double denominator) {
    return denominator == 0.0 ? 0.0 : numerator / denominator;
}

void WriteLifelongRatioLine(const TotalsRecord& totals) {
    WriteLine(Message(msgLifelongRatioLabel) + " 1:" +
              RealText(SafeRatio(1.0, totals.answersRight) * totals.questionsAsked, 2));
}

void CountOne(std::int32_t& counter) {
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}
