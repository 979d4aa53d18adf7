// List files and key strings for the end-to-end tests of the list actions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/store.h"
#include "support/list_bytes.h"

struct TestPair {
    std::string foreign;
    std::string translation;
};

// Pairs "w1"/"t1" ... "wN"/"tN" (with a stem, to tell lists apart).
inline std::vector<TestPair> NumberedPairs(int count, const std::string& stem = "") {
    std::vector<TestPair> pairs;
    for (int i = 1; i <= count; ++i) {
        pairs.push_back({stem + "w" + std::to_string(i), stem + "t" + std::to_string(i)});
    }
    return pairs;
}

// A line typed into the line editor or the plain line input, ended by Enter.
inline std::string Typed(std::string_view text) { return std::string(text) + "\r"; }

// The list language menu's item 1 (no language: no prefix, so the file name is typed) and the
// typed name of the list file.
inline std::string PickList(std::string_view fileName) { return "1" + Typed(fileName); }

// Makes sure the store is in its released state with its first block, as at start-up.
inline void StartStore() { AllocateFirstBlock(); }
