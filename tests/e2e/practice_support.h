// Helpers of the practice end-to-end tests: the pairs of a list file and the keys of the start.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lists/store.h"
#include "platform/screen.h"
#include "support/list_bytes.h"

using PracticePairs = std::vector<std::pair<std::string, std::string>>;   // foreign, translation

// List language "none" (menu item 1), the file typed by name, then the direction (1, 2 or 3).
inline std::string StartKeys(const std::string& fileName, char direction) {
    return std::string("1") + fileName + "\r" + direction;
}

// What start-up and the main menu leave for an action: the first list block, rows 1 to 24.
inline void PrepareAction() {
    if (firstBlock == nullptr) AllocateFirstBlock();
    ReleaseList();
    Window(1, 1, 80, 24);
}

// The first screen row (1..25) whose text starts with `start`, 0 when there is none.
inline int FindRow(const std::string& start) {
    for (int y = 1; y <= screenHeight; ++y)
        if (ScreenRowText(y).compare(0, start.size(), start) == 0) return y;
    return 0;
}
