// The status panels of the question modes and the status rows they share.
#include "practice/panels.h"

#include <cstdint>

#include "driver/messages.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

constexpr int statusLabelWidth = 30;
// Rows the question being asked may take above its prompt: a shown side of 80 characters
// wraps once, and so may a long prompt.
constexpr int questionRowsAbove = 3;

// The rows of a pass's panel: row 1 as given, then the right answers, the questions asked and
// the running mark, and with the estimate (the drill) row 5; the cursor is put back.
void DrawPassPanel(const std::string& countRow, const SeriesCounts& pass, bool withEstimate) {
    const int x = WhereX();
    const int y = WhereY();
    TextColor(7);
    GotoStatusRow(1);
    WriteText(countRow);
    ClearToLineEnd();
    GotoStatusRow(2);
    WriteText(PadStatusLabel(Message(msgPassRightLabel)) + IntToText(pass.right));
    ClearToLineEnd();
    GotoStatusRow(3);
    WriteText(PadStatusLabel(Message(msgPassAskedLabel)) + IntToText(pass.asked));
    ClearToLineEnd();
    GotoStatusRow(4);
    WriteText(PadStatusLabel(Message(msgRunningMarkLabel)) +
              RealText(SafeRatio(9.0, pass.asked) * pass.right + 1.0, 1));
    ClearToLineEnd();
    if (withEstimate) {
        if (pass.right > 0) {
            GotoStatusRow(5);
            // A mixed pass's length is already twice its pairs.
            const double perRight = static_cast<double>(pass.asked) / pass.right;
            WriteText(PadStatusLabel(Message(msgEstimateLabel)) +
                      IntToText(static_cast<std::int32_t>(RoundHalfAway(perRight * pass.length))));
        } else if (y - questionRowsAbove <= 5) {
            // The question being asked would lose its text: only the status part of row 5 is
            // blanked then. Otherwise the row-4 blanking left the cursor at column 1 of row 5
            // and the whole row goes.
            GotoXY(45, 5);
        }
        ClearToLineEnd();
    }
    GotoXY(x, y);
}

}  // namespace

void DrawMarkedTestPanel(const SeriesCounts& series) {
    const int x = WhereX();
    const int y = WhereY();
    TextColor(7);
    GotoXY(50, 1);
    WriteText(ExpandTemplate(Message(msgMarkedStatus), IntToText(series.right), IntToText(series.asked), ""));
    ClearToLineEnd();
    GotoXY(50, 2);
    WriteText(Message(msgRunningMarkLabel) + RealText(SafeRatio(9.0, series.asked) * series.right + 1.0, 1));
    ClearToLineEnd();
    SetTextColour(7);
    GotoXY(x, y);
}

void DrawDrillPanel(const SeriesCounts& pass) {
    DrawPassPanel(ExpandTemplate(Message(msgPassQuestions), IntToText(pass.length), "", ""), pass, true);
}

void DrawSinglePassPanel(const SeriesCounts& pass) {
    // The drill fills its count into this message; used as a label its place stays empty.
    const std::string label = PadStatusLabel(ExpandTemplate(Message(msgPassQuestions), "", "", ""));
    DrawPassPanel(label + IntToText(pass.length), pass, false);
}

void ClearToLineEnd() {
    for (int x = WhereX(); x <= screenWidth; ++x) WriteChar(' ');
}

void GotoStatusRow(int row) {
    GotoXY(44, row);
    WriteChar(' ');
}

std::string PadStatusLabel(std::string_view label) {
    std::string padded = std::string(label) + " ";
    if (padded.size() > statusLabelWidth)
        padded.insert(0, padded.size() - statusLabelWidth, '\b');
    else
        padded.resize(statusLabelWidth, ' ');
    return CutText(padded, maxText);
}
