// The typed answer set against the right one character by character, and the rows that show
// it under a wrong or nearly right verdict of the review mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What one column of the comparison holds.
enum class CellKind : std::uint8_t {
    same,      // typed as in the right answer
    wrong,     // typed, but another character stands there in the right answer
    missing,   // a character of the right answer that was not typed
    extra,     // typed, but not in the right answer
};

struct ComparedCell {
    CellKind kind = CellKind::same;
    std::uint8_t right = 0;   // the right answer's character; 0 for an extra one
    std::uint8_t typed = 0;   // the typed character; 0 for a missing one
};

struct AnswerComparison {
    std::string right;                 // the side, or the part of it the answer is closest to
    std::vector<ComparedCell> cells;   // the right characters of the cells spell `right`, the
                                       // typed ones the typed answer
};

// A minimal alignment (fewest changed, missing and extra characters; a swap of two neighbours
// shows as two wrong ones) of the typed answer, trimmed of blanks at its ends as the judging
// trims it, with the side or, when the side has several parts, the part closest to it.
AnswerComparison CompareAnswer(std::string_view typed, std::string_view expected);

// From the cursor, which stands in column 1 of a full-width window: msgReviewRightLabel and the
// right answer, then msgReviewTypedLabel and the typed answer with each wrong, missing and
// extra character marked in colour; the cursor ends in column 1 of the row below. The colours
// are set directly, so a colour screen shows them whatever colourMode says, and on a
// monochrome setting a row of marks follows ('^' wrong, '-' missing, '+' extra). Both answers
// start in the same column, after the longer label (labels are cut to 39 characters), and
// stay column by column in step: a missing character shows as '_' in the typed row, an extra
// one as a blank in the right row. Comparisons longer than a row go on in rows of their own
// below, at the same column, so no row passes column 80.
void WriteAnswerComparison(const AnswerComparison& comparison);
