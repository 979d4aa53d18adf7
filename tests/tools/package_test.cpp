// The built package: drivers worded to fit their places on the screen, font and printer
// driver in their formats, sample lists the trainer can load, and a complete INSTFI.DAT.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/messages.h"

namespace {

// Reads the files of the built package as raw bytes and checks them against the formats and screen
// widths the trainer works with. ReadCounted steps through length-prefixed texts, and ReadDriver
// uses it to split a language driver into fields. DriverTest loads the driver afresh for each
// test, once per language, and reaches its fixed and extension texts through one numbering. Expand
// fills in placeholders so that widths are measured on the text as shown. The plain package tests
// share only the folder and the reading helpers.
const std::filesystem::path packageDir = KW_PACKAGE_DIR;

// A missing file records a failure but does not stop the test: the caller goes on with an empty
// string, so it has to check sizes before indexing.
std::string PackageFile(const std::string& name) {
    std::ifstream in(packageDir / name, std::ios::binary);
    EXPECT_TRUE(in) << name << " is missing from the package";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads a counted text at pos; false when the bytes end inside it.
bool ReadCounted(const std::string& bytes, std::size_t& pos, std::string& text) {
    if (pos >= bytes.size()) return false;
    std::size_t length = static_cast<unsigned char>(bytes[pos]);
    // With pos at 10 and a length of 5 the text fills bytes 11 to 15, so at least 16 bytes are
    // needed. On failure neither pos nor text has changed.
    if (pos + 1 + length > bytes.size()) return false;
    text = bytes.substr(pos + 1, length);
    pos += 1 + length;
    return true;
}

// The name, 121 messages and 4 key sets are the 126 fixed fields in file order; extension text n
// is held at index n - 121.
struct LanguageDriver {
    std::string name;
    std::array<std::string, 121> messages;
    std::array<std::string, 4> keySets;
    std::vector<std::string> extensions;   // the extension block's texts, 121 first
};

// The driver in the trainer's layout; every field must be there, then the extension block
// with every extension text, and nothing after it.
LanguageDriver ReadDriver(const std::string& fileName) {
    std::string bytes = PackageFile(fileName);
    LanguageDriver driver;
    EXPECT_EQ(bytes.substr(0, 4), "KXL\x0A");
    std::size_t pos = 4;
    bool complete = ReadCounted(bytes, pos, driver.name);
    // Once a read fails, the && keeps later fields from being read, so pos stays at the break and
    // the remaining fields stay empty.
    for (std::string& message : driver.messages) complete = complete && ReadCounted(bytes, pos, message);
    for (std::string& keys : driver.keySets) complete = complete && ReadCounted(bytes, pos, keys);
    EXPECT_TRUE(complete) << fileName << " ends before its last key set";
    EXPECT_EQ(bytes.substr(pos, 4), "KXE\x0A") << fileName << " has no extension block";
    pos += 4;
    EXPECT_LE(pos + 2, bytes.size());
    // The count is two bytes, low byte first: 2C 01 would give 300. When they are cut off the
    // count is 0, so nothing is read beyond the end.
    const std::size_t count = pos + 2 <= bytes.size()
        ? static_cast<unsigned char>(bytes[pos]) | static_cast<unsigned char>(bytes[pos + 1]) << 8 : 0;
    pos += 2;
    driver.extensions.resize(count);
    for (std::string& text : driver.extensions) complete = complete && ReadCounted(bytes, pos, text);
    EXPECT_TRUE(complete) << fileName << " ends inside its extension block";
    EXPECT_EQ(pos, bytes.size()) << fileName << " has bytes after its extension block";
    return driver;
}

// #1, #2, #3 filled in the way the trainer does it.
std::string Expand(std::string text, const std::string& t1, const std::string& t2 = "",
                   const std::string& t3 = "") {
    // A '#' and the character after it are both consumed, whatever that character is: with t1 "5",
    // "a#1b" gives "a5b", while "a#4b" gives "ab". A '#' at the very end is dropped.
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && i + 1 < text.size()) {
            char which = text[++i];
            if (which == '1') result += t1;
            if (which == '2') result += t2;
            if (which == '3') result += t3;
        } else if (text[i] != '#') {
            result += text[i];
        }
    }
    return result;
}

class DriverTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { driver = ReadDriver(GetParam()); }
    // Returns a reference, so a number past the last extension text needs the static empty string
    // to refer to. The test then fails on an empty text instead of reading outside the vector.
    const std::string& M(int n) const {
        static const std::string missing;
        if (n < 121) return driver.messages[n];
        const auto index = static_cast<std::size_t>(n - 121);
        return index < driver.extensions.size() ? driver.extensions[index] : missing;
    }
    LanguageDriver driver;
};

TEST_P(DriverTest, MessagesFitTheirSlots) {
    EXPECT_FALSE(driver.name.empty());
    EXPECT_LE(driver.name.size(), 75u) << "the setup's list gives the name its dots";
    // These numbers may be empty, but the length limit still holds for them.
    const std::set<int> unused = {66, 116, 117, 118, 119, 120};
    for (int n = 0; n < 121; ++n) {
        SCOPED_TRACE("message " + std::to_string(n));
        EXPECT_LE(M(n).size(), 80u);
        if (!unused.count(n)) {
            EXPECT_FALSE(M(n).empty());
        }
    }
}

TEST_P(DriverTest, MenuLinesLeaveRoomForTheirDots) {
    // WriteMenuLine: two blanks, the text, dots, the key in column 78.
    const int menuLines[] = {64, 108, 110, 107, 16, 25, 115, 104, 106, 63, 8, 77, 30, 109, 75,  // main menu
                             10, 24, 26, 29, 72, 71, 76,   // list languages and cancel
                             9};                           // display adapter item 3
    // Two blanks and 74 characters reach column 76, which leaves column 77 for at least one dot
    // before the key in 78.
    for (int n : menuLines) {
        SCOPED_TRACE("message " + std::to_string(n));
        EXPECT_LE(M(n).size(), 74u);
    }
    // The limit applies after filling: "7.x/8.x" puts 7 characters in place of the 2 of "#1", so a
    // template of 70 characters would become 75 and fail.
    for (const char* version : {"4.0", "5.0", "2.x", "3.x/4.x", "5.x/6.x", "7.x/8.x"}) {
        SCOPED_TRACE(version);
        EXPECT_LE(Expand(M(69), version).size(), 74u);
        EXPECT_LE(Expand(M(17), version).size(), 74u);
    }
    // The mixed direction joins the side names with hyphens: translation-foreign-translation.
    EXPECT_LE((M(60) + "-" + M(15) + "-" + M(60)).size(), 74u);
}

// The setup's adapter question, in a terminal: which screen font draws the Russian letters,
// and that the third answer leaves the terminal's own characters.
TEST_P(DriverTest, AdapterQuestionSaysWhatTheChoiceChangesHere) {
    EXPECT_LE(M(93).size(), 79u) << "the title's row would wrap and push the items down";
    EXPECT_NE(M(93).find("EGA (8x14"), std::string::npos) << M(93);
    EXPECT_NE(M(93).find("VGA (8x16"), std::string::npos) << M(93);
    // The stem is cut short so that it matches both the English "Russian" and the Dutch
    // "Russisch".
    EXPECT_NE(M(93).find("Russi"), std::string::npos) << M(93);
    EXPECT_NE(M(9).find("terminal"), std::string::npos) << M(9);
}

TEST_P(DriverTest, TemplatesCarryTheirPlaceholders) {
    struct Template {
        int message;
        const char* placeholders;
    };
    // Each digit stands for one required placeholder: "12" demands both #1 and #2, in either
    // order, since a translation may turn them round.
    const Template templates[] = {
        {0, "1"},   {7, "1"},   {17, "1"},  {18, "1"},  {19, "12"},  {39, "12"}, {46, "12"},
        {49, "12"}, {51, "123"}, {53, "12"}, {69, "1"},  {73, "12"},  {78, "1"},  {103, "1"},
        {105, "1"}, {114, "12"},
    };
    // Collected in the first loop so that the second can demand that the remaining messages hold
    // no '#'. A message that gains a placeholder must be added to the table above.
    std::set<int> withPlaceholders;
    for (const Template& t : templates) {
        SCOPED_TRACE("message " + std::to_string(t.message));
        withPlaceholders.insert(t.message);
        for (const char* p = t.placeholders; *p; ++p)
            EXPECT_NE(M(t.message).find(std::string("#") + *p), std::string::npos) << "#" << *p;
    }
    // Elsewhere a '#' would be dropped by the template filler or shown as it stands.
    for (int n = 0; n < 121; ++n) {
        SCOPED_TRACE("message " + std::to_string(n));
        if (!withPlaceholders.count(n)) {
            EXPECT_EQ(M(n).find('#'), std::string::npos);
        }
    }
}

TEST_P(DriverTest, OnlyMessagesFollowedDirectlyByMoreTextEndInABlank) {
    // 1 is followed by the echoed key, 14 by the question asked again, 79 by the mark;
    // every other message gets its blank from the trainer where one is needed.
    const std::set<int> endInBlank = {1, 14, 79};
    for (int n = 0; n < 121; ++n) {
        SCOPED_TRACE("message " + std::to_string(n));
        // An empty message counts as not ending in a blank, and the test for empty must come first
        // because back() needs a character.
        bool blank = !M(n).empty() && M(n).back() == ' ';
        // Checks both directions: a listed message without its blank fails, and so does another
        // message with one.
        EXPECT_EQ(blank, endInBlank.count(n) == 1);
    }
}

TEST_P(DriverTest, ErrorLinesKeepTheKeyRequestOnTheirRow) {
    // Each of these is shown with message 37 after it, joined by one blank, and the two together
    // must stay within 79 columns.
    for (int n : {12, 20, 50, 61, 62}) {
        SCOPED_TRACE("message " + std::to_string(n));
        EXPECT_LE((M(n) + " " + M(37)).size(), 79u);
    }
}

TEST_P(DriverTest, StatusTextsFitTheirColumns) {
    // The marked test's panel starts in column 50; the other panels put labels in columns
    // 45-74 and the value from column 75; the letter game writes msgTriesLeftLabel in column 20.
    EXPECT_LE(Expand(M(73), "65535", "65535").size(), 31u);
    // Columns 50 to 80 are 31 places, and the value measured with the label is part of them.
    EXPECT_LE((M(79) + "10.0").size(), 31u);
    // Labels start in column 45, so 29 characters end in column 73 and leave a blank before the
    // value in column 75.
    for (int n : {4, 6, 7, 38, 79}) {
        SCOPED_TRACE("message " + std::to_string(n));
        EXPECT_LE(M(n).size(), 29u);
    }
    EXPECT_LE(Expand(M(7), "32766").size(), 36u);
    EXPECT_LE(Expand(M(103), "65535").size(), 18u);
    // From column 20 to column 80 there are 61 places.
    EXPECT_LE((M(5) + " 11 ").size(), 61u);
}

TEST_P(DriverTest, KeySetsAreDistinctCapitalsNamedByTheirQuestions) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("key set " + std::to_string(k));
        const std::string& keys = driver.keySets[k];
        // Stops here on a wrong size, because the next line indexes both letters.
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_NE(keys[0], keys[1]);
        for (char key : keys) EXPECT_TRUE(key >= 'A' && key <= 'Z') << key;
    }
    // The questions answered with key sets 0, 2 and 3 show their two keys.
    const std::pair<int, int> questions[] = {{111, 0}, {1, 2}, {2, 3}};
    // Each pair is a message and its key set. A set "FT" needs both "(F)" and "(T)" in the
    // question, so changing a key means rewording the question too.
    for (auto [message, keySet] : questions) {
        SCOPED_TRACE("message " + std::to_string(message));
        for (char key : driver.keySets[keySet])
            EXPECT_NE(M(message).find(std::string("(") + key + ")"), std::string::npos) << key;
    }
}

TEST_P(DriverTest, EveryExtensionTextIsWordedToFit) {
    // The expected number comes from the trainer's own header, so adding an extension message
    // there requires a new text in both drivers.
    const int extensionTexts = extensionCount;
    ASSERT_EQ(driver.extensions.size(), static_cast<std::size_t>(extensionTexts));
    const std::map<int, std::string> placeholders = {
        {msgPairsRescued, "1"},        {msgReviewRetention, "12"},    {msgReviewLeechCount, "1"},
        {msgReviewRetentionItem, "1"}, {msgReviewNewPerDayItem, "1"}, {msgReviewDone, "123"},
        {msgReviewFileDamaged, "1"}};
    for (int n = 121; n < 121 + extensionTexts; ++n) {
        SCOPED_TRACE("text " + std::to_string(n));
        EXPECT_FALSE(M(n).empty());
        EXPECT_LE(M(n).size(), 80u);
        EXPECT_NE(M(n).back(), ' ');
        const auto it = placeholders.find(n);
        const std::string wanted = it == placeholders.end() ? "" : it->second;
        // For the texts in the map the digits must match in order as well: "#2 of #1" gives "21"
        // and fails against "12". A text outside the map must give an empty string.
        std::string found;   // the digits after each '#', in order
        for (std::size_t at = M(n).find('#'); at != std::string::npos; at = M(n).find('#', at + 1))
            found += M(n).substr(at + 1, 1);
        EXPECT_EQ(found, wanted);
    }
    // Menu lines get their dots; the review menu's lines carry a value of up to 3 digits.
    for (int n : {msgMenuReview, msgReviewStartItem, msgReviewLeechItem}) EXPECT_LE(M(n).size(), 74u) << n;
    // Filled with the widest values, two digits here and three below, since the dots and the key
    // follow the filled text.
    EXPECT_LE(Expand(M(msgReviewRetentionItem), "97").size(), 74u);
    EXPECT_LE(Expand(M(msgReviewNewPerDayItem), "999").size(), 74u);
    EXPECT_LE(Expand(M(msgReviewFileDamaged), "KXREVIEW.BAK").size(), 80u);
}

// Every DriverTest runs once for each name here; a further language driver is checked only after
// it is added to this list.
INSTANTIATE_TEST_SUITE_P(Package, DriverTest, ::testing::Values("ENGLISH.KXL", "NEDERLND.KXL"));

TEST(PackageTest, FileListNamesEveryFileOfThePackage) {
    std::string bytes = PackageFile("INSTFI.DAT");
    ASSERT_FALSE(bytes.empty());
    // A record is 13 bytes: a length byte and 12 bytes for the name, enough for eight characters,
    // a dot and three more.
    ASSERT_EQ(bytes.size() % 13, 0u);
    std::set<std::string> listed;
    for (std::size_t at = 0; at < bytes.size(); at += 13) {
        std::size_t length = static_cast<unsigned char>(bytes[at]);
        ASSERT_GE(length, 1u);
        ASSERT_LE(length, 12u);
        // insert reports false in second when the name was already in the set, which would mean a
        // duplicate record.
        EXPECT_TRUE(listed.insert(bytes.substr(at + 1, length)).second) << "listed twice";
    }
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(packageDir))
        present.insert(entry.path().filename().string());
    // Equality fails both for a listed file that is absent and for a present file that is not
    // listed. INSTFI.DAT is in the folder too, so it must list itself.
    EXPECT_EQ(listed, present);
}

TEST(PackageTest, FontFilesHoldFortySevenDistinctGlyphs) {
    for (const char* name : {"RUSSISCH.VGA", "RUSSISCH.EGA"}) {
        SCOPED_TRACE(name);
        std::string font = PackageFile(name);
        // 47 glyphs of 16 bytes each, for codes 209 to 255.
        ASSERT_EQ(font.size(), 752u);
        std::set<std::string> glyphs;
        for (int k = 0; k < 47; ++k) {
            std::string glyph = font.substr(16 * k, 16);
            EXPECT_NE(glyph, std::string(16, '\0')) << "code " << 209 + k << " is blank";
            // An EGA character cell has 14 rows, so the last two of the 16 must be blank in both
            // fonts.
            EXPECT_EQ(glyph.substr(14), std::string(2, '\0')) << "code " << 209 + k << " is cut on an EGA";
            glyphs.insert(glyph);
        }
        EXPECT_EQ(glyphs.size(), 47u) << "two codes share a glyph";
    }
}

TEST(PackageTest, TextPrinterDriverGivesAsciiForEveryCoveredCode) {
    std::string bytes = PackageFile("TEXTPRN.KXD");
    ASSERT_EQ(bytes.substr(0, 3), "KX\xA0");
    std::size_t pos = 3;
    std::string name;
    ASSERT_TRUE(ReadCounted(bytes, pos, name));
    EXPECT_FALSE(name.empty());
    for (int code = 209; code <= 255; ++code) {
        // The file has no entry for this code, so pos must not move here; reading one would shift
        // every later sequence by one code.
        if (code == 225) continue;   // always printed as itself
        SCOPED_TRACE("code " + std::to_string(code));
        ASSERT_LE(pos + 2, bytes.size());
        // Unlike the counted name, a sequence has a two-byte length, low byte first: 03 00 means
        // three bytes follow.
        std::size_t length = static_cast<unsigned char>(bytes[pos]) + 256 * static_cast<unsigned char>(bytes[pos + 1]);
        pos += 2;
        ASSERT_LE(pos + length, bytes.size());
        std::string sequence = bytes.substr(pos, length);
        pos += length;
        EXPECT_FALSE(sequence.empty());
        // Where char is signed, bytes above 127 are negative and fail the lower bound; where it is
        // unsigned they fail the upper one.
        for (char c : sequence) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
    }
    EXPECT_EQ(pos, bytes.size());
}

TEST(PackageTest, Utf8PrinterDriverGivesTheFontsLettersAsUtf8) {
    // The screen font's letters of 209-224 and 226-255, in that order.
    const std::string letters[] = {
        "ã", "Г", "Б", "Д", "Ж", "И", "Л", "П", "Ф", "Ч", "Ц", "Ш", "Щ", "Ъ", "Ь", "Э", "Ю", "Ы", "Я",
        "б", "в", "г", "д", "ж", "з", "и", "й", "к", "л", "м", "н", "п", "т", "ч", "ц", "ш", "щ", "ъ",
        "ю", "ь", "э", "ы", "я", "Й", "Ё", "ф",
    };
    std::string expected = "KX\xA0";
    const std::string name = "UTF-8 text (files and the print spooler)";
    expected += static_cast<char>(name.size()) + name;
    // size() counts bytes, not letters: "Б" is written as 02 00 D0 91. The braces build a two-byte
    // string, so the zero high byte is kept.
    for (const std::string& letter : letters) expected += std::string{static_cast<char>(letter.size()), '\0'} + letter;
    EXPECT_EQ(PackageFile("UTF8TEXT.KXD"), expected);
}

TEST(PackageTest, SampleListsLoadAndFollowTheNameScheme) {
    // Indexed by the list's language byte; language 0 has no prefix letter.
    const std::string prefixes[] = {"", "D", "E", "F", "R", "P"};
    std::set<int> languages;
    for (const auto& entry : std::filesystem::directory_iterator(packageDir)) {
        std::string name = entry.path().filename().string();
        std::string bytes = PackageFile(name);
        // Lists are recognised by their signature and not by name, so a misnamed list is still
        // checked below.
        if (bytes.substr(0, 4) != "KX09") continue;
        SCOPED_TRACE(name);
        ASSERT_GE(bytes.size(), 6u);
        int language = bytes[4];
        // Must stop the test on a bad value, because the byte is the index into prefixes.
        ASSERT_TRUE(language >= 0 && language <= 5);
        languages.insert(language);
        // prefix, first part, "!", second part, ".B", extension part
        std::size_t bang = name.find('!');
        std::size_t dot = name.find(".B");
        ASSERT_NE(bang, std::string::npos);
        ASSERT_NE(dot, std::string::npos);
        EXPECT_EQ(name.substr(0, prefixes[language].size()), prefixes[language]);
        // A prefix letter, six characters and the "!" make the eight of a DOS name. "DTEST!1.B1"
        // counts 4 + 1 = 5.
        EXPECT_LE(bang - prefixes[language].size() + (dot - bang - 1), 6u);
        EXPECT_LE(name.size() - dot - 2, 2u);
        // The description follows the four signature bytes and the language byte.
        std::size_t pos = 5;
        std::string description;
        ASSERT_TRUE(ReadCounted(bytes, pos, description));
        EXPECT_FALSE(description.empty());
        EXPECT_LE(description.size(), 62u) << "the browser shows 62 characters of it";
        int pairs = 0;
        while (pos < bytes.size()) {
            std::string foreign;
            std::string translation;
            ASSERT_TRUE(ReadCounted(bytes, pos, foreign));
            // A foreign text at the end of the file without its translation fails here.
            ASSERT_TRUE(ReadCounted(bytes, pos, translation)) << "a pair cut short";
            EXPECT_TRUE(!foreign.empty() && foreign.size() <= 80) << foreign;
            EXPECT_TRUE(!translation.empty() && translation.size() <= 80) << translation;
            ++pairs;
        }
        EXPECT_GE(pairs, 30);
    }
    EXPECT_EQ(languages, (std::set<int>{0, 1, 2, 3, 4, 5})) << "a sample list for every list language";
}

TEST(PackageTest, RussianListUsesTheFontLettersAndTheirLatinLookAlikes) {
    // "дом" is d (font), o (Latin look-alike), m (font); "Москва" starts with a Latin M.
    std::string bytes = PackageFile("RBASIS!1.B1");
    // The length bytes are part of the search, so the whole pair must match: 3 letters, then the 5
    // of "house".
    EXPECT_NE(bytes.find("\x03\xE8o\xEF\x05house"), std::string::npos);
    EXPECT_NE(bytes.find("\x06Moc\xED\xE6" "a"), std::string::npos);
}

TEST(PackageTest, ReadMeFitsTheScreenInCp437WithCrLf) {
    std::string text = PackageFile("READ.ME");
    ASSERT_GE(text.size(), 2u);
    // This ending also guarantees that the loop finds a line end for the last line.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 79u) << line;
        // The cast is needed because code page 437 letters above 127 may be negative as char. Tabs
        // and lone CR or LF characters fail the check.
        for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
        ++lines;
        start = end + 2;
    }
    // Shown above an empty line and msgReadMeClosing in the 24 rows of the window.
    EXPECT_LE(lines, 22);
}

}  // namespace
