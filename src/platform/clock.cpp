// Date and time of day from the system's local clock, the steady clock, or the values a test has set.
#include "platform/clock.h"
#include "platform/faults.h"

#include <algorithm>
#include <ctime>

namespace {

bool LocalNow(std::tm& now, long& nanoseconds) {
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return false;
    nanoseconds = ts.tv_nsec;
    return localtime_r(&ts.tv_sec, &now) != nullptr;
}

}  // namespace

DosTime GetTime() {
    if (faults.clockScripted) {
        if (faults.scriptedTimes.empty()) return DosTime{};
        std::size_t index = faults.scriptedTimeIndex < faults.scriptedTimes.size() ? faults.scriptedTimeIndex : faults.scriptedTimes.size() - 1;
        ++faults.scriptedTimeIndex;
        return faults.scriptedTimes[index];
    }
    std::tm now{};
    long nanoseconds = 0;
    if (!LocalNow(now, nanoseconds)) return DosTime{};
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
        const std::size_t index = std::min(faults.scriptedMillisecondIndex, last);
        ++faults.scriptedMillisecondIndex;
        return faults.scriptedMilliseconds[index];
    }
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
