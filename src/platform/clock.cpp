// Date and time of day from the system's local clock, the steady clock, or the values a test has set.
#include "platform/clock.h"
#include "platform/faults.h"

#include <algorithm>
#include <ctime>

namespace {

// Answers every question about time from one of two sources: the values in the shared faults
// object while clockScripted is set, otherwise the system. LocalNow serves the wall-clock
// functions with local calendar fields and the nanoseconds of the same reading. When it fails,
// they return a default value or 0. Durations come from the monotonic clock instead.
bool LocalNow(std::tm& now, long& nanoseconds) {
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return false;
    nanoseconds = ts.tv_nsec;
    return localtime_r(&ts.tv_sec, &now) != nullptr;
}

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before.
    year -= month <= 2;
    // Taking off 399 makes the division round down for negative years: -1 falls in era -1, not 0.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years or 146097 days. For 1 January 1970 the era is 4 and dayOfEra 135080, so
    // 584388 + 135080 - 719468 gives 0.
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

}  // namespace

DosTime GetTime() {
    if (faults.clockScripted) {
        if (faults.scriptedTimes.empty()) return DosTime{};
        // Once the list is used up, its last time is repeated.
        std::size_t index = faults.scriptedTimeIndex < faults.scriptedTimes.size() ? faults.scriptedTimeIndex : faults.scriptedTimes.size() - 1;
        ++faults.scriptedTimeIndex;
        return faults.scriptedTimes[index];
    }
    std::tm now{};
    long nanoseconds = 0;
    if (!LocalNow(now, nanoseconds)) return DosTime{};
    // Ten million nanoseconds make one hundredth of a second, so the last field runs from 0 to 99.
    return DosTime{now.tm_hour, now.tm_min, now.tm_sec, static_cast<int>(nanoseconds / 10000000)};
}

DosDate GetDate() {
    if (faults.clockScripted) return faults.scriptedDate;
    std::tm now{};
    long nanoseconds = 0;
    if (!LocalNow(now, nanoseconds)) return DosDate{};
    return DosDate{now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_wday};
}

std::int64_t SteadyMilliseconds() {
    if (faults.clockScripted) {
        if (faults.scriptedMilliseconds.empty()) return 0;
        const std::size_t last = faults.scriptedMilliseconds.size() - 1;
        // This index is separate from the one GetTime advances, so reading one clock does not use
        // up values of the other.
        const std::size_t index = std::min(faults.scriptedMillisecondIndex, last);
        ++faults.scriptedMillisecondIndex;
        return faults.scriptedMilliseconds[index];
    }
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t LocalSecondsNow() {
    if (faults.clockScripted) {
        const DosDate& date = faults.scriptedDate;
        const DosTime& time = faults.scriptedWallTime;
        return DaysFromCivil(date.year, date.month, date.day) * 86400 + time.hour * 3600 + time.minute * 60 +
               time.second;
    }
    std::tm now{};
    long nanoseconds = 0;
    if (!LocalNow(now, nanoseconds)) return 0;
    return DaysFromCivil(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday) * 86400 + now.tm_hour * 3600 +
           now.tm_min * 60 + now.tm_sec;
}
