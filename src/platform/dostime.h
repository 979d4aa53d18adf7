// A date and a time of day as DOS reports them: the records the clock and the scripted clock of
// the fault switches share (neither header needs the other for them).
#pragma once

struct DosTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct DosDate {
    int year = 1980, month = 1, day = 1, dayOfWeek = 2;   // dayOfWeek 0 = Sunday
};
