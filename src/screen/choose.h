// Menu choice with a highlight bar, the answer-key reader, and the dialogue steps the actions
// share: prompts, yes/no questions, the stop question, failure lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

// Lets the user pick item 1..count of a menu whose item n lies on window row rowOffset + n.
std::uint8_t ChooseMenuItem(std::uint8_t count, std::uint8_t rowOffset);
// Waits for a key of the set (compared upper-cased), echoes it and returns it upper-cased.
// Extended keys are never an answer.
std::uint8_t ReadAnswerKey(std::string_view keySet);
// The same where the question takes the stop request: End gives 0 (nothing echoed), for the
// caller to ask the stop question.
std::uint8_t ReadAnswerKeyOrEnd(std::string_view keySet);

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
// The text as a line with the request for a key after it (on the next row when both do not fit
// one; a text longer than a row broken at its blanks), in the colour set.
void WriteKeyRequestLine(std::string_view text);
// A failure the program tells: WriteKeyRequestLine in red, and a key. The colour is set
// directly, so a monochrome screen shows it too, and left light grey.
void ReportFailureLine(std::string_view text);

// The stop question of the End key (message 98) on a cleared window; the screen, the cursor and
// the yellow of typed input come back after it. True when the answer is yes.
bool AskStop();
// A yes/no question that takes the stop request too: End asks the stop question (AskStop), and
// when that is confirmed stopped is set and the answer is no; otherwise the question goes on.
bool AskYesOrStop(int message, bool& stopped);
// Plain line input (ReadLine) in which End asks the stop question: false when the answer is yes
// (the input given up, the cursor on the next line); after a no the input goes on with the line.
bool ReadLineUnlessStopped(std::string& line);
// Whole-screen copies for the pop-ups, on the heap, as the memory budget of the trainer counts them.
ScreenImage* TakeScreenCopy();
void FreeScreenCopy(ScreenImage* copy);
