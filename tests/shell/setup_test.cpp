// The setup dialogue: the driver lists, the questions, the screens and KXCONFIG.DAT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "platform/dosfiles.h"
#include "platform/runerror.h"
#include "shell/setup.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"

namespace {

class SetupTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        ClearPrinterSequences();
    }
    void TearDown() override {
        ClearPrinterSequences();
        ScriptedTest::TearDown();
    }
    void WriteDriver(const std::string& file, const std::string& language, const std::string& prefix,
                     const std::string& yesNo = "JN") {
        std::vector<std::string> messages = NumberedMessages(prefix);
        messages[102] = prefix + " colour?";
        messages[99] = prefix + " help?";
        messages[101] = prefix + " browse?";
        messages[100] = prefix + " dead keys?";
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
    EXPECT_EQ(Run(""), "end 0");
    EXPECT_EQ(RowTrimmed(1), "Kan geen taaldrivers vinden! Kwendrix kan daardoor niet werken.");
    EXPECT_EQ(RowTrimmed(2), "Cannot find languagedrivers! Kwendrix cannot work without them.");
    EXPECT_FALSE(FileThere("kxconfig.dat"));
}

TEST_F(SetupTest, WithoutAValidSignatureTheListIsEmptyAndTheProgramEnds) {
    WriteFile("BAD.KXL", "KXD\nnot a language driver");
    EXPECT_EQ(Run(""), "end 0");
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

TEST_F(SetupTest, AtMostTwentyTwoDriversAreOfferedTheLastWithKeyM) {
    for (int i = 0; i < 23; ++i) WriteDriver("D" + std::to_string(i) + ".KXL", "Language " + std::to_string(i), "L");
    const std::vector<std::string> found = DosFindFiles("*.KXL");
    ASSERT_EQ(found.size(), 23u);
    EXPECT_EQ(Run("NM"), "keys");   // N would be the 23rd: ignored
    EXPECT_EQ(languageDriverName, found[21]);
}

TEST_F(SetupTest, TheWholeDialogueWritesTheSettingsFile) {
    WriteDriver("NL.KXL", "Nederlands", "N");
    WriteFile("NOPE.KXD", "XK\xA0" "wrong");
    std::vector<std::string> sequences(46, "");
    sequences[0] = "[a~]";
    WriteFile("PLAIN.KXD", PrinterDriverBytes("Plain text", sequences));

    // Driver 1; colour yes, help no, browse yes (upper case), dead keys no; VGA; COM2; driver 1.
    struct Step {
        std::string keys;            // all keys so far
        std::vector<std::pair<int, std::string>> rows;   // rows shown while the next key is awaited
    };
    const Step steps[] = {
        {"1", {{8, "N colour?"}}},
        {"1j", {{8, "N colour? J"}, {9, "N help?"}}},
        {"1jnJn", {{1, "N93"}, {2, ""}, {3, OfferLine("EGA", '1')}, {4, OfferLine("VGA", '2')},
                   {5, OfferLine("N9", '3')}, {6, ""}, {7, "N21"}}},
        {"1jnJn2", {{1, std::string(38, ' ') + "N96"}, {3, "N84"}, {4, "N31"}, {6, OfferLine("LPT1", '1')},
                    {13, OfferLine("COM4", '8')}, {15, "N21"}}},
        {"1jnJn26", {{1, "N95"}, {3, OfferLine("Plain text", '1')}, {4, ""}, {5, "N21"}}},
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
    EXPECT_EQ(Message(58), "N58");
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
            EXPECT_EQ(RowTrimmed(1), "E95");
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
