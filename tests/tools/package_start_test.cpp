// A program directory made by copying the package starts into the setup, and its sample lists
// work in the trainer: looked-up words typed with each language's keys are found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/printerdriver.h"
#include "platform/runerror.h"
#include "platform/scripted.h"
#include "shell/trainer.h"
#include "support/fixture.h"

namespace {

class PackageStartTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(KW_PACKAGE_DIR))
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
    // Runs the trainer until it waits for a key that was not queued.
    void RunUntilKeysRunOut(const std::string& keys) {
        QueueKeys(keys);
        try {
            RunTrainer();
            ADD_FAILURE() << "the trainer returned";
        } catch (const KeysExhausted&) {
        } catch (const ProgramEnd& end) {
            ADD_FAILURE() << "the trainer ended: " << end.exitCode << " " << end.line;
        }
    }
    // The row of the window whose text, without trailing blanks, is `text`; 0 when none is.
    int RowShowing(const std::string& text) {
        for (int y = 1; y <= 24; ++y)
            if (RowTrimmed(y) == text) return y;
        return 0;
    }
};

TEST_F(PackageStartTest, FirstStartOffersTheDriversAndEndsInTheEnglishMenu) {
    RunUntilKeysRunOut("");
    EXPECT_EQ(RowTrimmed(1), "Selecteer taaldriver");
    // The directory search decides the order of the two drivers.
    int english = 0;
    for (int y = 4; y <= 5; ++y) {
        std::string row = Row(y).substr(1, 77);   // without the bar's arrows in columns 1 and 80
        EXPECT_TRUE(row == " English" + std::string(68, '.') + std::to_string(y - 3) ||
                    row == " Nederlands" + std::string(65, '.') + std::to_string(y - 3))
            << row;
        if (row.rfind(" English", 0) == 0) english = y - 3;
    }
    ASSERT_NE(english, 0);

    // Colour, no key help, browse by description, no dead keys, VGA, LPT1, the text printer.
    RunUntilKeysRunOut(std::to_string(english) + "YNYN" + "2" + "1" + "1");
    EXPECT_EQ(RowTrimmed(1), std::string(26, ' ') + "KWENDRIX VOCABULARY TRAINER");
    EXPECT_EQ(Row(3).substr(1, 77), " Type a new word list" + std::string(55, '.') + "1");
    EXPECT_EQ(Row(17).substr(1, 77), " Leave the program" + std::string(58, '.') + "F");
    // The shipped driver carries the review's text, so its line follows.
    EXPECT_EQ(Row(18).substr(1, 77), " Review the pairs that are due" + std::string(46, '.') + "G");
    EXPECT_EQ(RowTrimmed(20), "Your choice:");
    std::string config = ReadFile("kxconfig.dat");
    EXPECT_EQ(config.substr(0, 12), "\x0B" "ENGLISH.KXL");
    EXPECT_EQ(config.substr(config.size() - 13), std::string("\x01\x0B") + "TEXTPRN.KXD");
}

TEST_F(PackageStartTest, WordsOfEverySampleListAreFoundWithTheirLanguagesKeys) {
    // English driver, monochrome, no key help, lists chosen by description, no dead keys.
    WriteFile("KXCONFIG.DAT", std::string("\x0B" "ENGLISH.KXL") + std::string("\x00\x00\x04LPT1\x02\x01\x00\x00", 11));
    struct LookUp {
        const char* language;   // item of the list-language menu
        std::string typed;      // the foreign word as typed
        std::string shown;      // the pair the look-up writes
    };
    const LookUp lookUps[] = {
        {"1", "el gato", "el gato, the cat"},
        {"2", "das Haus", "das Haus, the house"},
        {"3", "the dog", "the dog, de hond"},
        {"4", "le chat", "le chat, the cat"},
        {"5", "dom", "\xE8o\xEF, house"},                    // typed Latin, transliterated
        {"6", "o c" + Scan(0x1E) + "o", "o c\xD1o, the dog"},   // Alt+A gives a with tilde
    };
    for (const LookUp& l : lookUps) {
        SCOPED_TRACE(l.language);
        // Look up (E), the language, the only list of that language, the foreign side and the
        // word; the trainer then asks whether to look up another one.
        RunUntilKeysRunOut(std::string("E") + l.language + "\r" + "F" + l.typed + "\r");
        int y = RowShowing(l.shown);
        EXPECT_NE(y, 0) << "not found: " << l.shown;
        EXPECT_EQ(RowTrimmed(y + 1), "Look up another word?");
    }
}

}  // namespace
