// Menu choice with a highlight bar, and the answer-key reader.
#pragma once

#include <cstdint>
#include <string_view>

// Lets the user pick item 1..count of a menu whose item n lies on window row rowOffset + n.
std::uint8_t ChooseMenuItem(std::uint8_t count, std::uint8_t rowOffset);
// Waits for a key of the set (compared upper-cased), echoes it and returns it upper-cased.
// Extended keys are never an answer.
std::uint8_t ReadAnswerKey(std::string_view keySet);

// The dialogue steps the actions share.
// A prompt: the message and a blank, in cyan.
void WritePrompt(int message);
// An answer on key set keySet: true when it is the set's key `which` (1 or 2). The upper-cased
// answer is compared with the key exactly as the driver stores it, so a set in small letters
// never matches and its questions take their other branch.
bool AnsweredKey(int keySet, int which);
// A yes/no question: the prompt, and true when the answer is yes (key 1 of yesNoKeys).
bool AskYes(int message);
// Waits for one key press; an extended key is one key (its scan code is taken too). Returns
// the key's first code, 0 for an extended key.
int ReadWholeKey();
// The text with the request for a key after it, at the cursor in the colour set: on one row when
// both fit there, else the request on the next row, so that neither is broken inside a word.
void WriteWithKeyRequest(std::string_view text);
// A failure the program tells: the text as a red line with the request for a key after it (on
// the next row when both do not fit one), and a key. The colour is set directly, so a monochrome screen shows it too, and left light grey.
void ReportFailureLine(std::string_view text);
