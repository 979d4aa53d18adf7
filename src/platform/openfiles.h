// The handles the file services hold open, so that every way out of the program can give them
// back: the hidden file of an unfinished replacement removed, a printer port as it was.
#pragma once

#include <string>
#include <vector>

// A handle the file services have open, with the hidden file of an unfinished replacement.
struct OpenDosHandle {
    int handle = -1;
    std::string hiddenPath;   // absolute; empty unless the file was created
};

// State
inline std::vector<OpenDosHandle> openDosHandles;   // every handle opened here and not yet closed

void TrackHandle(int handle, const std::string& hiddenPath);
void UntrackHandle(int handle);
// A stop: the hidden files of unfinished replacements removed (the old files stay) and every
// printer port given back.
void DiscardUnfinishedFiles();
// Closes every tracked handle as well (a fresh start of the scripted back end, so one test run
// cannot leak into the next), and what the printer ports printed before is forgotten.
void CloseAllFiles();
