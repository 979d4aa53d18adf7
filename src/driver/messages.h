// The message table and the answer-key sets of the language driver, and the driver loader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int messageCount = 121;
inline constexpr int keySetCount = 4;

// State
inline std::array<std::string, messageCount> messageTable{};   // at most 80 characters each
inline std::array<std::string, keySetCount> keySets{};         // at most 2 characters each

// Loads a .KXL driver from the current directory; any failure is the run-time error stop.
void LoadLanguageDriver(std::string_view fileName);
// Message n (0..120).
const std::string& Message(int n);
// Key 1 or key 2 of a key set, or -1 when the set has no such key.
int Key(int keySet, int which);
