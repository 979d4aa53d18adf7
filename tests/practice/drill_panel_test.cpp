// Tests of the drill's status panel: row 5 before the first right answer.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "practice/panels.h"
#include "practice/shared.h"
#include "support/fixture.h"

namespace {

class DrillPanel : public ScriptedTest {};

struct Row5Case {
    const char* name;
    int promptRow;          // where the cursor waits behind the answer prompt
    bool questionOnRow5;    // the shown side stands on row 5 (the row above the prompt)
};
const Row5Case row5Cases[] = {
    {"question far below", 13, false},
    {"shown side on row 5", 6, true},
    {"shown side of 80 characters wrapped onto row 6", 7, true},
};

TEST_F(DrillPanel, Row5IsBlankedWholeUnlessTheQuestionStandsThere) {
    for (const Row5Case& c : row5Cases) {
        SCOPED_TRACE(c.name);
        StartScriptedScreen();
        Window(1, 1, 80, 24);
        messageTable[msgEstimateLabel] = "estimate";
        const SeriesCounts pass{3, 1, 0};   // 3 questions, 1 asked, none right
        const std::string row5Text(80, 'w');
        for (int x = 1; x <= 80; ++x) SetCellChar(x, 5, 'w');
        GotoXY(3, c.promptRow);
        DrawDrillPanel(pass);
        EXPECT_EQ(WhereX(), 3);
        EXPECT_EQ(WhereY(), c.promptRow);
        if (c.questionOnRow5)
            EXPECT_EQ(Row(5), row5Text.substr(0, 44) + std::string(36, ' '));
        else
            EXPECT_EQ(Row(5), std::string(80, ' '));
    }
}

}  // namespace
