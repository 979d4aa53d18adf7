// Main menu item G: the review of the pairs that are due, scheduled across visits by FSRS-6,
// with an overview of what is due, the review mode's settings and the pairs often forgotten.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "practice/reviewmemory.h"
#include "practice/shared.h"

// What the overview shows of the loaded list, counted per pair and direction.
struct ReviewSurvey {
    int dueNow = 0;                         // known pairs due today or before
    int newInList = 0;                      // pairs never answered
    int newLeftToday = 0;                   // of them, what today's new pairs allow
    std::array<int, 7> dueNextDays{};       // known pairs due tomorrow, the day after, ... (day 7)
    int answersWhenDue = 0;                 // answers of the last 30 days given when the pair was due
    int recalledWhenDue = 0;                // of them, right or nearly right
    std::vector<std::uint16_t> leeches;     // entries with 8 or more lapses in a direction
};

// The survey of the loaded list on `today`.
ReviewSurvey SurveyList(const ReviewMemory& memory, std::int32_t today);
// The questions of a review on `today` in the chosen direction (1, 2 or both for 3): the due
// pairs, least likely remembered first, then new pairs in list order, as many as today allows.
std::vector<PickedQuestion> ReviewQuestions(const ReviewMemory& memory, std::int32_t today,
                                            std::uint8_t chosenDirection);

void ReviewDuePairs();
