// What a test switches on from outside the program: failing creates, writes, syncs, closes,
// renames, device opens and heap, a kill at one step of writing a file, and a clock that gives
// set values. A real run leaves every switch off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dostime.h"

struct FaultSwitches {
    int createWriteProtected = 0;   // the next N creates fail with 150
    long writeBytesLeft = -1;       // bytes that may still be written; then writes fail with 101
    int writeFailuresLeft = 0;      // above 0: after so many failed writes the disk has room again
    int openDeviceFailures = 0;     // the next N device opens fail with 5
    // The last steps of a replacement (DosClose of a created file): a system error (errno) the
    // next sync, close or rename of one fails with, 0 none. The close still gives the handle
    // back and the rename leaves both files as they are, as the failing calls of the system do.
    int syncFailsWith = 0;
    int closeFailsWith = 0;
    int renameFailsWith = 0;
    // Crash tests: the Nth step of writing a file kills the process with SIGKILL. The steps are
    // the create, each write (which writes half its bytes first), and before the sync, before
    // the rename and after the rename of a close. 0 or less: no kill.
    long killAtStep = 0;
    long heapLimitBytes = -1;       // bytes the heap may hand out in all, -1 no limit
    bool clockScripted = false;     // true: the date and times below instead of the system clock
    DosDate scriptedDate{};
    std::vector<DosTime> scriptedTimes;   // each GetTime takes the next; the last one repeats
    std::size_t scriptedTimeIndex = 0;
    // Each SteadyMilliseconds takes the next; the last one repeats.
    std::vector<std::int64_t> scriptedMilliseconds;
    std::size_t scriptedMillisecondIndex = 0;
    // The order of a replacement: while on, the file services note each call that writes a
    // created file and makes it durable: "create", "write", "sync", "close", "rename" and
    // "sync directory", one entry per call, in fileCalls.
    bool recordFileCalls = false;
    std::vector<std::string> fileCalls;
    // The create, write, kill and call-noting switches pass over a log's own writes (between
    // DosBeginLogWrites and DosEndLogWrites) unless this is on: a test of a list's save is not
    // upset by the answers recorded before it.
    bool logWritesFaulted = false;
    DosTime scriptedWallTime{14, 5, 0, 0};   // LocalSecondsNow's time of day on the scripted date
};

// State
inline FaultSwitches faults{};

// Every switch off again.
inline void ResetFaults() { faults = FaultSwitches{}; }
