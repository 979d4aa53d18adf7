// The open handles of the file services and what a stop or a fresh start gives back.
#include "platform/openfiles.h"

#include <unistd.h>

#include <algorithm>

#include "platform/printerport.h"

// Keeps a list of open handles; tracking and untracking only edit it, while the two cleanup
// functions close descriptors and unlink hidden files.
void TrackHandle(int handle, const std::string& hiddenPath) {
    openDosHandles.push_back(OpenDosHandle{handle, hiddenPath});
}

void UntrackHandle(int handle) {
    std::erase_if(openDosHandles, [handle](const OpenDosHandle& open) { return open.handle == handle; });
}

void DiscardUnfinishedFiles() {
    ReleasePrinterPorts();
    for (const OpenDosHandle& open : openDosHandles) {
        if (open.hiddenPath.empty()) continue;
        close(open.handle);
        unlink(open.hiddenPath.c_str());
    }
    // These handles are closed now; left in the list, CloseAllFiles would close the same numbers
    // again.
    std::erase_if(openDosHandles, [](const OpenDosHandle& open) { return !open.hiddenPath.empty(); });
}

void CloseAllFiles() {
    DiscardUnfinishedFiles();
    // The ports are already released, so what this adds is forgetting which printouts ended inside
    // a line.
    ResetPrinterPorts();
    for (const OpenDosHandle& open : openDosHandles) close(open.handle);
    openDosHandles.clear();
}
