// The scripted back end for tests: the same cell screen, keys from a queue, a settable clock.
// When the queue is empty and the program asks for a key, the run ends by throwing
// KeysExhausted, so no test can hang.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

struct KeysExhausted {};

// State
inline std::string scriptedKeys;         // bytes still to deliver (0 + scan code for extended keys)
inline std::size_t scriptedKeyPos = 0;
inline int scriptedBells = 0;            // bells rung so far
inline int scriptedUpdates = 0;          // times the screen was brought up to date
inline std::set<std::size_t> scriptedFinishedAt;   // positions in scriptedKeys typed as UTF-8

// Installs the scripted back end and resets screen, keys and faults, with the clock scripted
// to Thursday 7 March 1996, 14:05. The heap and the program's own state are not touched.
void StartScriptedScreen();
void QueueKeys(std::string_view keys);
// One character as if typed as UTF-8 on the user's own layout: the trainer's byte for it,
// delivered as an already finished character.
void QueueFinishedKey(std::uint8_t byte);
// The two bytes of an extended key, for building key strings: Scan(scanUp).
std::string Scan(std::uint8_t scanCode);
// Keys not yet read.
std::size_t KeysLeft();
