// Naming a list file: the name scheme and its length checks, the typed name, and the
// automatic or typed description of a new list.
#include <gtest/gtest.h>

#include <string>

#include "chooser/choosefile.h"
#include "lists/store.h"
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
};

struct NameCase {
    const char* prefix;      // listFileName on entry
    const char* keys;
    const char* name;        // listFileName afterwards
    const char* shown;       // a message that must be on the screen, or ""
    int shownTimes;
};

const NameCase nameCases[] = {
    // prefix  keys                                     name             shown   times
    {"E",      "Y2\rKERN\r12\r",                        "EKERN!12.B2",   "M74",  1},
    {"E",      "y2\rKERN\r12\r",                        "EKERN!12.B2",   "M89",  1},
    {"D",      "Y\r\r\r",                               "D!.B",          "",     0},   // empty parts
    {"E",      "Y123\r2\rKERN\r12\r",                   "EKERN!12.B2",   "M14",  1},
    {"E",      "Yabc\rabcd\r\rX\rY\r",                  "EX!Y.B",        "M14",  2},
    {"E",      "Y2\rKERNE\r12\rKERN\r12\r",             "EKERN!12.B2",   "M55",  1},   // 5 + 2 > 6
    {"F",      "Y\rABC\rDEF\r",                         "FABC!DEF.B",    "M55",  0},   // 3 + 3 = 6
    {"E",      "Nmy.lst\r",                             "my.lst",        "M47",  1},
    {"",       "words.kxl\r",                           "words.kxl",     "M74",  0},   // no prefix: no scheme
    {"",       "\r\rwords.kxl\r",                       "words.kxl",     "M59",  2},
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
        if (*c.shown != '\0') {
            EXPECT_EQ(Count(ScreenText(), c.shown), c.shownTimes);
        }
    }
}

TEST_F(NameSchemeTest, TooLongExtensionIsRedAlsoOnAMonochromeScreen) {
    colourMode = false;
    messageTable[14] = "TOO LONG";
    listFileName = "E";
    QueueKeys("Y123\r2\rK\r1\r");
    ChooseListFile(true, false);
    // "M74 Y", then "M89 123", then message 14 without a line end before the next question.
    EXPECT_EQ(RowTrimmed(3), "TOO LONGM89 2");
    EXPECT_EQ(CellAttr(1, 3) & 0x0F, 4);
    EXPECT_EQ(listFileName, "EK!1.B2");
}

TEST_F(NameSchemeTest, AutomaticDescriptionFromTheParts) {
    struct Case { std::uint8_t language; const char* languageName; };
    const Case cases[] = {{0, "M10"}, {1, "M24"}, {2, "M26"}, {3, "M29"}, {4, "M72"}, {5, "M71"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        listLanguage = c.language;
        listFileName = "P";
        QueueKeys("Y2\rKERN\r12\rA");
        ChooseListFile(true, true);
        EXPECT_EQ(listFileName, "PKERN!12.B2");
        EXPECT_EQ(listDescription, std::string(c.languageName) + ", M13 2, M54 KERN, M32 12.");
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

TEST_F(NameSchemeTest, AutomaticDescriptionIsCutTo65) {
    messageTable[71] = std::string(50, 'p');
    listLanguage = 5;
    listFileName = "P";
    QueueKeys("Y2\rKERN\r12\ra");
    ChooseListFile(true, true);
    std::string full = std::string(50, 'p') + ", M13 2, M54 KERN, M32 12.";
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
    EXPECT_EQ(Count(ScreenText(), "M2 "), 0);
    EXPECT_EQ(Count(ScreenText(), "M80"), 1);
}

}  // namespace
