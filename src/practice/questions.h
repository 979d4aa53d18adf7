// The start every practice mode shares, the question cycle of the marked test, the drill and
// the single pass, and the pass the drill and the single pass make over the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "practice/shared.h"

// The forms of the question cycle: numbering, colouring and status panel differ per mode.
enum class QuestionForm {
    markedTest,   // numbered, coloured through SetTextColour, two-line panel
    drill,        // colours set directly, five-row panel
    singlePass,   // colours set directly, four-row panel
    review,       // numbered and coloured as the marked test, no panel
};

enum class Verdict { right, wrong, stopped };

// What the user typed for a question.
struct TypedAnswer {
    bool stopped = false;             // the stop question was confirmed; the list is released
    std::string text;                 // the answer as the line editor returned it
    std::int64_t milliseconds = 0;    // from the question shown to Enter, by the steady clock
};

// A question asked and judged.
struct AnsweredQuestion {
    PickedQuestion question;            // the pair and the direction asked
    Verdict verdict = Verdict::wrong;   // stopped: nothing was judged, the list is released
    std::string typed;                  // the answer as typed
    std::int64_t milliseconds = 0;      // from the question shown to Enter
};

// One pass of the drill or the single pass: every pair to be done once in each direction asked.
struct PassState {
    SeriesCounts counts;           // the pass's questions, those asked and the right answers
    std::uint16_t itemsLeft = 0;   // questions still to complete; the pass ends at 0
    DoneFlags done;                // what counts as done is the mode's (right, or asked)
};

// List language, list file and load; false when the mode is to return to the main menu:
// cancelled, file not found, or a list without pairs (refused with a red line).
bool OpenPracticeList();
// The lifelong totals and the review memory into session.
void LoadPracticeMemory(PracticeSession& session);
// List language, list file, load, direction, totals and the review memory into session. False when the mode is to
// return to the main menu: cancelled, file not found, or a list without pairs (refused with a
// red line).
bool StartPractice(PracticeSession& session);
// A typed whole number: digits only (blanks around them allowed), 0 to 65535.
bool ParseWholeNumber(std::string_view text, std::uint16_t& number);
// Asks (msgQuestionCountPrompt) for a whole number 0..65535 until one is typed.
std::uint16_t ReadQuestionCount();
// The end of a series or pass of the marked test, the drill or the single pass: true when
// another is to follow. Not finished (stopped in a question, the list released): the totals
// of the series or passes before it are kept (SaveFinishedTotals). Finished: asks whether to
// practise again; when not, the totals are written and the list released (SavePracticeTotals).
bool AnotherRound(PracticeSession& session, bool finished);

// The question cycle, in two steps a mode may also call on its own. The question asked is number
// counts.asked + 1 of its series or pass:
// - shows it (the number in the marked test, the shown side, the answer prompt and, from the
//   second question on, the form's status panel of counts) and reads the answer with the line
//   editor, the foreign-character input on when the foreign word is asked. A confirmed stop
//   releases the list; the caller then keeps the totals of its finished series or passes
//   (SaveFinishedTotals) and returns to the main menu.
TypedAnswer AskForAnswer(QuestionForm form, const PickedQuestion& question, const SeriesCounts& counts);
// - shows the verdict (right or wrong) and the whole pair, foreign word first.
void ShowVerdict(QuestionForm form, const PickedQuestion& question, Verdict verdict);
// The whole pair after a verdict (msgAnsweredPair), foreign word first.
void ShowAnsweredPair(QuestionForm form, const PickedQuestion& question);
// The answer test: right when it is the side that had to be typed, byte for byte.
bool AnswerIsRight(const PickedQuestion& question, const std::string& typed);
// One question of the marked test, the drill or the single pass: asked, judged, told, and
// recorded in the session's review memory.
AnsweredQuestion AskQuestion(QuestionForm form, const PickedQuestion& question, const SeriesCounts& counts,
                             PracticeSession& session);
// The key of the pair asked, in the direction asked, for the review memory.
PairKey PairKeyOfQuestion(const PickedQuestion& question);

// A new pass over the loaded list: no pair done, each pair once per direction of session's choice.
void StartPass(PassState& pass, const PracticeSession& session);
// A pair not yet done, asked in the form's cycle and counted in the pass and the lifelong totals
// (asked, and right). Whether it is done now is the mode's to say (CompletePair).
AnsweredQuestion AskNextUndone(PassState& pass, PracticeSession& session, QuestionForm form);
// The pair is done in the direction it was asked: one question less to complete.
void CompletePair(PassState& pass, const PickedQuestion& question);
