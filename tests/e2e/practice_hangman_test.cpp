// End-to-end tests of the letter-guessing game (main menu item D).
#include <string>

#include "e2e/practice_support.h"
#include "platform/keys.h"
#include "practice/hangman.h"
#include "support/fixture.h"

namespace {

class HangmanRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        PrepareAction();
        messageTable[msgAnswerPrompt] = "?";
        WriteFile("DLIST.KXL", ListFileBytes(1, "German", {{"Haus", "house"}}));
    }
    // German list (menu item 2), no name scheme, the file typed, a direction, the hint answer,
    // one word.
    static std::string GermanStart(char direction, char hint) {
        return std::string("2") + "N" + "DLIST.KXL\r" + direction + hint + "1\r";
    }
    // Row 1: the number of the word and the tries left ("11", or "0  " over "10").
    static std::string TriesRow(const std::string& tries) {
        return Message(msgWordNumberRow) + std::string(15, ' ') + Message(msgTriesLeftLabel) + " " + tries;
    }
    // Row 10: the letters tried.
    static std::string TriedRow(const std::string& letters) { return Message(msgLettersTriedLabel) + " " + letters; }
};

struct GuessCase {
    const char* keys;
    const char* word;      // row 4
    const char* guessed;   // the letters tried on row 10 as drawn before the next key
};
const GuessCase guessCases[] = {
    // keys    word    guessed
    {"a", ".A..", "A"},
    {"ah", "HA..", "AH"},
    {"ahu", "HAU.", "AHU"},
    {"ahuuh", "HAU.", "AHU"},   // a repeated guess costs nothing and is not added again
};

TEST_F(HangmanRun, GuessesAreRevealedInCapitalsWithoutLosingTries) {
    for (const GuessCase& c : guessCases) {
        SCOPED_TRACE(c.keys);
        StartScriptedScreen();
        PrepareAction();
        QueueKeys(GermanStart('1', 'Y') + c.keys);
        EXPECT_THROW(HangmanGame(), KeysExhausted);   // waiting for the next guess
        EXPECT_EQ(RowTrimmed(1), TriesRow("11"));
        EXPECT_EQ(RowTrimmed(2), Message(msgGuessForeignWord));
        EXPECT_EQ(RowTrimmed(3), "house");   // the hint
        EXPECT_EQ(RowTrimmed(4), c.word);
        EXPECT_EQ(RowTrimmed(10), TriedRow(c.guessed));
    }
}

TEST_F(HangmanRun, AFoundWordWithTheHintEndsTheGameWithoutAKey) {
    QueueKeys(GermanStart('1', 'Y') + "ahus");
    HangmanGame();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(4), "HAUS");
}

TEST_F(HangmanRun, TheEleventhMissCompletesTheGallowsAndShowsTheWord) {
    QueueKeys(GermanStart('1', 'Y') + "bcdefgijklm" + " ");
    HangmanGame();
    EXPECT_EQ(KeysLeft(), 0u);   // the lost word waited for one key
    EXPECT_EQ(Row(1, 25), TriesRow("0  "));   // the blank after the digit wipes the 0 of 10
    EXPECT_EQ(RowTrimmed(4), "HAUS");
    EXPECT_EQ(Row(5, 7), "\xC9\xCB\xCD\xCD\xCD\xB8 ");
    EXPECT_EQ(Row(6, 7), "\xCC\xBC   \x01 ");
    EXPECT_EQ(Row(7, 7), "\xBA   \xC4\xC5\xC4");
    EXPECT_EQ(Row(8, 7), "\xBA   / \\");
    EXPECT_EQ(Row(9, 7), "\xC8\xCD\xCD\xCD\xCD\xCD ");
    EXPECT_EQ(RowTrimmed(10), TriedRow("BCDEFGIJKL"));
}

TEST_F(HangmanRun, TheEndKeyLeavesOnlyWhileTheForeignWordIsGuessed) {
    struct EndCase {
        char direction;
        std::string keys;
        std::size_t keysLeft;
    };
    const EndCase cases[] = {
        {'1', "a" + Scan(scanEnd) + "hus", 3},   // the game is left at once
        {'2', Scan(scanEnd) + "hous" + Scan(scanEnd) + "e", 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.direction);
        StartScriptedScreen();
        PrepareAction();
        QueueKeys(GermanStart(c.direction, 'Y') + c.keys);
        HangmanGame();
        EXPECT_EQ(KeysLeft(), c.keysLeft);
        if (c.direction == '2') {
            EXPECT_EQ(RowTrimmed(4), "HOUSE");
            EXPECT_EQ(RowTrimmed(1), TriesRow("11"));   // End cost nothing
        }
    }
}

TEST_F(HangmanRun, LayoutKeysMatchTheUpperCasedUmlaut) {
    WriteFile("DLIST.KXL", ListFileBytes(1, "German", {{"\x84pfel", "apples"}}));
    const std::string keys[] = {Scan(0x1E), "\x01"};   // Alt+A gives Ä, Ctrl+A gives ä
    for (const std::string& key : keys) {
        StartScriptedScreen();
        PrepareAction();
        QueueKeys(GermanStart('1', 'Y') + key);
        EXPECT_THROW(HangmanGame(), KeysExhausted);
        EXPECT_EQ(RowTrimmed(4), "\x8E....");
        EXPECT_EQ(RowTrimmed(10), TriedRow("\x8E"));
    }
}

TEST_F(HangmanRun, RussianLetterKeysAreTransliteratedUnlessTypedAsCharacters) {
    // Latin c (Cyrillic es) and 0xF4 (tse), which the key c gives on a Russian list.
    WriteFile("RLIST.KXL", ListFileBytes(4, "Russian", {{"c\xF4", "two"}}));
    struct RussianCase {
        const char* name;
        bool typedAsCharacter;
        const char* word;
    };
    const RussianCase cases[] = {
        {"key c", false, ".\xDB"},
        {"character c", true, "C."},
    };
    for (const RussianCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartScriptedScreen();
        PrepareAction();
        QueueKeys(std::string("5") + "N" + "RLIST.KXL\r" + "1" + "Y" + "1\r");
        if (c.typedAsCharacter)
            QueueFinishedKey('c');
        else
            QueueKeys("c");
        EXPECT_THROW(HangmanGame(), KeysExhausted);
        EXPECT_EQ(RowTrimmed(4), c.word);
    }
}

TEST_F(HangmanRun, KeysThatGiveNoCharacterAreIgnored) {
    // Ctrl+B and F1 have no German character; Esc and Enter are no guesses.
    QueueKeys(GermanStart('1', 'Y') + "\x02" + Scan(scanF1) + "\x1B\r");
    EXPECT_THROW(HangmanGame(), KeysExhausted);
    EXPECT_EQ(RowTrimmed(1), TriesRow("11"));
    EXPECT_EQ(RowTrimmed(10), Message(msgLettersTriedLabel));   // no letter tried
    EXPECT_EQ(RowTrimmed(5), "");
}

TEST_F(HangmanRun, WithoutTheHintTheOtherSideIsTyped) {
    struct TypedCase {
        const char* typed;
        const char* row3;
        std::string after;   // keys after the answer: a wrong one waits for a key
    };
    const TypedCase cases[] = {
        {"house", "? house", ""},
        {"housexx", "? house", " "},   // the other side is written over, the rest blanked
        {"hou", "? house", " "},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        StartScriptedScreen();
        PrepareAction();
        QueueKeys(GermanStart('1', 'N') + "ahus" + c.typed + "\r" + c.after);
        HangmanGame();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(RowTrimmed(3), c.row3);
        EXPECT_EQ(RowTrimmed(4), "HAUS");
    }
}

TEST_F(HangmanRun, TheTotalsFileIsCreatedButNeverChanged) {
    const std::string totals("\x0A\x00\x00\x00\x07\x00\x00\x00", 8);
    QueueKeys(GermanStart('1', 'Y') + "ahus");
    HangmanGame();
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string(8, '\0'));
    WriteFile("TOTGOED.DAT", totals);
    StartScriptedScreen();
    PrepareAction();
    QueueKeys(GermanStart('1', 'N') + "ahus" + "hose\r" + " ");
    HangmanGame();
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), totals);
}

}  // namespace
