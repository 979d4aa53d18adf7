// kxlist: list files shown, exported and imported, and the round trip through text.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/faults.h"
#include "platform/heap.h"
#include "support/fixture.h"
#include "tools/kxlist/kxlist.h"
#include "tools/kxlist/textlist.h"

namespace {

std::string Counted(std::string_view text) {
    return std::string(1, static_cast<char>(text.size())) + std::string(text);
}

// A list file's bytes.
std::string ListBytes(std::uint8_t language, std::string_view description,
                      const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string bytes = "KX09" + std::string(1, static_cast<char>(language)) + Counted(description);
    for (const auto& [foreign, translation] : pairs) bytes += Counted(foreign) + Counted(translation);
    return bytes;
}

class KxlistTest : public ScriptedTest {
protected:
    int Run(std::vector<std::string> arguments) {
        out.str("");
        err.str("");
        return RunKxlist(arguments, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(KxlistTest, ShowsLanguageDescriptionAndPairsInUtf8) {
    WriteFile("R1.B1", ListBytes(4, "Russian \xE1", {{"\xE8o\xEF", "house"}, {"\xEA\x89\xEE", "x"}}));
    ASSERT_EQ(Run({"show", "R1.B1"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "File:        R1.B1\n"
              "Language:    ru (Russian)\n"
              "Description: Russian ß\n"
              "Pairs:       2\n"
              "    1  дом = house\n"
              "    2  зёл = x\n");
}

TEST_F(KxlistTest, ExportWritesHeaderLinesAndOnePairALine) {
    WriteFile("D.B1", ListBytes(1, "Haus", {{"Haus", "house"}, {"M\x84""dchen, \"klein\"", "girl\tsmall"}}));
    ASSERT_EQ(Run({"export", "D.B1"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "# language: de (German)\n"
              "# description: Haus\n"
              "Haus\thouse\n"
              "Mädchen, \"klein\"\tgirl○small\n");
    ASSERT_EQ(Run({"export", "D.B1", "--csv"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "# language: de (German)\n"
              "# description: Haus\n"
              "\"Haus\",\"house\"\n"
              "\"Mädchen, \"\"klein\"\"\",\"girl○small\"\n");
}

TEST_F(KxlistTest, RoundTripKeepsEveryByteInBothFormats) {
    // Every byte but 0, spread over pairs of at most 80 characters.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    for (std::size_t start = 0; start < all.size(); start += 60)
        pairs.push_back({all.substr(start, 60), "t " + all.substr(start, 10)});
    pairs.push_back({"", ""});
    pairs.push_back({" spaced ", "\"quoted\", comma"});
    const std::string original = ListBytes(5, "every byte \xD1", pairs);
    for (const char* format : {"--tsv", "--csv"}) {
        SCOPED_TRACE(format);
        WriteFile("IN.B1", original);
        std::vector<std::string> exportArgs = {"export", "IN.B1"};
        if (std::string(format) == "--csv") exportArgs.push_back("--csv");
        ASSERT_EQ(Run(exportArgs), 0) << err.str();
        WriteFile("list.txt", out.str());
        std::filesystem::remove(dir / "OUT.B1");
        ASSERT_EQ(Run({"import", "list.txt", "OUT.B1"}), 0) << err.str();
        EXPECT_EQ(ReadFile("OUT.B1"), original);
    }
}

TEST_F(KxlistTest, RussianTypedInCyrillicBecomesTheTrainersLetters) {
    WriteFile("ru.tsv", "\xEF\xBB\xBF# a comment\r\nдом\thouse\r\nЗима\twinter\r\nёж\thedgehog\r\n");
    ASSERT_EQ(Run({"import", "--language", "ru", "--description", "Русский", "ru.tsv", "R.B1"}), 0) << err.str();
    EXPECT_EQ(ReadFile("R.B1"), ListBytes(4, "Pycc\xED\xEB\xEC", {{"\xE8o\xEF", "house"},
                                                                   {"3\xEB\xEF""a", "winter"},
                                                                   {"\x89\xE9", "hedgehog"}}));
    ASSERT_EQ(Run({"show", "R.B1"}), 0);
    EXPECT_NE(out.str().find("    1  дом = house\n"), std::string::npos) << out.str();
}

TEST_F(KxlistTest, CsvFieldsWithCommasQuotesAndTabs) {
    WriteFile("in.csv", "\"a, b\",\"say \"\"hi\"\"\"\nplain,\"tab\there\"\n\"two\nlines\",x\n,\n");
    ASSERT_EQ(Run({"import", "--language", "en", "in.csv", "E.B1"}), 0) << err.str();
    EXPECT_EQ(ReadFile("E.B1"), ListBytes(2, "", {{"a, b", "say \"hi\""}, {"plain", "tab\there"},
                                                   {"two\nlines", "x"}, {"", ""}}));
}

struct BadInput {
    const char* what;
    const char* text;
    const char* message;   // what stderr says
};

TEST_F(KxlistTest, BadLinesNameLineAndColumnAndWriteNothing) {
    const std::string tooLong = "w\t" + std::string(81, 'x') + "\n";
    const BadInput cases[] = {
        {"no byte", "ok\tfine\nbad\tzwölf€\n", "in.txt:2: column 2, character 6: \"€\" has no letter"},
        {"one field", "ok\tfine\nlonely\n", "in.txt:2: expected two columns (foreign word and translation), found 1"},
        {"three fields", "a\tb\tc\n", "in.txt:1: expected two columns (foreign word and translation), found 3"},
        {"too long", tooLong.c_str(), "in.txt:1: column 2: the text has 81 characters, at most 80 fit"},
        {"not utf-8", "a\t\xFF\n", "in.txt:1: column 2, character 1: the text is not UTF-8"},
        {"overlong", "a\tb\xC0\xAF\n", "in.txt:1: column 2, character 2: the text is not UTF-8"},
        {"surrogate", "\xED\xA0\x80\tb\n", "in.txt:1: column 1, character 1: the text is not UTF-8"},
        {"above 10FFFF", "a\t\xF4\x90\x80\x80\n", "in.txt:1: column 2, character 1: the text is not UTF-8"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("in.txt", c.text);
        EXPECT_EQ(Run({"import", "--language", "de", "in.txt", "OUT.B1"}), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("nothing written"), std::string::npos);
        EXPECT_FALSE(FileThere("OUT.B1"));
    }
}

TEST_F(KxlistTest, SkipBadLeavesTheLinesOutAndReportsThem) {
    WriteFile("in.txt", "eins\tone\nlonely\nzwei\ttwo\n");
    ASSERT_EQ(Run({"import", "--language", "de", "--skip-bad", "in.txt", "OUT.B1"}), 0);
    EXPECT_NE(err.str().find("in.txt:2: expected two columns"), std::string::npos);
    EXPECT_NE(err.str().find("(line left out)"), std::string::npos);
    EXPECT_EQ(ReadFile("OUT.B1"), ListBytes(1, "", {{"eins", "one"}, {"zwei", "two"}}));
}

TEST_F(KxlistTest, MoreThanTheLimitOfPairsIsAnError) {
    std::string text;
    for (int i = 0; i <= 16383; ++i) text += "w" + std::to_string(i) + "\tt\n";
    WriteFile("in.txt", text);
    EXPECT_EQ(Run({"import", "--language", "none", "in.txt", "OUT.B1"}), 1);
    EXPECT_NE(err.str().find("in.txt:16384: a list holds at most 16383 pairs"), std::string::npos) << err.str();
    EXPECT_FALSE(FileThere("OUT.B1"));
}

TEST_F(KxlistTest, AListThatDoesNotFitInMemoryIsNotSavedShort) {
    std::string text;
    for (int i = 0; i < 2 * pairsPerBlock; ++i) text += "w" + std::to_string(i) + "\tt\n";
    WriteFile("in.txt", text);
    if (firstBlock == nullptr) AllocateFirstBlock();
    faults.heapLimitBytes = heapUsedBytes;   // the first block and no other
    QueueKeys("  ");                  // whatever a memory report might wait for
    EXPECT_EQ(Run({"import", "--language", "de", "in.txt", "OUT.B1"}), 1);
    EXPECT_NE(err.str().find("OUT.B1: the list does not fit in memory; nothing written"), std::string::npos)
        << err.str();
    EXPECT_FALSE(FileThere("OUT.B1"));
}

TEST_F(KxlistTest, ExistingOutputIsReplacedOnlyWithForce) {
    WriteFile("in.txt", "a\tb\n");
    WriteFile("OUT.B1", "keep me");
    EXPECT_EQ(Run({"import", "--language", "en", "in.txt", "out.b1"}), 1);
    EXPECT_NE(err.str().find("exists; --force replaces it"), std::string::npos);
    EXPECT_EQ(ReadFile("OUT.B1"), "keep me");
    EXPECT_EQ(Run({"import", "--language", "en", "--force", "in.txt", "out.b1"}), 0) << err.str();
    EXPECT_EQ(ReadFile("OUT.B1"), ListBytes(2, "", {{"a", "b"}}));
}

struct UsageCase {
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
};

TEST_F(KxlistTest, ArgumentsAndFileErrors) {
    WriteFile("short.b1", "KX09\x01\x05" "ab");
    WriteFile("in.txt", "a\tb\n");
    const UsageCase cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"show"}, 2, "show takes one list file"},
        {{"import", "--language", "xx", "in.txt", "o"}, 2, "unknown language \"xx\""},
        {{"import", "--language"}, 2, "--language needs a value"},
        {{"import", "in.txt", "O.B1"}, 2, "names no language"},
        {{"export", "--bogus", "x"}, 2, "unknown option \"--bogus\""},
        {{"show", "missing.b1"}, 1, "missing.b1: no such file"},
        {{"show", "short.b1"}, 1, "short.b1: the list file is damaged: it ends inside a record"},
        {{"import", "--language", "en", "nothere.txt", "O.B1"}, 1, "nothere.txt: cannot be read"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.arguments), c.exitCode);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        if (c.exitCode == 2) {
            EXPECT_NE(err.str().find("Usage: kxlist"), std::string::npos);
        }
    }
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("kxlist export FILE [--csv]"), std::string::npos);
    EXPECT_TRUE(err.str().empty());
}

TEST_F(KxlistTest, TsvRefusesAForeignWordThatWouldReadAsAComment) {
    WriteFile("X.B1", ListBytes(0, "", {{"#1", "first"}}));
    EXPECT_EQ(Run({"export", "X.B1"}), 1);
    EXPECT_NE(err.str().find("with --csv"), std::string::npos) << err.str();
    ASSERT_EQ(Run({"export", "X.B1", "--csv"}), 0);
    EXPECT_NE(out.str().find("\"#1\",\"first\""), std::string::npos);
}

}  // namespace
