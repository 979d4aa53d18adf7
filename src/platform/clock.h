// Date and time of day as DOS reports them; the scripted back end sets them.
#pragma once

#include <vector>

struct DosTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct DosDate {
    int year = 1980, month = 1, day = 1, dayOfWeek = 2;   // dayOfWeek 0 = Sunday
};

DosTime GetTime();
DosDate GetDate();

// State
inline bool clockScripted = false;          // true: the values below instead of the system clock
inline DosDate scriptedDate{};
inline std::vector<DosTime> scriptedTimes;  // each GetTime takes the next; the last one repeats
inline std::size_t scriptedTimeIndex = 0;
