// The status panels of the marked test, the drill and the single pass, and the status rows and
// helpers they share. Each panel is drawn from the second question of a series or pass on and
// leaves the cursor where it found it.
#pragma once

#include <string>
#include <string_view>

#include "practice/shared.h"

// The marked test's two status lines at column 50: right answers of the questions answered so
// far in the series and the running mark.
void DrawMarkedTestPanel(const SeriesCounts& series);
// The drill's five status rows at column 44: the pass's count, the right answers, the questions
// asked, the running mark and, once an answer was right, the estimated questions of the pass.
void DrawDrillPanel(const SeriesCounts& pass);
// The single pass's four status rows at column 44: the same without the estimate.
void DrawSinglePassPanel(const SeriesCounts& pass);

// Blanks the current row from the cursor to column 80 (the cursor then starts the next row).
void ClearToLineEnd();
// Places the cursor for a status line: a blank in column 44, so the text starts in column 45.
void GotoStatusRow(int row);
// The label and a blank padded to 30 columns, or with backspaces in front when longer, so the
// value written after it starts in column 75 whatever the label's length.
std::string PadStatusLabel(std::string_view label);
