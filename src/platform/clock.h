// Date and time of day as DOS reports them; a test sets them through the fault switches.
#pragma once

struct DosTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct DosDate {
    int year = 1980, month = 1, day = 1, dayOfWeek = 2;   // dayOfWeek 0 = Sunday
};

DosTime GetTime();
DosDate GetDate();
