// Typing new lists and appending to lists, from the language menu to the saved file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "driver/config.h"
#include "keyboard/editline.h"
#include "lists/store.h"
#include "maintenance/newlist.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/fixture.h"
#include "support/list_bytes.h"

namespace {

struct Pair {
    std::string foreign;
    std::string translation;
};

std::vector<Pair> Numbered(int first, int last) {
    std::vector<Pair> pairs;
    for (int i = first; i <= last; ++i) pairs.push_back({"w" + std::to_string(i), "t" + std::to_string(i)});
    return pairs;
}

// The keys that type the pairs, each text ended by Enter.
std::string PairKeys(const std::vector<Pair>& pairs) {
    std::string keys;
    for (const Pair& pair : pairs) keys += pair.foreign + "\r" + pair.translation + "\r";
    return keys;
}

const std::string endKey = Scan(scanEnd);
const std::string homeKey = Scan(scanHome);

class NewListTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        AllocateFirstBlock();
        Window(1, 1, 80, 24);   // as the main menu leaves it
    }
    void ExpectReleased() {
        EXPECT_EQ(currentBlock, firstBlock);
        EXPECT_EQ(firstBlock->next, nullptr);
        EXPECT_FALSE(correctionKeyAllowed);
    }
};

TEST_F(NewListTest, GermanListWithCtrlAltAndDeadKeys) {
    deadKeys = true;
    QueueKeys("2");                                            // German
    QueueKeys("M\x01" "dchen\rgirl\r");                        // Ctrl+A
    QueueKeys("\"Ubung\rexercise\r");                          // dead key
    QueueKeys("Stra\x13" "e\rstreet\r");                       // Ctrl+S
    QueueKeys(Scan(0x18) + "l\roil\r");                        // Alt+O
    QueueKeys("Kaffee\rcaf'e\r");                              // dead key on the other side
    QueueKeys("\r");                                           // end of input
    QueueKeys("N" "DEUTSCH.KXL\r" "Dieren\r");                 // typed name and description
    NewList();
    EXPECT_EQ(ReadFile("DEUTSCH.KXL"),
              ListFileBytes(1, "Dieren", {{"M\x84" "dchen", "girl"}, {"\x9A" "bung", "exercise"},
                                      {"Stra\xE1" "e", "street"}, {"\x99l", "oil"}, {"Kaffee", "caf\x82"}}));
    EXPECT_EQ(KeysLeft(), 0u);
    ExpectReleased();
}

TEST_F(NewListTest, RussianListThroughTransliteration) {
    deadKeys = true;   // not on the foreign side of a Russian list
    QueueKeys("5");
    QueueKeys("dom\rhouse\r");
    QueueKeys("\x01" "blok" "o\rapple\r");
    QueueKeys("Moskwa\rMoscow\r");
    QueueKeys("\"N\"\r\"quote\"\r");
    QueueKeys("\r" "N" "RUSSISCH.KXL\r" "Woorden\r");
    NewList();
    EXPECT_EQ(ReadFile("RUSSISCH.KXL"),
              ListFileBytes(4, "Woorden", {{"\xE8o\xEF", "house"}, {"\xFC\xE5\xEEo\xEDo", "apple"},
                                       {"Moc\xED\xE6" "a", "Moscow"}, {"\"H\"", "\"quote\""}}));
}

TEST_F(NewListTest, EntryScreenShowsNumbersPromptsAndTypedText) {
    colourMode = true;
    QueueKeys("1" "a\rb\r" "c");
    EXPECT_THROW(NewList(), KeysExhausted);
    EXPECT_EQ(RowTrimmed(1), Message(msgPairsInstruction1));
    EXPECT_EQ(RowTrimmed(2), Message(msgPairsInstruction2));
    EXPECT_EQ(RowTrimmed(3), "1 " + Message(msgForeignWordPrompt) + " a");
    EXPECT_EQ(RowTrimmed(4), Message(msgTranslationPrompt) + " b");
    EXPECT_EQ(RowTrimmed(5), "2 " + Message(msgForeignWordPrompt) + " c");
    EXPECT_EQ(CellAttr(1, 1), 0x07);
    EXPECT_EQ(CellAttr(1, 5), 0x05);   // the number in magenta
    EXPECT_EQ(CellAttr(3, 5), 0x03);   // the prompt in cyan
    EXPECT_EQ(CellAttr(7, 5), 0x0E);   // the typed text in yellow
    EXPECT_TRUE(correctionKeyAllowed);
}

TEST_F(NewListTest, InputEndsAtAnEmptyText) {
    struct EndCase { std::string keys; std::vector<Pair> pairs; const char* what; };
    const EndCase cases[] = {
        {"\r", {}, "Enter at once saves the header only"},
        {"a\rb\rc\r\r", {{"a", "b"}}, "a foreign word with an empty translation is not kept"},
        {PairKeys(Numbered(1, 100)) + "\r", Numbered(1, 100), "a hundred pairs over two blocks"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "LIST.KXL");
        QueueKeys("1" + c.keys + "LIST.KXL\r" "desc\r");
        NewList();
        EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, "desc", c.pairs));
        EXPECT_EQ(KeysLeft(), 0u);
        ExpectReleased();
    }
}

TEST_F(NewListTest, DescriptionTakesItsWhole65CharactersAfterAnyPrompt) {
    struct DescriptionCase {
        const char* what;
        const char* prompt;   // message 80
        std::string field;    // the row after the prompt and its blank, once Enter is pressed
    };
    std::string typed;   // 70 characters: the last five find no room
    for (int i = 0; i < 70; ++i) typed += static_cast<char>('a' + i % 26);
    const std::string kept = typed.substr(0, 65);
    const DescriptionCase cases[] = {
        // The Dutch driver's wording: 64 columns before column 79, so the field scrolls and
        // shows its start with the marker of more text at column 79.
        {"Dutch prompt", "Omschrijving:", kept.substr(0, 64) + "\x10"},
        {"English prompt", "Description:", kept},
        {"a shorter prompt", "Tekst:", kept},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClrScr();
        std::filesystem::remove(dir / "LIST.KXL");
        messageTable[msgDescriptionPrompt] = c.prompt;
        QueueKeys("1" "a\rb\r\r" "LIST.KXL\r" + typed + "\r");
        NewList();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, kept, {{"a", "b"}}));
        const std::string prompt = std::string(c.prompt) + " ";
        int row = 0;
        for (int y = 1; y <= 24 && row == 0; ++y)
            if (Row(y).starts_with(prompt)) row = y;
        ASSERT_GT(row, 0);
        EXPECT_EQ(RowTrimmed(row), prompt + c.field);
    }
}

TEST_F(NewListTest, OverwriteQuestion) {
    const std::string old = ListFileBytes(0, "old", Numbered(1, 2));
    WriteFile("DIER.KXL", old);
    QueueKeys("1" "a\rb\r\r" "DIER.KXL\r" "new\r" "Y");
    NewList();
    EXPECT_EQ(ReadFile("DIER.KXL"), ListFileBytes(0, "new", {{"a", "b"}}));

    WriteFile("DIER.KXL", old);
    QueueKeys("1" "a\rb\r\r" "DIER.KXL\r" "new\r" "N" "ANDER.KXL\r" "other\r");
    NewList();
    EXPECT_EQ(ReadFile("DIER.KXL"), old);
    EXPECT_EQ(ReadFile("ANDER.KXL"), ListFileBytes(0, "other", {{"a", "b"}}));
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(NewListTest, RefusedOverwriteOffersTheLanguagePrefixAgain) {
    const std::string old = ListFileBytes(1, "zoo", Numbered(1, 1));
    WriteFile("ZOO.KXL", old);
    // German: the typed name ZOO.KXL exists; after "no" the name scheme starts from "D" again.
    QueueKeys("2" "a\rb\r\r" "N" "ZOO.KXL\r" "d\r" "N" "Y" "1\r" "AB\r" "C\r" "T" "typed\r");
    NewList();
    EXPECT_EQ(ReadFile("ZOO.KXL"), old);
    EXPECT_TRUE(FileThere("DAB!C.B1"));
    EXPECT_EQ(ReadFile("DAB!C.B1"), ListFileBytes(1, "typed", {{"a", "b"}}));
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(NewListTest, AppendContinuesNumberingAndKeepsTheFilesLanguage) {
    const std::vector<Pair> loaded = Numbered(1, 10);
    WriteFile("LIST.KXL", ListFileBytes(3, "French words", loaded));
    // Chosen as German although the file is French: the German layout types the new pair.
    QueueKeys("2" "N" "LIST.KXL\r" "\x01\rx\r" "\r");
    AppendToList();
    std::vector<Pair> expected = loaded;
    expected.push_back({"\x84", "x"});
    EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(3, "French words", expected));
    EXPECT_EQ(RowTrimmed(5), "11 " + Message(msgForeignWordPrompt) + " \x84");
    ExpectReleased();
}

TEST_F(NewListTest, AppendNothingSavesTheListUnchanged) {
    const std::string bytes = ListFileBytes(2, "same", Numbered(1, 10));
    WriteFile("LIST.KXL", bytes);
    QueueKeys("1" "LIST.KXL\r" "\r");
    AppendToList();
    EXPECT_EQ(ReadFile("LIST.KXL"), bytes);
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(NewListTest, ConfirmedStopSavesNothing) {
    struct StopCase { bool append; std::string keys; const char* what; };
    const StopCase cases[] = {
        {true, "extra\rpair\r" "more" + endKey + "Y", "append, stop in a foreign word"},
        {true, "extra\rpair\r" "more\rtr" + endKey + "Y", "append, stop in a translation"},
        {false, "new\rpair\r" + endKey + "Y", "new list"},
    };
    const std::string bytes = ListFileBytes(0, "kept", Numbered(1, 3));
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("LIST.KXL", bytes);
        if (c.append) {
            QueueKeys("1" "LIST.KXL\r" + c.keys);
            AppendToList();
        } else {
            QueueKeys("1" + c.keys);
            NewList();
        }
        EXPECT_TRUE(abortFlag);
        EXPECT_EQ(ReadFile("LIST.KXL"), bytes);
        EXPECT_EQ(KeysLeft(), 0u);   // no file name was asked
        ExpectReleased();
    }
}

TEST_F(NewListTest, AppendToAMissingFileReportsIt) {
    QueueKeys("1" "NONE.KXL\r" " ");
    AppendToList();
    EXPECT_FALSE(FileThere("NONE.KXL"));
    EXPECT_EQ(KeysLeft(), 0u);
    ExpectReleased();
}

TEST_F(NewListTest, CancelledLanguageChoiceDoesNothing) {
    QueueKeys("7");
    NewList();
    QueueKeys("7");
    AppendToList();
    EXPECT_TRUE(abortFlag);
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(NewListTest, InputEndsAtTheLargestList) {
    struct FullCase { int loaded; int typed; };
    for (FullCase c : {FullCase{16380, 3}, FullCase{16382, 1}}) {
        SCOPED_TRACE(c.loaded);
        WriteFile("BIG.KXL", ListFileBytes(0, "big", Numbered(1, c.loaded)));
        // No empty foreign word ends the input: the full list does.
        QueueKeys("1" "BIG.KXL\r" + PairKeys(Numbered(c.loaded + 1, c.loaded + c.typed)));
        AppendToList();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(entryCount, maxListEntries);
        EXPECT_EQ(ReadFile("BIG.KXL"), ListFileBytes(0, "big", Numbered(1, maxListEntries)));
    }
}

TEST_F(NewListTest, AppendingToAFullListSaysSoAndKeepsTheList) {
    const std::string full = ListFileBytes(0, "big", Numbered(1, maxListEntries));
    WriteFile("BIG.KXL", full);
    QueueKeys("1" "BIG.KXL\r" " ");   // the notice waits for the blank
    AppendToList();
    EXPECT_EQ(KeysLeft(), 0u);
    // Below the file name and the two instruction lines, instead of an entry row.
    EXPECT_EQ(RowTrimmed(3), Message(msgPairsInstruction2));
    EXPECT_EQ(RowTrimmed(4), ErrorLine(msgMemoryFull));
    EXPECT_EQ(CellAttr(1, 4), 0x04);   // red on a monochrome screen too
    EXPECT_EQ(RowTrimmed(5), "");
    EXPECT_TRUE(ReadFile("BIG.KXL") == full);
    ExpectReleased();
}

TEST_F(NewListTest, FullMemoryEndsAppendingAndKeepsTheCompletedPairs) {
    WriteFile("LIST.KXL", ListFileBytes(0, "m", Numbered(1, 62)));
    faults.heapLimitBytes = heapUsedBytes;   // no further list block can be had
    QueueKeys("1" "LIST.KXL\r" + PairKeys(Numbered(63, 63)) + " ");
    AppendToList();
    EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, "m", Numbered(1, 63)));
    EXPECT_EQ(KeysLeft(), 0u);
    // The message is red even on a monochrome screen.
    EXPECT_EQ(RowTrimmed(6), ErrorLine(msgMemoryFull));
    EXPECT_EQ(CellAttr(1, 6), 0x04);
}

// The correction pop-up: twelve pairs typed, Home while the thirteenth is typed, one entry
// found by its foreign word and retyped.
struct CorrectionCase {
    const char* search;
    int entry;          // the entry found, 0 none
    bool rowsOnScreen;  // its number row is still on the screen
};
void PrintTo(const CorrectionCase& c, std::ostream* out) { *out << "search " << c.search; }

class CorrectionTest : public NewListTest, public ::testing::WithParamInterface<CorrectionCase> {
protected:
    std::string Keys() {
        std::string keys = "1" + PairKeys(Numbered(1, 12)) + "w1" + homeKey + "F" + GetParam().search + "\r";
        if (GetParam().entry != 0) keys += "new\rneu\r";
        return keys + "3";
    }
    // The entry screen as it should be now: instructions, then two rows a pair, the last 24 rows.
    std::vector<std::string> ExpectedRows() {
        std::vector<std::string> rows = {Message(msgPairsInstruction1), Message(msgPairsInstruction2)};
        for (int i = 1; i <= 12; ++i) {
            const bool changed = i == GetParam().entry && GetParam().rowsOnScreen;
            rows.push_back(std::to_string(i) + " " + Message(msgForeignWordPrompt) + " " +
                           (changed ? "new" : "w" + std::to_string(i)));
            rows.push_back(Message(msgTranslationPrompt) + " " +
                           (changed ? std::string("neu") : "t" + std::to_string(i)));
        }
        rows.push_back("13 " + Message(msgForeignWordPrompt) + " w13");
        return std::vector<std::string>(rows.end() - 24, rows.end());
    }
};

TEST_P(CorrectionTest, RepairsOnlyTheRowsOfTheEntryFound) {
    QueueKeys(Keys());
    EXPECT_THROW(NewList(), KeysExhausted);
    const std::vector<std::string> rows = ExpectedRows();
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(RowTrimmed(r), rows[r - 1]) << "row " << r;
    EXPECT_EQ(WhereX(), 11);   // the cursor after "w13"
    EXPECT_TRUE(correctionKeyAllowed);
    // Only the first list block is out: the pop-up gave its screen copy back.
    EXPECT_EQ(heapUsedBytes, static_cast<long>(sizeof(ListBlock)));
}

TEST_P(CorrectionTest, SavesTheCorrectedList) {
    QueueKeys(Keys() + "\rt13\r\r" "LIST.KXL\r" "d\r");
    NewList();
    std::vector<Pair> expected = Numbered(1, 13);
    if (GetParam().entry != 0) expected[GetParam().entry - 1] = {"new", "neu"};
    EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, "d", expected));
    ExpectReleased();
}

INSTANTIATE_TEST_SUITE_P(Entries, CorrectionTest,
                         ::testing::Values(CorrectionCase{"w12", 12, true},  // not the row of entry 2
                                           CorrectionCase{"w2", 2, true},    // not the row of entry 12
                                           CorrectionCase{"w1", 1, false},   // its number row has scrolled away
                                           CorrectionCase{"w13", 0, false},  // the entry being typed is not searched
                                           CorrectionCase{"none", 0, false}));

// Inside the pop-up a stop closes it, and an empty field keeps its side: no pair of the list
// is emptied or half changed. Typing then goes on with the fourth pair.
TEST_F(NewListTest, CorrectionNeverStoresAnEmptyOrHalfTypedPair) {
    struct PopUpCase {
        const char* what;
        std::string keys;   // after Home
        Pair second;        // entry 2 as saved
    };
    const PopUpCase cases[] = {
        {"stop in the search field", "F" "w2" + endKey + "Y", {"w2", "t2"}},
        {"stop in the new foreign word", "F" "w2\r" "ne" + endKey + "Y", {"w2", "t2"}},
        {"stop in the new translation", "F" "w2\r" "new\r" "ne" + endKey + "Y", {"w2", "t2"}},
        {"Enter on both empty fields", "F" "w2\r" "\r" "\r", {"w2", "t2"}},
        {"Enter on an empty foreign word", "F" "w2\r" "\r" "neu\r", {"w2", "neu"}},
        {"a stop answered no goes on", "F" "w2\r" "new" + endKey + "N" "\r" "neu\r", {"new", "neu"}},
    };
    for (const PopUpCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        Window(1, 1, 80, 24);
        std::filesystem::remove(dir / "LIST.KXL");
        QueueKeys("1" + PairKeys(Numbered(1, 3)) + "w4" + homeKey + c.keys + "\r" "t4\r" "\r" "LIST.KXL\r" "d\r");
        NewList();
        EXPECT_EQ(KeysLeft(), 0u);
        std::vector<Pair> expected = Numbered(1, 4);
        expected[1] = c.second;
        EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, "d", expected));
        ExpectReleased();
    }
}

TEST_F(NewListTest, CorrectionSearchesTheTranslationsAndIsOffWhenAppendingEnds) {
    QueueKeys("1" + PairKeys(Numbered(1, 3)) + homeKey + "T" "t2\r" "new\rneu\r" "\r" "LIST.KXL\r" "d\r");
    NewList();
    EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, "d", {{"w1", "t1"}, {"new", "neu"}, {"w3", "t3"}}));
    EXPECT_FALSE(correctionKeyAllowed);
}

}  // namespace
