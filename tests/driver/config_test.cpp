// KXCONFIG.DAT: reading it at start-up and writing it in its layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "platform/runerror.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"

namespace {

// Checks the settings file in both directions: hand-built bytes go through ReadConfigFile and are
// compared with the global settings, and WriteConfigFile's output is compared with expected bytes
// or read back. SetUp first puts a language driver and a printer driver into the test directory,
// because reading the settings also loads the drivers they name. A fault that stops the program
// arrives here as a ProgramEnd exception carrying the exit code.
class ConfigTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        WriteFile("NL.KXL", LanguageDriverBytes("Nederlands", NumberedMessages("N"), {"VW", "JN", "OS", "AT"}));
        // The slots do not follow the codes by plain subtraction: slot 0 is code 209 but slot 16
        // is code 226, so one code in between has no slot.
        std::vector<std::string> sequences(46, "");
        sequences[0] = "\x1bR";     // code 209
        sequences[16] = "c";        // code 226
        WriteFile("PLAIN.KXD", PrinterDriverBytes("Plain", sequences));
    }
    // The settings part of a file: driver name, colour, help, port, display, browse, dead keys.
    static std::string Settings(const std::string& driver, std::string flags4 = std::string("\x01\x00", 2), std::string port = "\x04LPT2",
                                std::string tail = std::string("\x01\x01\x00", 3)) {
        // After the counted driver name come 10 bytes with the defaults: 2 flags, 5 for the
        // counted port and 3 for the tail. The literals holding a zero byte carry an explicit
        // length, since the zero would otherwise end the string.
        return Counted(driver) + flags4 + port + tail;
    }
};

TEST_F(ConfigTest, NoFileMeansAFirstStart) {
    EXPECT_FALSE(ReadConfigFile());
    EXPECT_EQ(Message(msgMenuTitle), TestMessage(msgMenuTitle));   // no driver was loaded
}

// Display type 0, browse 5 and dead keys 0 differ from the defaults of Settings. The count byte of
// COM3 is a literal of its own, because C is a hex digit and would be taken into the \x04 escape.
TEST_F(ConfigTest, ReadsEveryFieldAndLoadsTheDriverAtOnce) {
    // printerDriverPresent 0, then the name of a driver that does not exist: not read.
    WriteFile("KXCONFIG.DAT", Settings("NL.KXL", std::string("\x01\x00", 2), "\x04" "COM3",
                                       std::string("\x00\x05\x00", 3)) +
                                  std::string(1, '\0') + Counted("GONE.KXD"));
    ASSERT_TRUE(ReadConfigFile());
    EXPECT_EQ(languageDriverName, "NL.KXL");
    // The text comes from NL.KXL, so ReadConfigFile has loaded the driver itself and not just
    // stored its name.
    EXPECT_EQ(Message(msgMenuTitle), NumberedMessage("N", msgMenuTitle));
    EXPECT_EQ(keySets[1], "JN");
    EXPECT_TRUE(colourMode);
    EXPECT_FALSE(keyboardHelp);
    EXPECT_EQ(printerPort, "COM3");
    EXPECT_EQ(displayType, 0);
    EXPECT_TRUE(browseByDescription);   // any nonzero byte is true
    EXPECT_FALSE(deadKeys);
    EXPECT_FALSE(printerDriverPresent);
    EXPECT_EQ(PrinterSequenceOf(209), "");
}

// Both the settings file and the language driver are named in lower case here, while SetUp wrote
// NL.KXL in capitals; the lookup has to ignore case.
TEST_F(ConfigTest, APresentPrinterDriverIsLoaded) {
    WriteFile("kxconfig.dat", Settings("nl.kxl") + std::string(1, '\x01') + Counted("PLAIN.KXD"));
    ASSERT_TRUE(ReadConfigFile());
    EXPECT_TRUE(printerDriverPresent);
    EXPECT_EQ(displayType, 1);
    EXPECT_EQ(printerPort, "LPT2");
    EXPECT_EQ(PrinterSequenceOf(209), "\x1bR");
    EXPECT_EQ(PrinterSequenceOf(226), "c");
}

TEST_F(ConfigTest, AShortFileOrAMissingDriverStops) {
    const std::string whole = Settings("NL.KXL") + std::string(1, '\x01') + Counted("PLAIN.KXD");
    struct Case {
        const char* what;
        std::string bytes;
        int exitCode;
    };
    // Code 100 stands for a file that ends too soon, 2 for a driver file that does not exist. The
    // name NL.KXL takes 7 bytes with its count, so 10 bytes end right after the port's count byte,
    // and 7 + 10 end just before the printer flag. The last cut leaves 7 characters of a name
    // whose count promises 9.
    const Case cases[] = {
        {"empty file", "", 100},
        {"cut in the port", whole.substr(0, 10), 100},
        {"no printerDriverPresent", whole.substr(0, 7 + 10), 100},
        {"printer driver name cut", whole.substr(0, whole.size() - 2), 100},
        {"language driver missing", Settings("XX.KXL") + std::string(1, '\0'), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("KXCONFIG.DAT", c.bytes);
        try {
            ReadConfigFile();
            // Reached only when ReadConfigFile returns normally; without it a case that does not
            // stop would pass unnoticed.
            ADD_FAILURE() << "no stop";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exitCode, c.exitCode);
        }
    }
}

TEST_F(ConfigTest, AReadOnlyFileIsRead) {
    WriteFile("KXCONFIG.DAT", Settings("NL.KXL") + std::string(1, '\x01') + Counted("PLAIN.KXD"));
    // With the write permission gone, an open that asks for more than reading is refused to an
    // ordinary user.
    chmod((dir / "KXCONFIG.DAT").c_str(), 0444);
    ASSERT_TRUE(ReadConfigFile());
    EXPECT_EQ(languageDriverName, "NL.KXL");
    EXPECT_TRUE(printerDriverPresent);
    EXPECT_EQ(PrinterSequenceOf(209), "\x1bR");
}

TEST_F(ConfigTest, APrinterDriverThatCannotBeLoadedLeavesTheTrainerWithoutOne) {
    struct Case {
        const char* what;
        std::string bytes;   // of NAMED.KXD; empty: no file
    };
    // Unlike a missing language driver, none of these may stop the program: the read still
    // succeeds, the present flag turns false although the file says 1, and the name is kept in
    // unloadedPrinterDriver.
    const Case cases[] = {
        {"missing", ""},
        {"cut", PrinterDriverBytes("Cut", std::vector<std::string>(46, "x")).substr(0, 40)},
        {"not a printer driver", "KXL\rsomething else"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the previous pass; removing a file that is not there is no error.
        std::filesystem::remove(dir / "NAMED.KXD");
        if (!c.bytes.empty()) WriteFile("NAMED.KXD", c.bytes);
        WriteFile("KXCONFIG.DAT", Settings("NL.KXL") + std::string(1, '\x01') + Counted("NAMED.KXD"));
        ASSERT_TRUE(ReadConfigFile());
        EXPECT_FALSE(printerDriverPresent);
        EXPECT_EQ(unloadedPrinterDriver, "NAMED.KXD");
        EXPECT_EQ(PrinterSequenceOf(209), "");
        EXPECT_EQ(Message(msgMenuTitle), NumberedMessage("N", msgMenuTitle));   // the rest of the settings stand
    }
    // A loadable driver clears the name of the one that was not.
    WriteFile("KXCONFIG.DAT", Settings("NL.KXL") + std::string(1, '\x01') + Counted("PLAIN.KXD"));
    // The loop has left NAMED.KXD in unloadedPrinterDriver, so the empty name expected below shows
    // that a successful load resets it.
    ASSERT_TRUE(ReadConfigFile());
    EXPECT_TRUE(printerDriverPresent);
    EXPECT_EQ(unloadedPrinterDriver, "");
}

TEST_F(ConfigTest, WritesTheLayoutByteForByte) {
    languageDriverName = "ENGLISH.KXL";
    colourMode = true;
    keyboardHelp = false;
    printerPort = "COM2";
    displayType = 2;
    browseByDescription = true;
    deadKeys = true;

    printerDriverPresent = false;
    // With no printer driver present the name passed in must not reach the file, which ends with
    // the zero flag.
    WriteConfigFile("IGNORED.KXD");
    const std::string without = ReadFile("kxconfig.dat");
    // The 11 bytes after the name: colour 1, help 0, the counted port in 5, display 2, browse 1,
    // dead keys 1, printer flag 0.
    EXPECT_EQ(without, Counted("ENGLISH.KXL") + std::string("\x01\x00\x04" "COM2\x02\x01\x01\x00", 11));
    EXPECT_EQ(without.size(), 11u + 12u);

    printerDriverPresent = true;
    WriteConfigFile("PLAIN.KXD");
    const std::string with = ReadFile("kxconfig.dat");
    // Only the end differs: the final 0 becomes 1 and the counted name follows, so 23 bytes become
    // 22 + 1 + 10 = 33.
    EXPECT_EQ(with, without.substr(0, without.size() - 1) + "\x01" + Counted("PLAIN.KXD"));
    EXPECT_EQ(with.size(), 11u + 9u + 13u);
}

TEST_F(ConfigTest, AWrittenFileReadsBackTheSameSettings) {
    // Both names must be drivers that SetUp wrote, because the read below loads them.
    languageDriverName = "NL.KXL";
    colourMode = false;
    keyboardHelp = true;
    printerPort = "LPT4";
    displayType = 0;
    browseByDescription = false;
    deadKeys = true;
    printerDriverPresent = true;
    WriteConfigFile("PLAIN.KXD");
    // Puts the settings back before reading; otherwise the checks could pass on the values
    // assigned above.
    ResetSettings();
    ASSERT_TRUE(ReadConfigFile());
    EXPECT_EQ(languageDriverName, "NL.KXL");
    EXPECT_FALSE(colourMode);
    EXPECT_TRUE(keyboardHelp);
    EXPECT_EQ(printerPort, "LPT4");
    EXPECT_EQ(displayType, 0);
    EXPECT_FALSE(browseByDescription);
    EXPECT_TRUE(deadKeys);
    EXPECT_TRUE(printerDriverPresent);
    EXPECT_EQ(PrinterSequenceOf(209), "\x1bR");
}

}  // namespace
