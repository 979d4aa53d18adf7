// Date and time of day as DOS reports them and a steady clock for durations; tests set both.
#pragma once

#include <cstdint>

#include "platform/dostime.h"

DosTime GetTime();
DosDate GetDate();
// Seconds since 1 January 1970 as the local clock shows the time (the time zone's offset added),
// so that its days are the user's days. The scripted clock gives its date at scriptedWallTime,
// apart from GetTime's list of times.
std::int64_t LocalSecondsNow();
// Milliseconds of a steady clock that never jumps with the time of day: how long something took
// is the difference of two readings. A test sets the readings through the fault switches.
std::int64_t SteadyMilliseconds();
