// Main menu item 6 end to end: old files of the six layouts written here, imported through the
// menus, and the converted list file compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/maintenance_lists_test.h"
#include "lists/import.h"
#include "lists/oldformats.h"
#include "lists/store.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/fixture.h"

namespace {

class ImportTest : public ScriptedTest {
protected:
    // The name parts are emptied so that no test starts with what an earlier import was given. The
    // window covers all 24 rows, the same rows that ScreenShows searches.
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
        extensionPart.clear();
        firstPart.clear();
        secondPart.clear();
    }
    void TearDown() override {
        ReleaseList();
        ScriptedTest::TearDown();
    }

    // Runs the import on the keys; every key must be used.
    void Import(const std::string& keys) {
        // The keys must be queued before the call, since the import takes its answers from the
        // queue. One key too few ends in KeysExhausted, one too many is caught by the count
        // afterwards, so a question added to or dropped from the menus shows up here.
        QueueKeys(keys);
        ImportOldList();
        EXPECT_EQ(KeysLeft(), 0u);
    }

    // The run-time error stop of an import that must not finish, and what it leaves behind.
    int ImportStops(const std::string& keys) {
        // An import that finishes after all gives 0, which differs from the exit codes the callers
        // expect, so it fails the test. Keys left over are not checked here, because a stop may
        // come before they are read.
        QueueKeys(keys);
        try {
            ImportOldList();
        } catch (const ProgramEnd& end) {
            return end.exitCode;
        }
        return 0;
    }

    // The whole trimmed row has to match; a row that merely contains the text does not count.
    bool ScreenShows(const std::string& line) {
        for (int y = 1; y <= 24; ++y) {
            if (RowTrimmed(y) == line) return true;
        }
        return false;
    }
};

// The layout key, the language key and the three name parts.
std::string Keys(char layout, char language, const std::string& ext = "2", const std::string& first = "KERN",
                 const std::string& second = "12") {
    // The braces make a string of these two characters. With parentheses the first would be taken
    // as a repeat count.
    return std::string{layout, language} + Typed(ext) + Typed(first) + Typed(second);
}

// The automatic description with the test messages.
std::string Description(MessageNumber languageName, const std::string& ext = "2", const std::string& first = "KERN",
                        const std::string& second = "12") {
    return Message(languageName) + ", " + Message(msgExtensionLabel) + " " + ext + ", " + Message(msgFirstPartLabel) +
           " " + first + ", " + Message(msgSecondPartLabel) + " " + second + ".";
}

// A text of layout 5: n, then the length byte and the n characters.
std::string DoubleCounted(const std::string& text) {
    // The size goes into a single byte and is written twice, so "abc" becomes 3, 3, a, b, c and an
    // empty text is two zero bytes. A text must therefore stay below 256 characters.
    std::string bytes(2, static_cast<char>(text.size()));
    return bytes + text;
}

// The old Russian codes of layout 1 in table order, then codes that stay as they are.
const std::string russianOld =
    "\xC0\xC1\xC2\xC3\xCA\xCB\xCC\xCD\xCE\xD0\xD2\xD3"
    "\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDF\xE2\xE3"
    "\xE4\xE6\xE7\xE8\xEB\xEC\xEE\xEF\xF0\xF1\xF2\xF3"
    "\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE"
    "\xC4\xC5\xC6\xC7\xC8\xC9\xCF\xD1\xD7\xDE\xE0\xE1\xE5\xE9\xEA\xED\xFF";
// Matched with russianOld by position: the code at one place there must become the code at the
// same place here, so both strings have to change together. The 3 and the K stand in literals of
// their own because a hex escape runs on as long as hex digits follow and would swallow the 3.
const std::string russianNew =
    "\xD5\xE9\xD2\xE7\xDA\xF3\xDB\xF9\xF7\x89\xF2\xE7"
    "\xEC\xD6\xEB\xD8\xF1\xE4\xFC\xD4\xE8\xF0\xD7\xEE"
    "\xF8\xEF" "3" "\xEA\xD3\xE5" "K" "\xED\xE6\xF4\xDC\xF5"
    "\xDD\xE2\xF8\xE0\xE3\xFB\xF6\xFA\xD9\xFF\xF9"
    "\xC4\xC5\xC6\xC7\xC8\xC9\xCF\xD1\xD7\xDE\xE0\xE1\xE5\xE9\xEA\xED\xFF";

// The layout and language members are the keys pressed in the menus, while listLanguage is the
// number stored in the new file. That number is one less than the key: key 2 gives 1 for German,
// key 5 gives 4 for Russian.
struct LayoutCase {
    const char* what;
    char layout;
    char language;
    const char* oldName;
    std::string oldBytes;
    const char* newName;
    std::uint8_t listLanguage;
    MessageNumber languageName;
    std::vector<TestPair> pairs;
};

// Cuts the header off a complete list file: six bytes that are there for any description, then the
// four letters of "Kern". Another description needs another last number. This constant has to
// stand above layoutCases, which copies it while the objects of this file are initialised from top
// to bottom.
const std::string listRecords =
    ListFileBytes(2, "Kern", {{"house", "huis"}, {"dog", "hond"}}).substr(4 + 1 + 1 + 4);

// Old names differ by layout, new ones do not: language letter, first part, exclamation mark,
// second part, then .B and the extension. So DU2-KERN-12 and DKERN-12.B2 both lead to DKERN!12.B2.
// The layout 1 count line "1 pair" is accepted with the word after the number, whereas layout 2
// stops on "2x" in the malformed files below.
const LayoutCase layoutCases[] = {
    {"layout 1, German", '1', '2', "DU2-KERN-12",
     "2\r\n\"H\xDA" "nd\",\"hond\"\r\n\"\x96\xD4\xD6\xDA\xEB\xCA\",\"\xDA\"\r\n", "DKERN!12.B2", 1, msgGermanName,
     {{"H\x84nd", "hond"}, {"\x99\x81\x94\x84\xE1\xCA", "\x84"}}},
    {"layout 1, Russian, translation converted too", '1', '5', "RU2-KERN-12",
     "1 pair\r\n\"" + russianOld + "\",\"\xE7\xEE\"\r\n", "RKERN!12.B2", 4, msgRussianName, {{russianNew, "3K"}}},
    {"layout 2, French", '2', '4', "FKERN-12.B2",
     "1\r\n\"\xCA\xCC\xD0\xD4\xD5\xD6\xDA\xE5\xE9\xEE\xF0\x96\",\"x\"\r\n", "FKERN!12.B2", 3, msgFrenchName,
     {{"\x89\x83\x88\x97\x8C\x93\x85\x8A\x87\x96\x82\x96", "x"}}},
    {"layout 3 keeps every code", '3', '2', "DKERN-12.B2", "1\r\n\"H\xDA" "nd\",\"hond\"\r\n", "DKERN!12.B2", 1,
     msgGermanName, {{"H\xDA" "nd", "hond"}}},
    {"layout 4, Russian shift on the foreign side only", '4', '5', "RKERN#12.B2",
     "\xD3\xE1\xE2\xD2\r\n\xE1\xE2\r\nzwei\r\ntwee\r\n", "RKERN!12.B2", 4, msgRussianName,
     {{"\xD2\xE0\xE2\xD2", "\xE1\xE2"}, {"zwei", "twee"}}},
    {"layout 4, English, an odd last line", '4', '3', "EKERN#12.B2", "house\r\nhuis\r\ndog", "EKERN!12.B2", 2,
     msgEnglishName, {{"house", "huis"}, {"dog", ""}}},
    {"layout 1 written with LF line ends", '1', '3', "EN2-KERN-12", "2\n\"house\",\"huis\"\n\"dog\",\"hond\"\n",
     "EKERN!12.B2", 2, msgEnglishName, {{"house", "huis"}, {"dog", "hond"}}},
    {"layout 4 written with LF line ends", '4', '3', "EKERN#12.B2", "house\nhuis\ndog\nhond\n", "EKERN!12.B2", 2,
     msgEnglishName, {{"house", "huis"}, {"dog", "hond"}}},
    {"layout 4, a Ctrl-Z ends the text", '4', '3', "EKERN#12.B2", "house\r\nhuis\r\n\x1A" "dog\r\nhond\r\n",
     "EKERN!12.B2", 2, msgEnglishName, {{"house", "huis"}}},
    {"layout 5", '5', '3', "EKERN_12.B2", DoubleCounted("abc") + DoubleCounted("xyz") + DoubleCounted("") +
     DoubleCounted("leer"), "EKERN!12.B2", 2, msgEnglishName, {{"abc", "xyz"}, {"", "leer"}}},
    {"layout 6, a list file without its header", '6', '3', "EKERN^12.B2", listRecords, "EKERN!12.B2", 2,
     msgEnglishName, {{"house", "huis"}, {"dog", "hond"}}},
};

TEST_F(ImportTest, EachLayoutIsConvertedIntoAListFile) {
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.what);
        // Several cases end in the same new name. A file left by the case before would bring up
        // the overwrite question, for which no key is queued.
        std::filesystem::remove(dir / c.newName);
        WriteFile(c.oldName, c.oldBytes);
        Import(Keys(c.layout, c.language));
        EXPECT_EQ(ReadFile(c.newName), ListFileBytes(c.listLanguage, Description(c.languageName), c.pairs));
        EXPECT_EQ(listLanguage, c.listLanguage);
        // After the import the store is back to one block with nothing chained to it, and the
        // current block is that first one again, so the next case starts from an empty list.
        EXPECT_EQ(currentBlock, firstBlock);
        EXPECT_EQ(firstBlock->next, nullptr);   // released
    }
}

TEST_F(ImportTest, AnExistingListOfTheNewNameIsReplacedWhenTheUserSaysSo) {
    WriteFile("EKERN!12.B2", ListFileBytes(2, "old", NumberedPairs(5)));
    WriteFile("EKERN^12.B2", listRecords);
    Import(Keys('6', '3') + "Y");   // the overwrite question
    EXPECT_EQ(ReadFile("EKERN!12.B2"),
              ListFileBytes(2, Description(msgEnglishName), {{"house", "huis"}, {"dog", "hond"}}));
    EXPECT_EQ(ReadFile("EKERN^12.B2"), listRecords);   // the old file stays
}

TEST_F(ImportTest, WhatFollowsTheProgressCountStartsOnALineOfItsOwn) {
    struct Case {
        const char* what;
        bool existing;            // the new name is taken: the overwrite question
        int createsFailing;       // the first saves fail (write-protected): the failure, a key, again
        std::string keys;         // after the name parts
        const char* nextRow;      // the row below the count, empty: any text
    };
    const Case cases[] = {
        {"the overwrite question", true, 0, "Y", "M11 Y"},   // msgOverwriteListQuestion and the key
        {"a failed save", false, 1, " ", ""},
    };
    // The #1 in a message is replaced by the number, so with two pairs read the row becomes "Pairs
    // read: 2".
    messageTable[msgImportProgress] = "Pairs read: #1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen for each case, or the search below could find the progress row of the
        // case before.
        StartScriptedScreen();
        Window(1, 1, 80, 24);
        std::filesystem::remove(dir / "EKERN!12.B2");
        if (c.existing) WriteFile("EKERN!12.B2", ListFileBytes(2, "old", NumberedPairs(5)));
        WriteFile("EKERN^12.B2", listRecords);
        // The number of file creations that are to fail. With 1 the first save fails, the blank in
        // the case's keys answers the message, and the second try writes the file.
        faults.createWriteProtected = c.createsFailing;
        Import(Keys('6', '3') + c.keys);
        EXPECT_EQ(ReadFile("EKERN!12.B2"),
                  ListFileBytes(2, Description(msgEnglishName), {{"house", "huis"}, {"dog", "hond"}}));
        int count = 0;
        for (int y = 1; y <= 24 && count == 0; ++y) {
            // Looks only at the start of the row, so the count is found even if later text landed
            // right behind it. The exact comparison below then reports that mistake.
            if (RowTrimmed(y).rfind("Pairs read: 2", 0) == 0) count = y;
        }
        ASSERT_GT(count, 0);
        EXPECT_EQ(RowTrimmed(count), "Pairs read: 2");
        if (*c.nextRow != '\0') {
            EXPECT_EQ(RowTrimmed(count + 1), c.nextRow);
        } else {
            EXPECT_NE(RowTrimmed(count + 1), "");
        }
    }
}

// One block holds 63 pairs, as the memory tests below show, so pair 64 is the first to need a
// second block. The file must come out in one unbroken order across that border, with the code at
// the end of each foreign word converted as well.
TEST_F(ImportTest, AHundredPairsCrossIntoASecondBlockWithTheProgressLine) {
    messageTable[msgImportProgress] = "Read: #1";
    std::string old = "100\r\n";
    std::vector<TestPair> pairs;
    for (int i = 1; i <= 100; ++i) {
        old += "\"w" + std::to_string(i) + "\xDA\",\"t" + std::to_string(i) + "\"\r\n";
        pairs.push_back({"w" + std::to_string(i) + "\x84", "t" + std::to_string(i)});
    }
    WriteFile("DKERN-12.B2", old);
    Import(Keys('2', '2'));
    EXPECT_EQ(ReadFile("DKERN!12.B2"), ListFileBytes(1, Description(msgGermanName), pairs));
    EXPECT_TRUE(ScreenShows("Read: 100"));
}

TEST_F(ImportTest, ACountOfNoPairs) {
    // Layout 2 reads and stores the first line of pairs anyway, but does not count it; layout 1
    // reads nothing after the count.
    for (char layout : {'1', '2'}) {
        SCOPED_TRACE(layout);
        // Layout 1 carries the extension inside the name, after the language letters, while layout
        // 2 has it at the end. The same typed parts therefore lead to two different old files.
        const char* oldName = layout == '1' ? "EN2-KERN-12" : "EKERN-12.B2";
        WriteFile(oldName, "0\r\n\"a\",\"b\"\r\n");
        std::filesystem::remove(dir / "EKERN!12.B2");   // a new name: no overwrite question
        Import(Keys(layout, '3'));
        EXPECT_EQ(ReadFile("EKERN!12.B2"), ListFileBytes(2, Description(msgEnglishName), {}));
    }
}

// The announced count decides how many pairs the list gets, not the lines found. The first line
// loses its opening quotation mark and has no translation, the empty line gives an empty pair, and
// the absent third line gives another.
TEST_F(ImportTest, LinesMissingOrNotQuotedPairsStillGiveTheCountedPairs) {
    // Three pairs announced, two lines there: one without its closing quotation mark, one empty.
    WriteFile("EN2-KERN-12", "3\r\n\"Hund\r\n\r\n");
    Import(Keys('1', '3'));
    EXPECT_EQ(ReadFile("EKERN!12.B2"),
              ListFileBytes(2, Description(msgEnglishName), {{"Hund", ""}, {"", ""}, {"", ""}}));
}

TEST_F(ImportTest, LongTextsAreCutAndTheNextRecordStaysInStep) {
    const std::string long90(90, 'x');
    const std::string long80(80, 'x');
    struct Case {
        char layout;
        const char* oldName;
        std::string bytes;
    };
    // In layout 5 a length byte that claims more than its n characters gives only those.
    const Case cases[] = {
        {'5', "EKERN_12.B2", DoubleCounted(long90) + DoubleCounted("a") + std::string("\x03\x02" "bcd") +
                                 DoubleCounted("e")},
        {'6', "EKERN^12.B2", std::string("\x5A") + long90 + "\x01" "a" "\x02" "bc" "\x01" "e"},
    };
    const std::vector<TestPair> expected5 = {{long80, "a"}, {"bc", "e"}};
    const std::vector<TestPair> expected6 = {{long80, "a"}, {"bc", "e"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        WriteFile(c.oldName, c.bytes);
        std::filesystem::remove(dir / "EKERN!12.B2");
        Import(Keys(c.layout, '3'));
        EXPECT_EQ(ReadFile("EKERN!12.B2"),
                  ListFileBytes(2, Description(msgEnglishName), c.layout == '5' ? expected5 : expected6));
    }
}

TEST_F(ImportTest, KeySevenLeavesAtOnce) {
    messageTable[msgFirstLayoutsLine] = "Older #1";
    messageTable[msgLaterLayoutsLine] = "Version #1";
    QueueKeys("7");
    ImportOldList();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // The number of columns compared is exactly the length of the expected text: two blanks, the
    // message with its number filled in, and the full stop.
    EXPECT_EQ(Row(3, 12), "  Older 4.0.");
    EXPECT_EQ(Row(8, 16), "  Version 7.x/8.");
    // Test messages are short marks such as M11, so two blanks and one mark fill the five columns
    // compared. The key that picks the line stands far to the right, at index 77 of the row.
    EXPECT_EQ(RowTrimmed(9).substr(0, 5), "  " + Message(msgCancelLine));
    EXPECT_EQ(Row(9).substr(77, 1), "7");
}

TEST_F(ImportTest, OnlyLayoutsOneAndFourToSixOfferRussian) {
    struct Case {
        char layout;
        bool russian;   // row 7 offers Russian
    };
    const Case cases[] = {{'1', true}, {'2', false}, {'3', false}, {'4', true}, {'5', true}, {'6', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QueueKeys(std::string{c.layout});
        // With only the layout key queued, the import runs dry at the language question and
        // throws. That leaves the language menu on the screen, where its rows can be read.
        EXPECT_THROW(ImportOldList(), KeysExhausted);   // waiting in the language menu
        EXPECT_EQ(Row(6, 5), "  " + Message(msgFrenchName));
        EXPECT_EQ(Row(7, 5), c.russian ? "  " + Message(msgRussianName) : std::string(5, ' '));
    }

    // Key 5 is refused, so the 1 after it picks the list without a language and the names are typed.
    StartScriptedScreen();
    WriteFile("OLD.TXT", "1\r\n\"a\",\"b\"\r\n");
    Import(std::string("35") + "1" + Typed("OLD.TXT") + Typed("NEW.KX"));
    EXPECT_EQ(ReadFile("NEW.KX"), ListFileBytes(0, Message(msgNoLanguageName), {{"a", "b"}}));
}

// Key 4 picks the layout and key 1 the list without a language. The old name is typed in small
// letters and still finds OLD.TXT. The new list gets language number 0 and the name of that menu
// choice as its description, since there are no name parts to build one from.
TEST_F(ImportTest, WithoutALanguageBothNamesAreTypedAndNoPartsAsked) {
    messageTable[msgFileNamePrompt] = "Old name:";
    messageTable[msgImportNamePrompt] = "New name:";
    WriteFile("OLD.TXT", "a\r\nb\r\n");
    // An empty new name is asked again.
    Import(std::string("41") + Typed("old.txt") + Typed("") + Typed("NEW.KX"));
    EXPECT_EQ(ReadFile("NEW.KX"), ListFileBytes(0, Message(msgNoLanguageName), {{"a", "b"}}));
    EXPECT_TRUE(ScreenShows(Message(msgNoFileName)));
    for (int y = 1; y <= 24; ++y) EXPECT_EQ(RowTrimmed(y).find(Message(msgExtensionPrompt)), std::string::npos);
}

// The extension holds two characters and the other parts six each, so the last character of each
// answer is dropped, yet its key still counts as used. The description is limited to 65
// characters; substr leaves a shorter one whole.
TEST_F(ImportTest, FullSizeNamePartsAndLongerInputCut) {
    WriteFile("EABCDEF^GHIJKL.B12", listRecords);
    Import(Keys('6', '3', "123", "ABCDEFX", "GHIJKLY"));
    EXPECT_EQ(ReadFile("EABCDEF!GHIJKL.B12"),
              ListFileBytes(2, std::string(Description(msgEnglishName, "12", "ABCDEF", "GHIJKL")).substr(0, 65),
                            {{"house", "huis"}, {"dog", "hond"}}));
    // The name parts are still set after the import, and the old name built from them again has
    // the sign of layout 6 between the parts.
    EXPECT_EQ(OldListName(), "EABCDEF^GHIJKL.B12");
}

TEST_F(ImportTest, AMissingOldFileIsReportedAndNothingWritten) {
    // The x answers the error message; without it the import would run out of keys.
    Import(Keys('1', '2') + "x");
    EXPECT_TRUE(ScreenShows(ErrorLine(msgFileNotFound)));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// Counts that cannot be used end with 106, records that break off with 100. In the layout 5 case
// the second text promises three characters and has one. No new file may exist after a stop, so
// nothing may be created before the old file has been read to its end.
TEST_F(ImportTest, MalformedOldFilesStopTheProgramWithoutWriting) {
    struct Case {
        const char* what;
        char layout;
        const char* oldName;
        std::string bytes;
        int exitCode;
    };
    const Case cases[] = {
        {"count not a number", '1', "EN2-KERN-12", "zwei\r\n\"a\",\"b\"\r\n", 106},
        {"count followed by letters", '2', "EKERN-12.B2", "2x\r\n", 106},
        {"negative count", '3', "EKERN-12.B2", "-1\r\n", 106},
        {"empty file", '1', "EN2-KERN-12", "", 106},
        {"layout 5 record cut short", '5', "EKERN_12.B2", DoubleCounted("abc") + "\x03\x03" "x", 100},
        {"layout 6 translation missing", '6', "EKERN^12.B2", "\x01" "a", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.oldName, c.bytes);
        EXPECT_EQ(ImportStops(Keys(c.layout, '3')), c.exitCode);
        EXPECT_FALSE(FileThere("EKERN!12.B2"));
        // A stop skips the normal end of the import, so the case clears up itself: the old file,
        // the screen and the pairs already stored.
        std::filesystem::remove(dir / c.oldName);
        StartScriptedScreen();
        ReleaseList();
    }
}

TEST_F(ImportTest, MemoryRunningOutInABlockLayoutIsTheRunTimeErrorStop) {
    std::string old = "70\r\n";
    for (int i = 0; i < 70; ++i) old += "\"a\",\"b\"\r\n";
    WriteFile("EKERN-12.B2", old);
    // One byte less than another block needs. The first 63 pairs fit into the block that is
    // already there, and pair 64 asks for the memory that is refused.
    faults.heapLimitBytes = heapUsedBytes + static_cast<long>(sizeof(ListBlock)) - 1;
    EXPECT_EQ(ImportStops(Keys('2', '3')), 203);
    EXPECT_FALSE(FileThere("EKERN!12.B2"));
}

TEST_F(ImportTest, MemoryRunningOutInLayoutSixKeepsThePairsRead) {
    std::vector<TestPair> pairs = NumberedPairs(70);
    // With an empty description the header is just six bytes, and cutting them off leaves the bare
    // records that layout 6 expects.
    WriteFile("EKERN^12.B2", ListFileBytes(2, "", pairs).substr(6));
    faults.heapLimitBytes = heapUsedBytes + static_cast<long>(sizeof(ListBlock)) - 1;
    Import(Keys('6', '3') + "x");
    // Unlike layout 2 above, layout 6 tells the user, waits for the x and saves what it has: the
    // 63 pairs of the first block. Pairs 64 to 70 are lost.
    pairs.resize(63);
    EXPECT_EQ(ReadFile("EKERN!12.B2"), ListFileBytes(2, Description(msgEnglishName), pairs));
}

TEST_F(ImportTest, AListLongerThanAListMayBeKeepsWhatFits) {
    // A count beyond the limit of a list (it would wrap the entry counter) is told and cut.
    WriteFile("EN2-KERN-12", "99999\r\n\"a\",\"b\"\r\n");
    Import(Keys('1', '3') + "x");
    EXPECT_TRUE(ScreenShows(ErrorLine(msgMemoryFull)));
    // The count 99999 is cut to maxListEntries, not to the one line present, so the list is filled
    // up with empty pairs behind the first.
    std::vector<TestPair> pairs(maxListEntries, TestPair{"", ""});
    pairs[0] = {"a", "b"};
    EXPECT_EQ(ReadFile("EKERN!12.B2"), ListFileBytes(2, Description(msgEnglishName), pairs));
}

struct SplitCase {
    const char* line;
    const char* foreign;
    const char* translation;
};
// The translation starts after the quote, comma, quote in the middle and drops the last character
// of the line unseen. With an x behind the closing mark it is the x that goes, and the mark stays
// in the text.
const SplitCase splitCases[] = {
    // line                     foreign        translation
    {"\"Hund\",\"hond\"",       "Hund",        "hond"},
    {"\"Hund\",\"hond\"x",      "Hund",        "hond\""},   // up to the last character, whatever it is
    {"\"\",\"\"",               "",            ""},
    {"\"Hund\"",                "Hund",        ""},
    {"\"Hund\",\"",             "Hund",        ""},
    {"\"Hund",                  "Hund",        ""},         // no closing quotation mark
    {"Hund",                    "Hund",        ""},
    {"\"",                      "",            ""},
    {"",                        "",            ""},
};

TEST(SplitQuotedPairTest, SplitsEveryLineWithoutLosingWhatItHolds) {
    for (const SplitCase& c : splitCases) {
        SCOPED_TRACE(c.line);
        // Both strings start with old content, so a branch that forgets to set one of them shows
        // up, for instance the translation of a line that has none.
        std::string foreign = "stale", translation = "stale";
        SplitQuotedPair(c.line, foreign, translation);
        EXPECT_EQ(foreign, c.foreign);
        EXPECT_EQ(translation, c.translation);
    }
    std::string foreign, translation;
    // Each half is cut to 80 characters on its own, so a foreign word that is too long takes
    // nothing away from its translation.
    SplitQuotedPair("\"" + std::string(90, 'f') + "\",\"" + std::string(90, 't') + "\"", foreign, translation);
    EXPECT_EQ(foreign, std::string(80, 'f'));
    EXPECT_EQ(translation, std::string(80, 't'));
}

}  // namespace
