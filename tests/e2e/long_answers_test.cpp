// Texts of a whole side (80 characters) typed where the row has less room: answers in every
// practice mode and the pairs of a new list, each taken whole while the rows around stay.
#include <functional>
#include <string>

#include "e2e/practice_support.h"
#include "maintenance/lookup.h"
#include "maintenance/newlist.h"
#include "practice/drill.h"
#include "practice/hangman.h"
#include "practice/markedtest.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

// 80 characters, no two neighbours alike: "abc...xyzabc...".
std::string LongSide(char first = 'a') {
    std::string text;
    for (int i = 0; i < 80; ++i) text += static_cast<char>(first + i % 26);
    return text;
}

// What a finished field of a whole side shows behind a prompt (the answer prompt and a blank): the
// start of the text up to column 78 and the marker of more text in column 79.
std::string FinishedField(const std::string& prompt, const std::string& text) {
    return prompt + text.substr(0, 78 - prompt.size()) + "\x10";
}

class LongAnswers : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        PrepareAction();
        messageTable[msgVerdictRight] = "right";
        messageTable[msgVerdictWrong] = "wrong";
    }
};

struct ModeCase {
    const char* mode;
    std::function<void()> run;
    std::string keys;   // after language, list and direction 1 (the foreign word is typed)
};

TEST_F(LongAnswers, EveryQuestionModeJudgesAWholeSideRight) {
    const std::string side = LongSide();
    const ModeCase cases[] = {
        {"marked test", MarkedTest, "1\r" + side + "\r" + "N"},
        {"drill", DrillUntilRight, side + "\r" + "N"},   // a wrong answer would come back
        {"single pass", SinglePassTest, side + "\r" + "N"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        StartScriptedScreen();
        PrepareAction();
        WriteFile("LIST.KXL", ListFileBytes(0, "long", {{side, "short"}}));
        QueueKeys(StartKeys("LIST.KXL", '1') + c.keys);
        c.run();
        EXPECT_EQ(KeysLeft(), 0u);
        const int answer = FindRow(FinishedField(Message(msgAnswerPrompt) + " ", side));
        ASSERT_GT(answer, 0);
        EXPECT_EQ(RowTrimmed(answer - 1).substr(RowTrimmed(answer - 1).size() - 5), "short");
        EXPECT_EQ(RowTrimmed(answer + 1), "right");
    }
}

// The word "abab..." is found with two guesses; the other side is a whole side.
class LongGame : public LongAnswers {
protected:
    void SetUp() override {
        LongAnswers::SetUp();
        WriteFile("LIST.KXL", ListFileBytes(0, "long", {{word, side}}));
    }
    std::string Start(char hint) { return StartKeys("LIST.KXL", '1') + hint + "1\r" + "ab"; }
    void ExpectWordRowKept() {
        EXPECT_EQ(Row(4), Capitals());
        EXPECT_EQ(RowTrimmed(5), "");   // the gallows row: no miss, nothing drawn
    }
    static std::string Capitals() {
        std::string row;
        for (int i = 0; i < 40; ++i) row += "AB";
        return row;
    }
    const std::string side = LongSide('c');
    const std::string word = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "ab";
        return text;
    }();
};

TEST_F(LongGame, WithTheHintTheLongSideIsShownAndTheWordFound) {
    QueueKeys(Start('Y'));
    HangmanGame();
    EXPECT_EQ(KeysLeft(), 0u);   // a found word needs no key
    EXPECT_EQ(Row(3), side);
    ExpectWordRowKept();
}

TEST_F(LongGame, WithoutTheHintAWholeSideIsTypedAndJudgedRight) {
    QueueKeys(Start('N') + side + "\r");
    HangmanGame();
    EXPECT_EQ(KeysLeft(), 0u);   // right: no key is waited for
    EXPECT_EQ(RowTrimmed(3), FinishedField(Message(msgAnswerPrompt) + " ", side));
    ExpectWordRowKept();
}

TEST_F(LongGame, AWrongAnswerShowsTheLongSideOnItsOwnRow) {
    QueueKeys(Start('N') + "wrong\r" + " ");
    HangmanGame();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Row(3), side);   // too long to follow the prompt: from column 1
    ExpectWordRowKept();
}

TEST_F(LongAnswers, ANewListTakesPairsOfWholeSides) {
    const std::string foreign = LongSide('a');
    const std::string translation = LongSide('k');
    QueueKeys(std::string("1") + foreign + "\r" + translation + "\r" + "\r" + "LONG.KXL\r" + "d\r");
    NewList();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("LONG.KXL"), ListFileBytes(0, "d", {{foreign, translation}}));
}

TEST_F(LongAnswers, ALookUpFindsAWholeSide) {
    const std::string side = LongSide();
    WriteFile("LIST.KXL", ListFileBytes(0, "long", {{"short", "x"}, {side, "y"}}));
    QueueKeys(std::string("1") + "LIST.KXL\r" + "F" + side + "\r" + "N");
    LookUpWord();
    EXPECT_EQ(KeysLeft(), 0u);
    const int found = FindRow(side);   // the pair, wrapped after its first 80 characters
    ASSERT_GT(found, 0);
    EXPECT_EQ(RowTrimmed(found + 1), ", y");
    EXPECT_EQ(FindRow(Message(msgLookUpNotFound)), 0);
}

}  // namespace
