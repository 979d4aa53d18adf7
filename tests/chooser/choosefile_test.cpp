// Naming a list file: the name scheme and its length checks, the typed name, and the
// automatic or typed description of a new list.
#include <gtest/gtest.h>

#include <string>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "lists/store.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/fixture.h"

namespace {

class NameSchemeTest : public ScriptedTest {
protected:
    // The whole screen as text, to find the messages shown.
    std::string ScreenText() {
        std::string text;
        for (int y = 1; y <= screenHeight; ++y) text += RowTrimmed(y) + "\n";
        return text;
    }
    int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // What the automatic description says after the language name, for the parts 2, KERN, 12.
    std::string PartsDescription() {
        return ", " + Message(msgExtensionLabel) + " 2, " + Message(msgFirstPartLabel) + " KERN, " +
               Message(msgSecondPartLabel) + " 12.";
    }
};

struct NameCase {
    const char* prefix;      // listFileName on entry
    const char* keys;
    const char* name;        // listFileName afterwards
    MessageNumber shown;     // a message that is on the screen shownTimes times
    int shownTimes;
};

const NameCase nameCases[] = {
    // prefix  keys                             name             shown                   times
    {"E",      "Y2\rKERN\r12\r",                "EKERN!12.B2",   msgNameSchemeQuestion,  1},
    {"E",      "y2\rKERN\r12\r",                "EKERN!12.B2",   msgExtensionPrompt,     1},
    {"D",      "Y\r\r\r",                       "D!.B",          msgNamePartsTooLong,    0},   // empty parts
    {"E",      "Y123\r2\rKERN\r12\r",           "EKERN!12.B2",   msgExtensionTooLong,    1},
    {"E",      "Yabc\rabcd\r\rX\rY\r",          "EX!Y.B",        msgExtensionTooLong,    2},
    {"E",      "Y2\rKERNE\r12\rKERN\r12\r",     "EKERN!12.B2",   msgNamePartsTooLong,    1},   // 5 + 2 > 6
    {"F",      "Y\rABC\rDEF\r",                 "FABC!DEF.B",    msgNamePartsTooLong,    0},   // 3 + 3 = 6
    {"E",      "Nmy.lst\r",                     "my.lst",        msgFileNamePrompt,      1},
    {"",       "words.kxl\r",                   "words.kxl",     msgNameSchemeQuestion,  0},   // no prefix: no scheme
    {"",       "\r\rwords.kxl\r",               "words.kxl",     msgNoFileName,          2},
};

TEST_F(NameSchemeTest, NamesAnExistingList) {
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(std::string(c.prefix) + " / " + c.keys);
        ResetScreenState();
        listFileName = c.prefix;
        listDescription = "unchanged";
        QueueKeys(c.keys);
        ChooseListFile(true, false);
        EXPECT_EQ(listFileName, c.name);
        EXPECT_EQ(listDescription, "unchanged");
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(Count(ScreenText(), Message(c.shown)), c.shownTimes);
    }
}

// End, the stop key of the keyboard help above, in every question and line of naming an
// existing list: yes to the stop question leaves without a name, no goes on where it was.
struct StopCase {
    const char* prefix;
    std::string keys;
    bool chosen;          // ChooseListFile's answer
    const char* name;     // listFileName afterwards, when chosen
};

TEST_F(NameSchemeTest, EndAsksTheStopQuestionWhenAnExistingListIsNamed) {
    const std::string end = Scan(scanEnd);
    const StopCase cases[] = {
        // prefix  keys                                         chosen  name
        {"E",      end + "Y",                                  false,  ""},   // the scheme question
        {"E",      "Y" + end + "Y",                            false,  ""},   // the extension part
        {"E",      "Y2\r" + end + "Y",                         false,  ""},   // the first part
        {"E",      "Y2\rKERN\r" + end + "Y",                   false,  ""},   // the second part
        {"E",      "N" + end + "Y",                            false,  ""},   // the typed name
        {"",       "wor" + end + "Y",                          false,  ""},
        {"E",      end + "N" + "Y2\rKERN\r12\r",               true,   "EKERN!12.B2"},
        {"",       "wor" + end + "Nds.kxl\r",                  true,   "words.kxl"},   // the typing goes on
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " / " + c.keys);
        ResetScreenState();
        listFileName = c.prefix;
        QueueKeys(c.keys);
        EXPECT_EQ(ChooseListFile(true, false), c.chosen);
        EXPECT_EQ(KeysLeft(), 0u);
        if (c.chosen) {
            EXPECT_EQ(listFileName, c.name);
        }
    }
    // The name of a list to be written takes no stop: its pairs are typed already.
    ResetScreenState();
    listFileName = "";
    QueueKeys("new" + end + ".kxl\r" "words\r");
    EXPECT_TRUE(ChooseListFile(true, true));
    EXPECT_EQ(listFileName, "new.kxl");
}

TEST_F(NameSchemeTest, TooLongExtensionIsRedAlsoOnAMonochromeScreen) {
    colourMode = false;
    messageTable[msgExtensionTooLong] = "TOO LONG";
    listFileName = "E";
    QueueKeys("Y123\r2\rK\r1\r");
    ChooseListFile(true, false);
    // The scheme question and Y, the extension prompt and 123, then the error without a line end
    // before the prompt again.
    EXPECT_EQ(RowTrimmed(3), "TOO LONG" + Message(msgExtensionPrompt) + " 2");
    EXPECT_EQ(CellAttr(1, 3) & 0x0F, 4);
    EXPECT_EQ(listFileName, "EK!1.B2");
}

TEST_F(NameSchemeTest, AutomaticDescriptionFromTheParts) {
    struct Case { std::uint8_t language; MessageNumber languageName; };
    const Case cases[] = {{0, msgNoLanguageName}, {1, msgGermanName},  {2, msgEnglishName},
                          {3, msgFrenchName},     {4, msgRussianName}, {5, msgPortugueseName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        listLanguage = c.language;
        listFileName = "P";
        QueueKeys("Y2\rKERN\r12\rA");
        ChooseListFile(true, true);
        EXPECT_EQ(listFileName, "PKERN!12.B2");
        EXPECT_EQ(listDescription, Message(c.languageName) + PartsDescription());
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

TEST_F(NameSchemeTest, AutomaticDescriptionIsCutTo65) {
    messageTable[msgPortugueseName] = std::string(50, 'p');
    listLanguage = 5;
    listFileName = "P";
    QueueKeys("Y2\rKERN\r12\ra");
    ChooseListFile(true, true);
    std::string full = std::string(50, 'p') + PartsDescription();
    EXPECT_EQ(listDescription, full.substr(0, 65));
}

TEST_F(NameSchemeTest, TypedDescriptionAfterTheScheme) {
    listLanguage = 2;
    listFileName = "E";
    QueueKeys("Y1\rA\rB\rTmy own words\r");
    ChooseListFile(true, true);
    EXPECT_EQ(listFileName, "EA!B.B1");
    EXPECT_EQ(listDescription, "my own words");
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(NameSchemeTest, TypedNameAsksTheDescriptionWithoutTheQuestion) {
    listLanguage = 0;
    listFileName = "";
    QueueKeys("new.kxl\r" + std::string(70, 'd') + "\r");
    ChooseListFile(true, true);
    EXPECT_EQ(listFileName, "new.kxl");
    EXPECT_EQ(listDescription.substr(0, 10), std::string(10, 'd'));
    EXPECT_LE(listDescription.size(), 65u);
    EXPECT_EQ(Count(ScreenText(), Message(msgAutomaticDescriptionQuestion)), 0);
    EXPECT_EQ(Count(ScreenText(), Message(msgDescriptionPrompt)), 1);
}

}  // namespace
