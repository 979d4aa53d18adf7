// The status panels of the marked test, the drill and the single pass, and the status rows and
// helpers they share. Each panel is drawn from the second question of a series or pass on and
// leaves the cursor where it found it.
#pragma once

#include <string>
#include <string_view>

// The marked test's two status lines at column 50: right answers of the questions so far and
// the running mark.
void DrawMarkedTestPanel();
// The drill's five status rows at column 44: the pass's count, the shared rows and, once an
// answer was right, the estimated questions of the whole pass.
void DrawDrillPanel();
// The single pass's four status rows at column 44: the pass's count and the shared rows.
void DrawSinglePassPanel();

// Rows 2 to 4 of the status panel of a drill or single pass: right answers, questions asked
// and the running mark, each row blanked to its end.
void WritePassStatusRows();

// Blanks the current row from the cursor to column 80 (the cursor then starts the next row).
void ClearToLineEnd();
// Places the cursor for a status line: a blank in column 44, so the text starts in column 45.
void GotoStatusRow(int row);
// The label and a blank padded to 30 columns, or with backspaces in front when longer, so the
// value written after it starts in column 75 whatever the label's length.
std::string PadStatusLabel(std::string_view label);
