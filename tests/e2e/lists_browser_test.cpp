// The list browser driven by keys: paging, scrolling, the highlight, the files it passes over,
// and the name it hands back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "chooser/choosefile.h"
#include "driver/config.h"
#include "driver/messages.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "screen/text.h"
#include "support/fixture.h"
#include "support/list_bytes.h"

namespace {

class BrowserTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        browseByDescription = true;
        colourMode = true;
        listLanguage = 2;
        listFileName = std::string(1, 'E');   // the prefix of English lists
    }

    // 30 lists of language 2, "L01.KXL" ("List 01") ... (L07.KXL read-only, offered like the
    // others), and files the browser must pass over.
    void MakeFolder() {
        for (int i = 1; i <= 30; ++i) {
            char name[16], description[16];
            std::snprintf(name, sizeof name, "L%02d.KXL", i);
            std::snprintf(description, sizeof description, "List %02d", i);
            WriteFile(name, ListHeaderBytes(2, description) + "\x01" "a" "\x01" "b");
            listNames.insert(name);
        }
        chmod((dir / "L07.KXL").c_str(), 0444);
        WriteFile("GERMAN.KXL", ListHeaderBytes(1, "German list"));
        WriteFile("NOTES.TXT", "Just some text that is no list");
        WriteFile("TINY", "KX");
        WriteFile("NOLANG.KXL", "KX09");
        WriteFile("NODESC.KXL", "KX09\x02");
        WriteFile("CUT.KXL", std::string("KX09\x02\x10") + "only a part");
        WriteFile(".HIDDEN.KXL", ListHeaderBytes(2, "hidden list"));
        std::filesystem::create_directory(dir / "FOLDER.KXL");
        // The browser offers the lists in the directory search's order.
        for (const std::string& name : DosFindFiles("*.*")) {
            if (listNames.count(name) != 0) order.push_back(name);
        }
        ASSERT_EQ(order.size(), 30u);
    }

    // What a row shows of entry k (0-based) from column 2 on, trailing blanks removed.
    std::string EntryRow(std::size_t k) {
        std::string name = order[k];
        name.resize(16, ' ');
        return " " + name + "List " + order[k].substr(1, 2);
    }
    std::string Shown(int y) {
        std::string row = ScreenRowText(y).substr(1, 78);
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }

    // Runs the browser with these keys and no Enter: the state while it waits for the next key.
    void BrowseUntilKeysRunOut(const std::string& keys) {
        Window(1, 1 + reservedTopLines, 80, 24);
        QueueKeys(keys);
        EXPECT_THROW(ChooseListFile(true, false), KeysExhausted);
    }

    // The page shows entries first.. on rows 1.., entry `selected` highlighted on its row.
    void ExpectPage(std::size_t first, int selectedRow) {
        int pageRows = 24 - reservedTopLines;
        for (int row = 1; row <= pageRows; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            int y = row + reservedTopLines;
            std::size_t k = first + static_cast<std::size_t>(row) - 1;
            EXPECT_EQ(Shown(y), k < order.size() ? EntryRow(k) : "");
            std::uint8_t attr = row == selectedRow ? 0x17 : 0x07;
            EXPECT_EQ(CellAttr(3, y), attr);
            EXPECT_EQ(CellAttr(78, y), attr);
            if (row == selectedRow) {
                EXPECT_EQ(CellAttr(1, y), 0x17);
                EXPECT_EQ(CellAttr(79, y), 0x11);   // the cursor's cell, unseen
                EXPECT_EQ(CellChar(1, y), 26);
                EXPECT_EQ(CellChar(80, y), 27);
                EXPECT_EQ(WhereX(), 79);
                EXPECT_EQ(WhereY(), row);
            }
        }
    }

    std::set<std::string> listNames;
    std::vector<std::string> order;
};

const std::string up = Scan(scanUp), down = Scan(scanDown);
const std::string pageUp = Scan(scanPageUp), pageDown = Scan(scanPageDown);

std::string Times(int n, const std::string& key) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
}

struct PageCase {
    const char* what;
    std::string keys;
    std::size_t firstShown;   // entry on row 1 (0-based)
    int selectedRow;
    std::size_t selected;     // the entry Enter would choose (0-based)
};

const PageCase pageCases[] = {
    {"first page",                        "",                                  0, 1, 0},
    {"Up on the first entry",             up,                                  0, 1, 0},
    {"Esc, letters and F1 do nothing",    "\x1b" "ab" + Scan(scanF1),          0, 1, 0},
    {"Down moves the bar",                Times(3, down),                      0, 4, 3},
    {"Down to the last row",              Times(23, down),                     0, 24, 23},
    {"Down on the last row scrolls",      Times(24, down),                     1, 24, 24},
    {"Up on row 1 scrolls back",          Times(24, down) + Times(24, up),     0, 1, 0},
    {"Page Down from the first entry",    pageDown,                            23, 1, 23},
    {"Page Down twice stops at the last", pageDown + pageDown,                 29, 1, 29},
    {"Down on the last entry",            pageDown + pageDown + down,          29, 1, 29},
    {"Page Up back to the first",         pageDown + pageUp,                   0, 1, 0},
    {"Page Up stops at the first",        Times(5, down) + pageUp,             0, 1, 0},
    {"Up on row 1 after Page Down",       pageDown + up,                       22, 1, 22},
};

TEST_F(BrowserTest, PagesAndScrollsThroughThirtyLists) {
    MakeFolder();
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.what);
        BrowseUntilKeysRunOut(c.keys);
        ExpectPage(c.firstShown, c.selectedRow);
        // The same keys and Enter choose the highlighted entry and clear the window.
        ResetScreenState();
        Window(1, 1, 80, 24);
        QueueKeys(c.keys + "\r");
        ChooseListFile(true, false);
        EXPECT_EQ(listFileName, order[c.selected]);
        EXPECT_EQ(listDescription, "List " + order[c.selected].substr(1, 2));
        EXPECT_EQ(Shown(c.selectedRow), "");
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

// End is the stop key the keyboard help names above the browser: it asks the stop question.
TEST_F(BrowserTest, EndAsksTheStopQuestionYesLeavesWithoutANameNoGoesOnBrowsing) {
    MakeFolder();
    messageTable[msgStopQuestion] = "Stop?";
    const std::string end = Scan(scanEnd);
    BrowseUntilKeysRunOut(down + end);
    EXPECT_EQ(RowTrimmed(1), "Stop?");

    // No: the page is back as it was, and the bar goes on from where it stood.
    ResetScreenState();
    BrowseUntilKeysRunOut(down + end + "N" + down);
    ExpectPage(0, 3);
    ResetScreenState();
    Window(1, 1, 80, 24);
    QueueKeys(down + end + "N" + "\r");
    EXPECT_TRUE(ChooseListFile(true, false));
    EXPECT_EQ(listFileName, order[1]);

    // Yes: no name, the description as it was, the window cleared.
    ResetScreenState();
    Window(1, 1, 80, 24);
    listFileName = "E";
    listDescription = "before";
    QueueKeys(down + end + "Y");
    EXPECT_FALSE(ChooseListFile(true, false));
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(listFileName, "E");
    EXPECT_EQ(listDescription, "before");
    EXPECT_EQ(RowTrimmed(1), "");
}

// An action that loads the chosen list ends at the stop, without the not-found notice (which
// would wait for a key) and with the store released.
TEST_F(BrowserTest, AStopInTheBrowserEndsTheLoadWithoutANotice) {
    MakeFolder();
    AllocateFirstBlock();
    Window(1, 1, 80, 24);
    QueueKeys(Scan(scanEnd) + "Y");
    EXPECT_FALSE(ChooseAndLoadList(true));
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(entryCount, 0);
}

TEST_F(BrowserTest, PageFitsBelowTheKeyboardHelp) {
    MakeFolder();
    reservedTopLines = 5;   // a page of 19 rows
    SetCellChar(10, 3, 'H');
    BrowseUntilKeysRunOut(Times(19, down));
    ExpectPage(1, 19);
    EXPECT_EQ(CellChar(10, 3), 'H');
    BrowseUntilKeysRunOut(pageDown);
    ExpectPage(18, 1);
}

TEST_F(BrowserTest, MonochromeBarIsBlackOnGrey) {
    MakeFolder();
    colourMode = false;
    BrowseUntilKeysRunOut(down);
    EXPECT_EQ(CellAttr(3, 2), 0x70);
    EXPECT_EQ(CellAttr(79, 2), 0x77);
    EXPECT_EQ(CellAttr(3, 1), 0x07);
    EXPECT_EQ(CellAttr(79, 1), 0x00);   // a row the bar has left keeps its cursor cell dark
}

TEST_F(BrowserTest, LongNameIsCutOnItsRowOnlyAndLongDescriptionToTheRow) {
    const std::string longName = "Verbs of the first group.kxl";
    const std::string longDescription(65, 'x');
    WriteFile(longName, ListHeaderBytes(2, longDescription));
    BrowseUntilKeysRunOut("");
    EXPECT_EQ(ScreenRowText(1).substr(1, 78), " Verbs of the f~ " + std::string(60, 'x') + " ");
    Window(1, 1, 80, 24);
    QueueKeys("\r");
    ChooseListFile(true, false);
    EXPECT_EQ(listFileName, longName);
    EXPECT_EQ(listDescription, longDescription);
}

TEST_F(BrowserTest, ControlBytesOfADescriptionShowAsGlyphsOnItsRow) {
    WriteFile("A.KXL", ListHeaderBytes(2, "one\rtwo\nthree\bfour\afive"));
    WriteFile("B.KXL", ListHeaderBytes(2, "next"));
    BrowseUntilKeysRunOut(down);
    EXPECT_EQ(Shown(1), " A.KXL           one\rtwo\nthree\bfour\afive");
    EXPECT_EQ(Shown(2), " B.KXL           next");
    EXPECT_EQ(RowTrimmed(3), "");
    EXPECT_EQ(CellAttr(3, 2), 0x17);   // the bar went to the second list's row
    EXPECT_EQ(CellAttr(3, 1), 0x07);
}

TEST_F(BrowserTest, ListsAreOfferedInNameOrderWhateverTheirCase) {
    // Written in an order a directory could give back; names on disk are UTF-8.
    const char* const diskNames[] = {"zebra.kxl", "\xC3\xA8te.KXL", "Apple.KXL", "b.kxl", "APPLE2.kxl"};
    for (const char* name : diskNames) WriteFile(name, ListHeaderBytes(2, "words"));
    BrowseUntilKeysRunOut("");
    const char* const shown[] = {"Apple.KXL", "APPLE2.kxl", "b.kxl", "\x8Ate.KXL", "zebra.kxl"};   // e grave folds to E
    for (int row = 1; row <= 5; ++row) {
        std::string name = shown[row - 1];
        name.resize(16, ' ');
        EXPECT_EQ(Shown(row), " " + name + "words") << "row " << row;
    }
}

TEST_F(BrowserTest, OversizedDescriptionLengthKeeps65) {
    WriteFile("BIG.KXL", std::string("KX09\x02") + char(100) + std::string(100, 'q'));
    Window(1, 1, 80, 24);
    QueueKeys("\r");
    ChooseListFile(true, false);
    EXPECT_EQ(listFileName, "BIG.KXL");
    EXPECT_EQ(listDescription, std::string(65, 'q'));
}

TEST_F(BrowserTest, NoListOfTheLanguageGivesTheMissingName) {
    WriteFile("GERMAN.KXL", ListHeaderBytes(1, "German list"));
    WriteFile(".HIDDEN.KXL", ListHeaderBytes(2, "hidden list"));
    ChooseListFile(true, false);
    EXPECT_EQ(listFileName, "TORVA.TMP");
}

TEST_F(BrowserTest, EmptyFolderLeavesTheNameAsItWas) {
    listDescription = "before";
    ChooseListFile(true, false);
    EXPECT_EQ(listFileName, "E");
    EXPECT_EQ(listDescription, "before");
}

TEST_F(BrowserTest, NewFileIsNamedWithoutTheBrowser) {
    MakeFolder();
    QueueKeys("N" "fresh.kxl\r" "fresh words\r");
    ChooseListFile(true, true);
    EXPECT_EQ(listFileName, "fresh.kxl");
    EXPECT_EQ(listDescription, "fresh words");
}

}  // namespace
