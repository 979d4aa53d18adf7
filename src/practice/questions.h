// The start every practice mode shares and the question cycle of the marked test, the drill and
// the single pass.
#pragma once

#include <cstdint>
#include <string>

// The forms of the question cycle: numbering, colouring and status panel differ per mode.
enum class QuestionForm {
    markedTest,   // numbered, coloured through SetTextColour, two-line panel
    drill,        // colours set directly, five-row panel
    singlePass,   // colours set directly, four-row panel
};

enum class Verdict { right, wrong, stopped };

// State
inline std::uint8_t chosenDirection = 1;     // 1, 2 or 3, chosen at the start of a mode
inline std::uint8_t questionDirection = 1;   // 1 or 2, the direction of the question asked
inline std::uint16_t seriesLength = 0;       // questions of a marked series, words of a game
inline std::uint16_t questionNumber = 0;     // 1..seriesLength, the question being asked
inline std::uint16_t currentEntry = 0;       // entry (1..entryCount) of the pair being asked
inline std::uint16_t seriesRight = 0;        // right answers in the current series or pass
inline std::string answerText;               // the last answer as the line editor returned it
// The values above again (a fresh start; tests begin each case with it).
inline void ResetQuestions() {
    chosenDirection = 1;
    questionDirection = 1;
    seriesLength = 0;
    questionNumber = 0;
    currentEntry = 0;
    seriesRight = 0;
    answerText.clear();
}

// List language, list file, load, direction and totals. False when the mode is to return to
// the main menu: cancelled, file not found, or a list without pairs (refused with a red line).
bool StartPractice();
// Asks (msgQuestionCountPrompt) for a whole number 0..65535 until one is typed.
std::uint16_t ReadQuestionCount();
// One question on currentEntry in questionDirection. A confirmed stop releases the list and
// gives Verdict::stopped; the caller then keeps the totals of its finished series or passes
// (SaveFinishedTotals) and returns to the main menu.
Verdict AskQuestion(QuestionForm form);

