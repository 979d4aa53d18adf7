// The status panels of the question modes and the status rows they share.
#include "practice/panels.h"

#include <cstdint>

#include "driver/messages.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "practice/questions.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

constexpr int statusLabelWidth = 30;
// Rows the question being asked may take above its prompt: a shown side of 80 characters
// wraps once, and so may a long prompt.
constexpr int questionRowsAbove = 3;

}  // namespace

void DrawMarkedTestPanel() {
    const int x = WhereX();
    const int y = WhereY();
    TextColor(7);
    const int answered = questionNumber - 1;
    GotoXY(50, 1);
    WriteText(ExpandTemplate(Message(msgMarkedStatus), IntToText(seriesRight), IntToText(answered), ""));
    ClearToLineEnd();
    GotoXY(50, 2);
    WriteText(Message(msgRunningMarkLabel) + RealText(SafeRatio(9.0, answered) * seriesRight + 1.0, 1));
    ClearToLineEnd();
    SetTextColour(7);
    GotoXY(x, y);
}

void DrawDrillPanel() {
    const int x = WhereX();
    const int y = WhereY();
    TextColor(7);
    GotoStatusRow(1);
    WriteText(ExpandTemplate(Message(msgPassQuestions), IntToText(itemsInPass), "", ""));
    ClearToLineEnd();
    WritePassStatusRows();
    if (seriesRight > 0) {
        GotoStatusRow(5);
        const double perRight = static_cast<double>(passAsked) / seriesRight;
        const double estimate = chosenDirection == MixedDirection ? perRight * entryCount * 2
                                                                  : perRight * itemsInPass;
        WriteText(PadStatusLabel(Message(msgEstimateLabel)) +
                  IntToText(static_cast<std::int32_t>(RoundHalfAway(estimate))));
    } else if (y - questionRowsAbove <= 5) {
        // The question being asked would lose its text: only the status part of row 5 is
        // blanked then. Otherwise the row-4 blanking left the cursor at column 1 of row 5 and
        // the whole row goes.
        GotoXY(45, 5);
    }
    ClearToLineEnd();
    GotoXY(x, y);
}

void DrawSinglePassPanel() {
    const int x = WhereX();
    const int y = WhereY();
    TextColor(7);
    GotoStatusRow(1);
    // The drill fills its count into this message; used as a label its place stays empty.
    WriteText(PadStatusLabel(ExpandTemplate(Message(msgPassQuestions), "", "", "")) + IntToText(itemsInPass));
    ClearToLineEnd();
    WritePassStatusRows();
    GotoXY(x, y);
}

void WritePassStatusRows() {
    GotoStatusRow(2);
    WriteText(PadStatusLabel(Message(msgPassRightLabel)) + IntToText(seriesRight));
    ClearToLineEnd();
    GotoStatusRow(3);
    WriteText(PadStatusLabel(Message(msgPassAskedLabel)) + IntToText(passAsked));
    ClearToLineEnd();
    GotoStatusRow(4);
    WriteText(PadStatusLabel(Message(msgRunningMarkLabel)) +
              RealText(SafeRatio(9.0, passAsked) * seriesRight + 1.0, 1));
    ClearToLineEnd();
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
