// The setup dialogue: the driver lists, the questions, the screens and KXCONFIG.DAT.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "platform/dosfiles.h"
#include "platform/places.h"
#include "platform/runerror.h"
#include "shell/setup.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"

namespace {

class SetupTest : public ScriptedTest {
protected:
    void WriteDriver(const std::string& file, const std::string& language, const std::string& prefix,
                     const std::string& yesNo = "JN") {
        std::vector<std::string> messages = NumberedMessages(prefix);
        messages[msgColourQuestion] = prefix + " colour?";
        messages[msgKeyboardHelpQuestion] = prefix + " help?";
        messages[msgBrowseQuestion] = prefix + " browse?";
        messages[msgDeadKeysQuestion] = prefix + " dead keys?";
        WriteFile(file, LanguageDriverBytes(language, messages, {"VW", yesNo, "OS", "AT"}));
    }
    // Runs the setup; how it ended: "done", "keys" (waiting for a key) or "end N".
    std::string Run(const std::string& keys) {
        QueueKeys(keys);
        try {
            RunSetup();
        } catch (const KeysExhausted&) {
            return "keys";
        } catch (const ProgramEnd& end) {
            return "end " + std::to_string(end.exitCode);
        }
        return "done";
    }
    // Row y without its first and last column, where the bar's arrows may stand.
    std::string Inner(int y) {
        std::string row = Row(y).substr(1, 78);
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }
    static std::string OfferLine(const std::string& name, char key) {
        std::string line = "  " + name;
        if (name.size() < 75) line += std::string(75 - name.size(), '.');
        return line + key;
    }
};

TEST_F(SetupTest, WithoutLanguageDriversTheProgramEnds) {
    WriteFile("README.TXT", "not a driver");
    EXPECT_EQ(Run(""), "end 1");
    EXPECT_EQ(RowTrimmed(1), "Kan geen taaldrivers vinden! Kwendrix kan daardoor niet werken.");
    EXPECT_EQ(RowTrimmed(2), "Cannot find languagedrivers! Kwendrix cannot work without them.");
    EXPECT_FALSE(FileThere("kxconfig.dat"));
}

TEST_F(SetupTest, StartedWhereNoDirectoryHoldsADriverTheLastLineSaysWhereItLooked) {
    WriteFile("README.TXT", "not a driver");
    const char* home = std::getenv("HOME");
    const std::string oldHome = home != nullptr ? home : "";
    setenv("HOME", (dir / "home").c_str(), 1);
    unsetenv("KWENDRIX_HOME");
    const bool found = EnterProgramDirectory();
    setenv("HOME", oldHome.c_str(), 1);
    ASSERT_FALSE(found);
    const std::string lookedIn = programDirectoriesLookedIn;
    EXPECT_EQ(lookedIn, std::filesystem::current_path().string() + ", " + (dir / "home").string() + "/kwendrix");
    EXPECT_EQ(Run(""), "end 1");
    EXPECT_EQ(RowTrimmed(2), "Cannot find languagedrivers! Kwendrix cannot work without them.");
    // A line longer than a row is broken at blanks.
    const std::string line = "Looked in " + lookedIn + "; kwendrix-install makes a program directory.";
    int last = 3;
    while (last < 24 && RowTrimmed(last + 1) != "") ++last;
    EXPECT_GT(last, 3);
    EXPECT_EQ(RowsJoined(3, last), line);
}

TEST_F(SetupTest, WithoutAValidSignatureTheListIsEmptyAndTheProgramEnds) {
    WriteFile("BAD.KXL", "KXD\nnot a language driver");
    EXPECT_EQ(Run(""), "end 1");
    EXPECT_EQ(RowTrimmed(1), "Selecteer taaldriver");
    EXPECT_EQ(RowTrimmed(2), "Select languagedriver");
    EXPECT_EQ(RowTrimmed(3), "");
    EXPECT_EQ(RowTrimmed(4), "Kan geen taaldrivers vinden! Kwendrix kan daardoor niet werken.");
    EXPECT_EQ(RowTrimmed(5), "Cannot find languagedrivers! Kwendrix cannot work without them.");
    EXPECT_FALSE(FileThere("kxconfig.dat"));
}

TEST_F(SetupTest, OnlyDriversWithTheSignatureAreOffered) {
    WriteFile("BAD.KXL", "KXL\rwrong signature");
    WriteDriver("NL.KXL", "Nederlands", "N");
    EXPECT_EQ(Run("2"), "keys");   // there is no item 2
    EXPECT_EQ(RowTrimmed(1), "Selecteer taaldriver");
    EXPECT_EQ(RowTrimmed(2), "Select languagedriver");
    EXPECT_EQ(Inner(4), OfferLine("Nederlands", '1').substr(1));
    EXPECT_EQ(CellChar(79, 4), ' ');
    EXPECT_EQ(RowTrimmed(5), "");
    EXPECT_EQ(RowTrimmed(6), "Doe je keuze:");
    EXPECT_EQ(RowTrimmed(7), "Enter your choice:");
    EXPECT_EQ(WhereX(), 20);
    EXPECT_EQ(CellAttr(5, 4), 0x70);   // the bar waits on the one entry
}

TEST_F(SetupTest, AFileNameLongerThanTheSettingsFieldIsNotOffered) {
    // The settings file keeps 12 characters of the name, which would not open again.
    WriteDriver("NEDERLANDS.KXL", "Nederlands", "N");
    WriteDriver("EN.KXL", "English", "E");
    EXPECT_EQ(Run("2"), "keys");
    EXPECT_EQ(Inner(4), OfferLine("English", '1').substr(1));
    EXPECT_EQ(RowTrimmed(5), "");
}

TEST_F(SetupTest, ALongLanguageNameGetsNoDots) {
    const std::string name(76, 'L');
    WriteFile("LONG.KXL", LanguageDriverBytes(name, {}, {"VW", "JN", "OS", "AT"}));
    EXPECT_EQ(Run(""), "keys");
    EXPECT_EQ(Inner(4), name + "1");   // 77 characters: centred with one blank
}

TEST_F(SetupTest, AsManyDriversAreOfferedAsFitAndTheBarStaysOnItsEntry) {
    // 22 drivers: three rows above the entries and three below leave room for 19 in 25 rows.
    for (int i = 0; i < 22; ++i) WriteDriver("D" + std::to_string(i) + ".KXL", "Language " + std::to_string(i), "L");
    std::vector<std::string> found = DosFindFiles("*.KXL");
    ASSERT_EQ(found.size(), 22u);
    EXPECT_EQ(found[18], "D6.KXL");   // in name order: D0 D1 D10 ... D19 D2 D20 D21 D3 ... D9
    std::vector<std::string> names;   // the language names in the order offered
    for (const std::string& file : found) names.push_back("Language " + file.substr(1, file.size() - 5));

    // K would be entry 20: ignored; J is the 19th.
    EXPECT_EQ(Run("KJ"), "keys");
    EXPECT_EQ(languageDriverName, found[18]);

    // Down 18 times: the bar waits on the row where the 19th entry is shown, nothing scrolled.
    std::string down;
    for (int i = 0; i < 18; ++i) down += Scan(0x50);
    StartScriptedScreen();
    EXPECT_EQ(Run(down), "keys");
    EXPECT_EQ(RowTrimmed(1), "Selecteer taaldriver");
    EXPECT_EQ(Inner(22), OfferLine(names[18], 'J').substr(1));
    EXPECT_EQ(CellAttr(40, 22), 0x70);
    EXPECT_EQ(CellAttr(40, 21), 0x07);
    EXPECT_EQ(RowTrimmed(24), "Doe je keuze:");
    EXPECT_EQ(RowTrimmed(25), "Enter your choice:");
    StartScriptedScreen();
    EXPECT_EQ(Run(down + "\r"), "keys");
    EXPECT_EQ(languageDriverName, found[18]);
}

TEST_F(SetupTest, ANameLongerThanARowIsCutAndTheNextEntryKeepsItsRow) {
    WriteFile("LONG.KXL", LanguageDriverBytes(std::string(90, 'L'), {}, {"VW", "JN", "OS", "AT"}));
    WriteDriver("NL.KXL", "Nederlands", "N");
    const std::vector<std::string> found = DosFindFiles("*.KXL");
    const int longRow = found[0] == "LONG.KXL" ? 4 : 5;
    EXPECT_EQ(Run(Scan(0x50)), "keys");
    // Cut to leave the first and last column to the bar's arrows.
    EXPECT_EQ(Inner(longRow), std::string(77, 'L') + (longRow == 4 ? '1' : '2'));
    EXPECT_EQ(Inner(9 - longRow), OfferLine("Nederlands", longRow == 4 ? '2' : '1').substr(1));
    EXPECT_EQ(RowTrimmed(6), "");
    EXPECT_EQ(RowTrimmed(7), "Doe je keuze:");
    EXPECT_EQ(CellAttr(40, 5), 0x70);   // the bar on the second row, the entry Enter takes
    StartScriptedScreen();
    EXPECT_EQ(Run(Scan(0x50) + "\r"), "keys");
    EXPECT_EQ(languageDriverName, found[1]);
}

TEST_F(SetupTest, ADamagedDriverIsLeftOutAndAReadOnlyOneIsOffered) {
    const std::string whole = LanguageDriverBytes("Cut", NumberedMessages("C"), {"VW", "JN", "OS", "AT"});
    WriteFile("CUT.KXL", whole.substr(0, whole.size() - 3));
    WriteDriver("LOCKED.KXL", "Locked", "L");
    chmod((dir / "LOCKED.KXL").c_str(), 0444);
    EXPECT_EQ(Run("1"), "keys");
    EXPECT_EQ(Inner(4), OfferLine("Locked", '1').substr(1));
    EXPECT_EQ(RowTrimmed(5), "");
    EXPECT_EQ(languageDriverName, "LOCKED.KXL");
    EXPECT_EQ(RowTrimmed(8), "L colour?");   // the read-only driver loaded
}

TEST_F(SetupTest, ADirectoryThatCannotTakeTheSettingsEndsBeforeTheFirstQuestion) {
    WriteDriver("NL.KXL", "Nederlands", "N");
    // A folder where the settings file would be: it cannot be created, whoever runs the test.
    std::filesystem::create_directory(dir / "KXCONFIG.DAT");
    EXPECT_EQ(Run(""), "end 1");
    // Both lines name the directory; a line longer than a row is broken at blanks.
    const int english = RowStarting("Cannot write KXCONFIG.DAT in ");
    ASSERT_GT(english, 2);
    EXPECT_EQ(RowsJoined(1, english - 1),
              "Kan KXCONFIG.DAT niet schrijven in " + dir.string() + "! Kwendrix kan daardoor niet werken.");
    int last = english;
    while (last < 24 && RowTrimmed(last + 1) != "") ++last;
    EXPECT_EQ(RowsJoined(english, last),
              "Cannot write KXCONFIG.DAT in " + dir.string() + "! Kwendrix cannot work without it.");
    EXPECT_EQ(RowStarting("Selecteer"), 0);
}

TEST_F(SetupTest, TheWholeDialogueWritesTheSettingsFile) {
    WriteDriver("NL.KXL", "Nederlands", "N");
    WriteFile("NOPE.KXD", "XK\xA0" "wrong");
    std::vector<std::string> sequences(46, "");
    sequences[0] = "[a~]";
    WriteFile("PLAIN.KXD", PrinterDriverBytes("Plain text", sequences));

    // Driver 1; colour yes, help no, browse yes (upper case), dead keys no; VGA; COM2; driver 1.
    auto N = [](int n) { return NumberedMessage("N", n); };
    struct Step {
        std::string keys;            // all keys so far
        std::vector<std::pair<int, std::string>> rows;   // rows shown while the next key is awaited
    };
    const Step steps[] = {
        {"1", {{8, "N colour?"}}},
        {"1j", {{8, "N colour? J"}, {9, "N help?"}}},
        {"1jnJn", {{1, N(msgAdapterTitle)}, {2, ""}, {3, OfferLine("EGA", '1')}, {4, OfferLine("VGA", '2')},
                   {5, OfferLine(N(msgAdapterNeither), '3')}, {6, ""}, {7, N(msgChoicePrompt)}}},
        {"1jnJn2", {{1, std::string(38, ' ') + N(msgPrinterDeviceTitle)}, {3, N(msgPrinterDeviceLine1)},
                    {4, N(msgPrinterDeviceLine2)}, {6, OfferLine("LPT1", '1')}, {13, OfferLine("COM4", '8')},
                    {15, N(msgChoicePrompt)}}},
        {"1jnJn26", {{1, N(msgPrinterDriverTitle)}, {3, OfferLine("Plain text", '1')}, {4, ""},
                     {5, N(msgChoicePrompt)}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        StartScriptedScreen();
        EXPECT_EQ(Run(step.keys), "keys");
        for (const auto& [y, text] : step.rows) EXPECT_EQ(Inner(y), text.substr(std::min<std::size_t>(1, text.size()))) << "row " << y;
    }
    // While the dialogue is cut short, the old file (none here) stays.
    EXPECT_FALSE(FileThere("kxconfig.dat"));

    StartScriptedScreen();
    ResetSettings();
    EXPECT_EQ(Run("1jnJn261"), "done");
    EXPECT_EQ(ReadFile("kxconfig.dat"),
              Counted("NL.KXL") + std::string("\x01\x00\x04" "COM2\x01\x01\x00\x01", 11) + Counted("PLAIN.KXD"));
    EXPECT_EQ(languageDriverName, "NL.KXL");
    EXPECT_TRUE(colourMode);
    EXPECT_FALSE(keyboardHelp);
    EXPECT_TRUE(browseByDescription);
    EXPECT_FALSE(deadKeys);
    EXPECT_EQ(displayType, 1);
    EXPECT_EQ(printerPort, "COM2");
    EXPECT_TRUE(printerDriverPresent);
    EXPECT_EQ(PrinterSequenceOf(209), "[a~]");
    EXPECT_EQ(Message(msgMenuTitle), N(msgMenuTitle));
}

TEST_F(SetupTest, PrinterDriversAbsentOrInvalidLeaveNoneChosen) {
    WriteDriver("EN.KXL", "English", "E", "YN");
    struct Case {
        const char* what;
        bool invalidDriver;
    };
    for (const Case c : {Case{"no .KXD file", false}, Case{"only an invalid one", true}}) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        if (c.invalidDriver) WriteFile("BAD.KXD", "KXL\n");
        printerDriverPresent = true;
        // No choice is asked for the printer driver: the run ends after the port.
        EXPECT_EQ(Run("1nnnn31"), "done");
        EXPECT_FALSE(printerDriverPresent);
        EXPECT_EQ(ReadFile("kxconfig.dat"), Counted("EN.KXL") + std::string("\x00\x00\x04LPT1\x02\x00\x00\x00", 11));
        if (c.invalidDriver) {
            EXPECT_EQ(RowTrimmed(1), NumberedMessage("E", msgPrinterDriverTitle));
            EXPECT_EQ(RowTrimmed(3), "");
        } else {
            EXPECT_EQ(Inner(6), OfferLine("LPT1", '1').substr(1));   // still the port screen
        }
    }
}

TEST_F(SetupTest, TheColourAnswerDecidesTheColoursOfTheRest) {
    WriteDriver("EN.KXL", "English", "E", "YN");
    struct Case {
        std::string answer;
        std::uint8_t questionAttr;   // of the next question, coloured cyan only in colour mode
    };
    for (const Case& c : {Case{"y", 0x03}, Case{"n", 0x07}}) {
        SCOPED_TRACE(c.answer);
        StartScriptedScreen();
        EXPECT_EQ(Run("1" + c.answer), "keys");
        EXPECT_EQ(RowTrimmed(8), "E colour? " + std::string(1, static_cast<char>(std::toupper(c.answer[0]))));
        EXPECT_EQ(RowTrimmed(9), "E help?");
        EXPECT_EQ(CellAttr(1, 9), c.questionAttr);
        EXPECT_EQ(CellAttr(1, 8), 0x07);   // the first question comes before colour is known
    }
}

TEST_F(SetupTest, AnOldFileStaysUntilTheNewOneIsComplete) {
    WriteDriver("EN.KXL", "English", "E", "YN");
    WriteFile("KXCONFIG.DAT", "old settings");
    EXPECT_EQ(Run("1yyyy1"), "keys");
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
    StartScriptedScreen();
    EXPECT_EQ(Run("1yyyy18"), "done");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);   // one settings file, no hidden copy
    EXPECT_EQ(names[0], "EN.KXL");
    EXPECT_EQ(ReadFile(names[1]), Counted("EN.KXL") + std::string("\x01\x01\x04" "COM4\x00\x01\x01\x00", 11));
}

}  // namespace
