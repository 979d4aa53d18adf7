// Menu choice with a highlight bar, and the answer-key reader.
#pragma once

#include <cstdint>
#include <string_view>

// Lets the user pick item 1..count of a menu whose item n lies on window row rowOffset + n.
std::uint8_t ChooseMenuItem(std::uint8_t count, std::uint8_t rowOffset);
// Waits for a key of the set (compared upper-cased), echoes it and returns it upper-cased.
std::uint8_t ReadAnswerKey(std::string_view keySet);

// The dialogue steps the actions share: a prompt (a message and a blank, in cyan), and an
// answer on key set keySet that tells whether it was the set's first key.
void WritePrompt(int message);
bool AnsweredFirstKey(int keySet);
