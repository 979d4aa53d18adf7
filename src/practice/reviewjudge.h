// How the review mode judges a typed answer: right, nearly right (and why) or wrong.
//
// The marked test, the drill and the single pass judge byte for byte (practice/questions.cpp);
// the review mode forgives what a learner who knows the word still gets wrong:
//
// - Blanks at either end of the typed answer and of the side are not seen on the screen and
//   do not count. An empty answer is wrong.
// - Right: the answer is the side, or one of its parts when the side holds ", ", "; " or
//   " / " (each part trimmed of blanks; "Hund, Köter" takes "Hund" and "Köter" alike).
// - Nearly right, each checked against the side and against each of its parts, in this order:
//   1. only letter case differs, by the trainer's upper-case table (so Russian letters and
//      accented capitals count; â and A are a case pair there, â and a are not);
//   2. only accents differ: on the foreign side the accented letters of the list language's
//      key layout (and their capitals) stand for their base letters (ä/a, é/e, ã/a, ё/е); on
//      the translation side, typed without a layout, every accented letter of the character
//      set does;
//   3. case and accents together: still nearly right, said as an accent near miss (the accent
//      is what the learner has to learn to type);
//   4. only a leading article differs (missing, extra or another one, articles recognised
//      whatever their case): on the foreign side the list language's articles, on the
//      translation side those of English and Dutch, the trainer's languages; the rest must be
//      exactly right;
//   5. one character typed wrong, missing, extra, or two neighbours swapped, in a word of
//      more than four letters (the word of the right answer around the slip: its blanks
//      bound it, and a slip on a blank joins the words on both sides).
//   Any other combination is wrong: an article or a slip together with anything else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/fsrs.h"

// Why an answer is nearly right.
enum class NearMiss : std::uint8_t { none, letterCase, accents, article, oneLetter };

// The grade is the scheduler's: GradeGood right, GradeHard nearly right, GradeAgain wrong.
struct ReviewJudgement {
    int grade = GradeAgain;
    NearMiss reason = NearMiss::none;   // set for GradeHard only
};

// typed: the answer as the line editor returned it; expected: the side that had to be typed;
// listLanguage: the list's language code; foreignAsked: the foreign word had to be typed.
ReviewJudgement JudgeReviewAnswer(std::string_view typed, std::string_view expected,
                                  std::uint8_t listLanguage, bool foreignAsked);
// The driver text that says why an answer is nearly right (msgNearMissCase ...); -1 for none.
int NearMissMessage(NearMiss reason);
// The answer without the blanks at its ends, which the review mode does not count.
std::string_view TrimBlanks(std::string_view answer);
// What a side accepts: the side trimmed of blanks, then each of its parts (none when it has
// only one), each trimmed and none empty.
std::vector<std::string> RightAnswers(std::string_view side);
