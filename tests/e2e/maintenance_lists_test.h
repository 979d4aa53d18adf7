// List files and key strings for the end-to-end tests of the list actions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/store.h"

struct TestPair {
    std::string foreign;
    std::string translation;
};

// The bytes of a list file: "KX09", the language, the counted description, the records.
inline std::string ListFileBytes(std::uint8_t language, std::string_view description,
                                 const std::vector<TestPair>& pairs) {
    std::string bytes = "KX09";
    bytes.push_back(static_cast<char>(language));
    bytes.push_back(static_cast<char>(description.size()));
    bytes.append(description);
    for (const TestPair& pair : pairs) {
        bytes.push_back(static_cast<char>(pair.foreign.size()));
        bytes.append(pair.foreign);
        bytes.push_back(static_cast<char>(pair.translation.size()));
        bytes.append(pair.translation);
    }
    return bytes;
}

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
