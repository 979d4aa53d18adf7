// The trainer from start to end: first start with the setup, the status line and main menu,
// reconfiguration, and the closing screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "e2e/practice_support.h"
#include "platform/runerror.h"
#include "screen/font.h"
#include "shell/trainer.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"

namespace {

// The main menu's messages in screen order with their keys.
const std::pair<MessageNumber, char> menuLines[] = {
    {msgMenuNewList, '1'},      {msgMenuEditList, '2'}, {msgMenuSearchEdit, '3'}, {msgMenuMarkedTest, '4'},
    {msgMenuReconfigure, '5'},  {msgMenuImport, '6'},   {msgMenuMerge, '7'},      {msgMenuAppend, '8'},
    {msgMenuPrint, '9'},        {msgMenuUpdate, 'A'},   {msgMenuDrill, 'B'},      {msgMenuSinglePass, 'C'},
    {msgMenuGuessingGame, 'D'}, {msgMenuLookUp, 'E'},   {msgMenuLeave, 'F'},
};

class ShellTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        WriteLanguage("EN.KXL", "English", "E", "YN", "by #1 for #2#3");
        WriteLanguage("NL.KXL", "Nederlands", "N", "JN", "door #1 voor #2");
    }
    // Message n of a driver WriteLanguage wrote: "E item 37".
    static std::string Item(const std::string& prefix, int n) { return NumberedMessage(prefix + " item ", n); }
    // A driver; `extensions` its extension block's texts from 121 on, none: no block.
    void WriteLanguage(const std::string& file, const std::string& language, const std::string& prefix,
                       const std::string& yesNo, const std::string& credit,
                       const std::vector<std::string>* extensions = nullptr) {
        std::vector<std::string> messages = NumberedMessages(prefix + " item ");
        messages[msgStatusCredit] = credit;
        messages[msgMenuTitle] = prefix + " Main menu";
        messages[msgChoicePrompt] = prefix + " Choice:";
        WriteFile(file, LanguageDriverBytes(language, messages, {"FT", yesNo, "RS", "AT"}) +
                            (extensions ? ExtensionBlockBytes(*extensions) : ""));
    }
    // Runs the trainer; how it ended: "keys" (waiting for a key) or "end N".
    std::string Run(const std::string& keys) {
        QueueKeys(keys);
        try {
            RunTrainer();
        } catch (const KeysExhausted&) {
            return "keys";
        } catch (const ProgramEnd& end) {
            endLine = end.line;
            return "end " + std::to_string(end.exitCode);
        }
    }
    // The main menu as it waits for a choice, in the language of `prefix`; with `review`, the
    // review's line G under the 15 lines of old.
    void ExpectMainMenu(const std::string& prefix, const std::string& review = "") {
        const std::string title = prefix + " Main menu";
        EXPECT_EQ(RowTrimmed(1), std::string(40 - (title.size() + 1) / 2, ' ') + title);
        EXPECT_EQ(RowTrimmed(2), "");
        for (std::size_t i = 0; i < std::size(menuLines); ++i) {
            const int y = 3 + static_cast<int>(i);
            SCOPED_TRACE(y);
            const std::string text = Item(prefix, menuLines[i].first);
            EXPECT_EQ(Row(y).substr(1, 77), " " + text + std::string(75 - text.size(), '.') + menuLines[i].second);
        }
        const int prompt = review.empty() ? 19 : 20;
        if (!review.empty()) {
            EXPECT_EQ(Row(18).substr(1, 77), " " + review + std::string(75 - review.size(), '.') + "G");
        }
        EXPECT_EQ(RowTrimmed(prompt - 1), "");
        EXPECT_EQ(RowTrimmed(prompt), prefix + " Choice:");
        EXPECT_EQ(RowTrimmed(prompt + 1), "");
        EXPECT_EQ(CellChar(1, 3), 26);   // the bar on item 1
    }
    void WriteConfig(const std::string& driver, bool colour, std::uint8_t display) {
        WriteFile("KXCONFIG.DAT", Counted(driver) + std::string(1, colour ? 1 : 0) +
                                      std::string("\x00\x04LPT1", 6) + std::string(1, static_cast<char>(display)) +
                                      std::string(3, '\0'));
    }

    std::string endLine;
};

TEST_F(ShellTest, AFirstStartRunsTheSetupThenShowsTheMenu) {
    WriteFile("PLAIN.KXD", PrinterDriverBytes("Plain", std::vector<std::string>(46, "?")));
    // The setup comes first: its driver list, nothing else drawn.
    EXPECT_EQ(Run(""), "keys");
    EXPECT_EQ(RowTrimmed(1), "Selecteer taaldriver");
    EXPECT_EQ(RowTrimmed(25), "");

    StartScriptedScreen();
    const std::vector<std::string> drivers = DosFindFiles("*.KXL");
    const char nl = drivers[0] == "NL.KXL" ? '1' : '2';
    // Nederlands; colour no, help yes, browse no, dead keys yes; no adapter; LPT3; Plain.
    EXPECT_EQ(Run(std::string(1, nl) + "njnj331"), "keys");
    EXPECT_EQ(ReadFile("kxconfig.dat"),
              Counted("NL.KXL") + std::string("\x00\x01\x04LPT3\x02\x00\x01\x01", 11) + Counted("PLAIN.KXD"));
    ExpectMainMenu("N");
    const std::string status = "Kwendrix 10.0 - door Team Kwendrix voor Kwendrix Software";
    EXPECT_EQ(RowTrimmed(25), std::string(40 - (status.size() + 1) / 2, ' ') + status);
    EXPECT_EQ(CellAttr(10, 25), 0x70);   // monochrome: black on light grey
    EXPECT_EQ(CellAttr(80, 25) & 0xF0, 0x70);
    EXPECT_EQ(CellAttr(40, 3), 0x70);   // the bar
    EXPECT_EQ(PrinterSequenceOf(209), "?");
}

TEST_F(ShellTest, AStartWithSettingsGoesStraightToTheMenu) {
    WriteConfig("EN.KXL", true, 2);
    EXPECT_EQ(Run(""), "keys");
    ExpectMainMenu("E");
    const std::string status = "Kwendrix 10.0 - by Team Kwendrix for Kwendrix Software";
    EXPECT_EQ(RowTrimmed(25), std::string(40 - (status.size() + 1) / 2, ' ') + status);
    EXPECT_EQ(CellAttr(10, 25), 0x17);   // colour: light grey on blue
    EXPECT_EQ(CellAttr(80, 25) & 0xF0, 0x10);
    EXPECT_EQ(CellAttr(40, 3), 0x1F);
    EXPECT_EQ(CellAttr(40, 1), 0x0D);   // title light magenta
    EXPECT_EQ(CellAttr(1, 19), 0x03);   // prompt cyan
}

TEST_F(ShellTest, TheMenuResetsTheSharedScreenStateAndArrowsReachItemF) {
    WriteConfig("EN.KXL", false, 2);
    reservedTopLines = 5;
    correctionKeyAllowed = true;
    EXPECT_EQ(Run(Scan(0x50) + Scan(0x50)), "keys");
    EXPECT_EQ(reservedTopLines, 0);
    EXPECT_FALSE(correctionKeyAllowed);
    EXPECT_EQ(CellAttr(40, 5), 0x70);   // the bar on item 3
    EXPECT_EQ(CellAttr(40, 3), 0x07);

    StartScriptedScreen();
    WriteConfig("EN.KXL", false, 2);
    EXPECT_EQ(Run(Scan(0x48) + "\r"), "end 0");   // up from item 1 is item 15
}

TEST_F(ShellTest, ThePracticeItemsStartTheirModes) {
    struct Case {
        char item;
        const char* keys;   // after the start: language, list and direction 1
        std::string sign;   // the start of a row only that mode writes
    };
    const Case cases[] = {
        {'4', "1\rok\r", "1 a"},                        // the marked test numbers its questions
        {'B', "ok\r", Item("E", msgDrillCounts)},        // the drill's report: questions for pairs
        {'C', "ok\r", Item("E", msgWrongReport)},        // the single pass's report: the wrong answers
        {'D', "", Item("E", msgHintQuestion)},            // the guessing game asks about the hint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        StartScriptedScreen();
        WriteConfig("EN.KXL", false, 2);
        WriteFile("ONE.KX", ListFileBytes(0, "one", {{"ok", "a"}}));
        EXPECT_EQ(Run(std::string(1, c.item) + StartKeys("ONE.KX", '1') + c.keys), "keys");
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_GT(FindRow(c.sign), 0);
    }
}

TEST_F(ShellTest, ReconfiguringChangesLanguageAndColoursAtOnce) {
    WriteConfig("EN.KXL", true, 2);
    const std::vector<std::string> drivers = DosFindFiles("*.KXL");
    const char nl = drivers[0] == "NL.KXL" ? '1' : '2';
    // Item 5: the setup asks in English first, then in the newly chosen Dutch.
    EXPECT_EQ(Run("5" + std::string(1, nl)), "keys");
    EXPECT_EQ(RowTrimmed(9), Item("N", msgColourQuestion));
    StartScriptedScreen();
    WriteConfig("EN.KXL", true, 2);
    EXPECT_EQ(Run("5" + std::string(1, nl) + "nnnn32"), "keys");
    ExpectMainMenu("N");
    const std::string status = "Kwendrix 10.0 - door Team Kwendrix voor Kwendrix Software";
    EXPECT_EQ(RowTrimmed(25), std::string(40 - (status.size() + 1) / 2, ' ') + status);
    EXPECT_EQ(CellAttr(10, 25), 0x70);   // now monochrome
    EXPECT_FALSE(colourMode);
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), Counted("NL.KXL") + std::string("\x00\x00\x04LPT2\x02\x00\x00\x00", 11));
}

TEST_F(ShellTest, ALongCreditStaysOnTheStatusLine) {
    // A full 80-column text would scroll the one-row window and leave it empty.
    WriteLanguage("LONG.KXL", "Long", "L", "YN", std::string(70, 'c') + " #1");
    WriteConfig("LONG.KXL", false, 2);
    EXPECT_EQ(Run(""), "keys");
    EXPECT_EQ(Row(25), "Kwendrix 10.0 - " + std::string(63, 'c') + " ");
    EXPECT_EQ(RowTrimmed(24), "");
    ExpectMainMenu("L");
}

TEST_F(ShellTest, ReconfiguringLoadsTheFontOfTheNewAdapter) {
    WriteConfig("EN.KXL", false, 2);
    WriteFile("RUSSISCH.EGA", std::string(752, '\x18'));
    EXPECT_EQ(Run("51nnnn11"), "keys");
    EXPECT_EQ(displayType, 0);
    EXPECT_TRUE(fontLettersShown);
    EXPECT_EQ(fontGlyphs[751], 0x18);
}

TEST_F(ShellTest, LeavingShowsTheClosingBoxes) {
    struct Case {
        bool colour;
        std::uint8_t boxAttr;
    };
    for (const Case c : {Case{true, 0x1F}, Case{false, 0x70}}) {
        SCOPED_TRACE(c.colour);
        StartScriptedScreen();
        WriteConfig("EN.KXL", c.colour, 1);
        WriteFile("RUSSISCH.VGA", std::string(752, '\x7e'));
        const std::string before = ReadFile("KXCONFIG.DAT");
        EXPECT_EQ(Run("f"), "end 0");
        EXPECT_EQ(endLine, "");
        EXPECT_FALSE(fontLettersShown);   // the adapter's own set is back
        const std::string top = "\xD5" + std::string(78, '\xCD') + "\xB8";
        const std::string bottom = "\xD4" + std::string(78, '\xCD') + "\xBE";
        // Two boxes of four credit lines, one empty row between them.
        const int firstRows[] = {1, 8};
        for (int first : firstRows) {
            SCOPED_TRACE(first);
            EXPECT_EQ(Row(first), top);
            for (int y = first + 1; y <= first + 4; ++y) {
                EXPECT_EQ(CellChar(1, y), 0xB3);
                EXPECT_EQ(CellChar(80, y), 0xB3);
                EXPECT_NE(Row(y).substr(1, 78), std::string(78, ' ')) << y;
            }
            EXPECT_EQ(Row(first + 5), bottom);
            for (int x = 1; x <= 80; ++x) EXPECT_EQ(CellAttr(x, first), c.boxAttr);
        }
        EXPECT_EQ(RowTrimmed(7), "");
        EXPECT_NE(Row(3).find("Geschreven door"), std::string::npos);    // Dutch first
        EXPECT_NE(Row(10).find("Written by"), std::string::npos);
        EXPECT_EQ(RowTrimmed(14), "");
        EXPECT_EQ(textAttr, 0x07);
        EXPECT_EQ(ReadFile("KXCONFIG.DAT"), before);   // nothing written on the way out
    }
}

TEST_F(ShellTest, StartUpFailuresStopBeforeTheStatusLine) {
    struct Case {
        const char* what;
        std::string config;
        int exitCode;
    };
    const Case cases[] = {
        {"language driver missing", Counted("DE.KXL") + std::string("\x01\x00\x04LPT1\x02\x00\x00\x00", 11), 2},
        {"font missing", Counted("EN.KXL") + std::string("\x01\x00\x04LPT1\x01\x00\x00\x00", 11), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        WriteFile("KXCONFIG.DAT", c.config);
        EXPECT_EQ(Run(""), "end " + std::to_string(c.exitCode));
        EXPECT_EQ(endLine.rfind("Runtime error " + std::to_string(c.exitCode) + " at ", 0), 0u) << endLine;
        EXPECT_EQ(RowTrimmed(25), "");
    }
}

// A settings file that ends before its fields: which file, and that deleting it runs the setup
// again, in both languages, then the end with the code of a read past the end; the file stays.
TEST_F(ShellTest, ADamagedSettingsFileIsNamedWithTheWayBack) {
    const std::string whole = Counted("EN.KXL") + std::string("\x01\x00\x04LPT1\x02\x00\x00\x01", 11) + Counted("P.KXD");
    struct Cut {
        const char* what;
        std::size_t bytes;
    };
    const Cut cuts[] = {
        {"empty", 0},
        {"inside the driver's name", 3},
        {"after the driver's name", 7},
        {"inside the port", 10},
        {"before printerDriverPresent", 17},
        {"inside the printer driver's name", whole.size() - 2},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        const std::string cut = whole.substr(0, c.bytes);
        WriteFile("KXCONFIG.DAT", cut);
        EXPECT_EQ(Run(""), "end 100");
        EXPECT_EQ(endLine, "");   // no bare run-time error line
        EXPECT_EQ(RowTrimmed(1), "KXCONFIG.DAT is beschadigd. Verwijder het om de instellingen opnieuw te kiezen.");
        EXPECT_EQ(RowTrimmed(2), "KXCONFIG.DAT is damaged. Delete it to choose the settings again.");
        EXPECT_EQ(RowTrimmed(3), "");
        EXPECT_EQ(RowTrimmed(25), "");   // before the status line
        EXPECT_EQ(ReadFile("KXCONFIG.DAT"), cut);
    }
    // Deleted, it gives the setup.
    std::filesystem::remove(dir / "KXCONFIG.DAT");
    StartScriptedScreen();
    EXPECT_EQ(Run(""), "keys");
    EXPECT_EQ(RowTrimmed(1), "Selecteer taaldriver");
}

TEST_F(ShellTest, APrinterDriverThatCannotBeLoadedIsReportedOnceThenTheMenuFollows) {
    WriteFile("KXCONFIG.DAT", Counted("EN.KXL") + std::string("\x01\x00\x04LPT1\x02\x00\x00\x01", 11) + Counted("X.KXD"));
    EXPECT_EQ(Run(""), "keys");
    EXPECT_EQ(RowTrimmed(1), "Kan printerdriver X.KXD niet laden; Kwendrix print zonder printerdriver.");
    EXPECT_EQ(RowTrimmed(2), "Cannot load printer driver X.KXD; Kwendrix prints without one.");
    EXPECT_EQ(RowTrimmed(3), Item("E", msgPressAKey));
    EXPECT_EQ(CellAttr(1, 1) & 0x0F, 4);
    EXPECT_EQ(scriptedBells, 1);

    StartScriptedScreen();
    EXPECT_EQ(Run(" "), "keys");
    ExpectMainMenu("E");
    const std::string status = "Kwendrix 10.0 - by Team Kwendrix for Kwendrix Software";
    EXPECT_EQ(RowTrimmed(25), std::string(40 - (status.size() + 1) / 2, ' ') + status);
    EXPECT_FALSE(printerDriverPresent);
    EXPECT_EQ(unloadedPrinterDriver, "");   // reported once
}

TEST_F(ShellTest, ReconfiguringInADirectoryThatCannotTakeTheSettingsKeepsThem) {
    WriteConfig("EN.KXL", false, 2);
    chmod((dir / "KXCONFIG.DAT").c_str(), 0444);
    const std::string before = ReadFile("KXCONFIG.DAT");
    EXPECT_EQ(Run("5"), "keys");
    // Both lines name the directory; a line longer than a row is broken at blanks.
    const int english = RowStarting("Cannot write KXCONFIG.DAT in ");
    ASSERT_GT(english, 2);
    EXPECT_EQ(RowsJoined(1, english - 1),
              "Kan KXCONFIG.DAT niet schrijven in " + dir.string() + "! Kwendrix kan daardoor niet werken.");
    const int key = RowOf(Item("E", msgPressAKey));
    ASSERT_GT(key, english);
    EXPECT_EQ(RowsJoined(english, key - 1),
              "Cannot write KXCONFIG.DAT in " + dir.string() + "! Kwendrix cannot work without it.");
    StartScriptedScreen();
    EXPECT_EQ(Run("5 "), "keys");
    ExpectMainMenu("E");
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), before);
}

// Line G, the review, only when the driver itself carries its text: a driver without the
// extension block, or with a block that lacks the text, shows the 15 lines as before.
TEST_F(ShellTest, TheReviewLineIsInTheMenuOnlyWhenTheDriverCarriesItsText) {
    std::vector<std::string> withReview(msgMenuReview - messageCount + 1, "");
    withReview.back() = "E Review";
    const std::vector<std::string> withoutReview(msgMenuReview - messageCount, "E text");
    struct Case {
        const char* what;
        const std::vector<std::string>* extensions;
        const char* review;   // the line G, or none
    };
    const Case cases[] = {
        {"no extension block", nullptr, ""},
        {"a block that ends before the review's text", &withoutReview, ""},
        {"a block with the review's text", &withReview, "E Review"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        WriteLanguage("EN.KXL", "English", "E", "YN", "by #1 for #2#3", c.extensions);
        WriteConfig("EN.KXL", false, 2);
        EXPECT_EQ(Run("G"), "keys");
        if (c.review[0] != '\0') {
            // G opened the review: the list language menu with its cancel line.
            EXPECT_EQ(RowTrimmed(9), "  " + Item("E", msgCancelLine) + std::string(66, '.') + "7");
            continue;
        }
        ExpectMainMenu("E");   // G is no key of it
        // Up from item 1: the last item is F.
        StartScriptedScreen();
        EXPECT_EQ(Run(Scan(0x48)), "keys");
        EXPECT_EQ(CellAttr(40, 17), 0x70);
    }
    // With the line: the menu of 16, the bar reaching G from item 1.
    StartScriptedScreen();
    WriteLanguage("EN.KXL", "English", "E", "YN", "by #1 for #2#3", &withReview);
    WriteConfig("EN.KXL", false, 2);
    EXPECT_EQ(Run(""), "keys");
    ExpectMainMenu("E", "E Review");
    StartScriptedScreen();
    EXPECT_EQ(Run(Scan(0x48)), "keys");
    EXPECT_EQ(CellAttr(40, 18), 0x70);
    EXPECT_EQ(CellAttr(40, 17), 0x07);
}

}  // namespace
