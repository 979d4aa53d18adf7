// kxlist: list files shown, exported and imported, and the round trip through text.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "kxlist/kxlist_fixture.h"
#include "platform/faults.h"
#include "support/list_bytes.h"
#include "tools/kxlist/kxlist.h"

namespace {

// In a Russian list the foreign words are turned into Cyrillic, with bytes E8 and EF read as д and
// м. The description goes through the ordinary character set, where byte E1 is ß.
TEST_F(KxlistTest, ShowsLanguageDescriptionAndPairsInUtf8) {
    WriteFile("R1.B1", ListFileBytes(4, "Russian \xE1", {{"\xE8o\xEF", "house"}, {"\xEA\x89\xEE", "x"}}));
    ASSERT_EQ(Run({"show", "R1.B1"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "File:        R1.B1\n"
              "Language:    ru (Russian)\n"
              "Description: Russian ß\n"
              "Pairs:       2\n"
              "    1  дом = house\n"
              "    2  зёл = x\n");
}

// One list in three forms: tabs without quoting, CSV with commas, and CSV with semicolons written
// to a file.
TEST_F(KxlistTest, ExportWritesHeaderLinesAndOnePairALine) {
    // The tab inside the translation would look like a column border in the text, so the export
    // writes it as ○. The literal is split after \x84 because d and c are hex digits.
    WriteFile("D.B1", ListFileBytes(1, "Haus", {{"Haus", "house"}, {"M\x84""dchen, \"klein\"", "girl\tsmall"}}));
    ASSERT_EQ(Run({"export", "D.B1"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "# language: de (German)\n"
              "# description: Haus\n"
              "Haus\thouse\n"
              "Mädchen, \"klein\"\tgirl○small\n");
    // In the CSV form each field is quoted and a quotation mark inside a field is doubled, so the
    // comma in the word needs no other care.
    ASSERT_EQ(Run({"export", "--csv", "D.B1"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "# language: de (German)\n"
              "# description: Haus\n"
              "\"Haus\",\"house\"\n"
              "\"Mädchen, \"\"klein\"\"\",\"girl○small\"\n");
    // Options may stand between and after the file names. A second file name sends the text there,
    // so standard output has to stay empty.
    ASSERT_EQ(Run({"export", "D.B1", "--delimiter=semicolon", "d.csv"}), 0) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(ReadFile("d.csv"),
              "# language: de (German)\n"
              "# description: Haus\n"
              "\"Haus\";\"house\"\n"
              "\"Mädchen, \"\"klein\"\"\";\"girl○small\"\n");
    // The file written by the call before is still there, and the refusal is exit code 1.
    EXPECT_EQ(Run({"export", "D.B1", "d.csv"}), 1);
    EXPECT_TRUE(ErrHas("d.csv exists; --force replaces it")) << err.str();
}

// Exports a list, imports the text again and compares whole files, so a byte lost in either
// direction fails the test.
TEST_F(KxlistTest, RoundTripKeepsEveryByteInEveryDelimiter) {
    // Every byte but 0, spread over pairs of at most 80 characters.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string all;
    // The counter is an int because an 8-bit one would wrap round to 0 after 255 and the loop
    // would not end.
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    // The 255 bytes give five pairs: four foreign words of 60 bytes and a last one of 15. The
    // translation repeats the first ten behind "t ", which keeps both sides within the 80
    // characters of a list text.
    for (std::size_t start = 0; start < all.size(); start += 60)
        pairs.push_back({all.substr(start, 60), "t " + all.substr(start, 10)});
    // A pair with both sides empty has to survive as a pair and not vanish as a blank line.
    pairs.push_back({"", ""});
    // Outer blanks, quotation marks and separators are the characters that an import might trim or
    // split at.
    pairs.push_back({" spaced ", "\"quoted\", comma; pipe| colon:"});
    // The description has blanks at both ends, which have to come back too.
    const std::string original = ListFileBytes(5, "  every byte \xD1 ", pairs);
    for (const char* delimiter : {"tab", "comma", "semicolon", "pipe", "colon"}) {
        SCOPED_TRACE(delimiter);
        WriteFile("IN.B1", original);
        ASSERT_EQ(Run({"export", "--delimiter", delimiter, "IN.B1"}), 0) << err.str();
        WriteFile("list.txt", out.str());
        // Import refuses to replace a file without --force, and the pass before has left one.
        std::filesystem::remove(dir / "OUT.B1");
        // Neither language nor delimiter is given: the language comes from the header line of the
        // export, and the delimiter is found from the text, as the message checked below shows.
        ASSERT_EQ(Run({"import", "list.txt", "OUT.B1"}), 0) << err.str();
        EXPECT_EQ(ReadFile("OUT.B1"), original);
        EXPECT_TRUE(ErrHas(std::string("read as ") + delimiter + "-separated")) << err.str();
    }
}

TEST_F(KxlistTest, EverySampleListComesBackByteForByte) {
    int lists = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KW_PACKAGE_DIR)) {
        std::string name = entry.path().filename().string();
        // Only names with an exclamation mark are taken for lists; other files in the folder are
        // passed over.
        if (name.find('!') == std::string::npos) continue;
        ++lists;
        // Read in binary mode, so that no line-end conversion changes the bytes to compare with.
        const std::string original = [&] {
            std::ifstream in(entry.path(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        for (const char* format : {"--tsv", "--csv"}) {
            SCOPED_TRACE(name + " " + format);
            ASSERT_EQ(Run({"export", format, entry.path().string(), "text"}), 0) << err.str();
            ASSERT_EQ(Run({"import", "text", "again.b1"}), 0) << err.str();
            EXPECT_EQ(ReadFile("again.b1"), original);
            // Both files have to go before the next format, because neither export nor import
            // replaces an existing file unasked.
            std::filesystem::remove(dir / "text");
            std::filesystem::remove(dir / "again.b1");
        }
    }
    // Without a lower limit the test would pass on a folder in which it found no list at all.
    EXPECT_GE(lists, 6);
}

TEST_F(KxlistTest, RussianTypedInCyrillicBecomesTheTrainersLetters) {
    // The text begins with a byte-order mark, has a comment line and ends its lines with CR LF;
    // none of these may reach the list.
    WriteFile("ru.tsv", "\xEF\xBB\xBF# a comment\r\nдом\thouse\r\nЗима\twinter\r\nёж\thedgehog\r\n");
    ASSERT_EQ(Run({"import", "--language", "ru", "--description", "Русский", "ru.tsv", "R.B1"}), 0) << err.str();
    // Cyrillic letters shaped like Latin ones are stored as the Latin character, so Русский begins
    // with "Pycc" and the З of Зима becomes the digit 3. The others get bytes of their own, such
    // as 89 for ё. The description is converted like the words.
    EXPECT_EQ(ReadFile("R.B1"), ListFileBytes(4, "Pycc\xED\xEB\xEC", {{"\xE8o\xEF", "house"},
                                                                   {"3\xEB\xEF""a", "winter"},
                                                                   {"\x89\xE9", "hedgehog"}}));
    // Showing the list turns the stored bytes back into the Cyrillic word that was typed.
    ASSERT_EQ(Run({"show", "R.B1"}), 0);
    EXPECT_NE(out.str().find("    1  дом = house\n"), std::string::npos) << out.str();
}

TEST_F(KxlistTest, CsvFieldsWithCommasQuotesAndLineEnds) {
    // A tab or a line end inside a field is a blank: the trainer's words are one line.
    WriteFile("in.csv", "\"a, b\",\"say \"\"hi\"\"\"\nplain,\"tab\there\"\n\"two\r\nlines\",x\n,\n");
    // The last line of the text is a lone comma, a pair with two empty sides, and --allow-empty
    // lets it in.
    ASSERT_EQ(Run({"import", "--language", "en", "--csv", "--allow-empty", "in.csv", "E.B1"}), 0) << err.str();
    // Four pairs come from five text lines, because the line end within quotes belongs to its
    // field. CR LF there becomes one blank, not two.
    EXPECT_EQ(ReadFile("E.B1"), ListFileBytes(2, "", {{"a, b", "say \"hi\""}, {"plain", "tab here"},
                                                   {"two lines", "x"}, {"", ""}}));
}

// The shapes other programs write, each with the list it must give.
// `text` n times.
std::string Repeated(const std::string& text, int n) {
    // The text may be a letter of two UTF-8 bytes, which std::string(n, c) could not repeat. For n
    // = 0 the result is empty.
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// One import: options and text go in, the exact bytes of the list and a piece of the messages are
// expected.
struct ExportShape {
    const char* what;
    // Placed between the command and the two file names.
    std::vector<std::string> options;
    std::string text;
    // The complete expected list file, built with ListFileBytes, so language and description are
    // compared along with the pairs.
    std::string list;
    const char* notes;   // what standard error says besides the count ("" for nothing)
};

TEST_F(KxlistTest, FilesAsOtherProgramsWriteThem) {
    // In the notes export the # lines name columns 1, 2 and 5 as note type, deck and tags, which
    // leaves columns 3 and 4 as the pair. With --fields=3,1 the first number names the foreign
    // word: een:x:one gives one and een. The UTF-16 text is built with its length, 46 bytes, since
    // a plain literal would end at its first zero byte; a change to that text needs a new count.
    const ExportShape shapes[] = {
        {"a notes export with note type, deck, tags and HTML",
         {"--language", "de"},
         "#separator:tab\n"
         "#html:true\n"
         "#notetype column:1\n"
         "#deck column:2\n"
         "#tags column:5\n"
         "Basic\tDeutsch\tder <b>Apfel</b>\tthe&nbsp;apple<br>(fruit)\tfood fruit\n"
         "Basic\tDeutsch\t\"die \"\"Birne\"\"\"\tthe pear\xC2\xA0\tfood\n"
         "Basic\tDeutsch\tStra&szlig;e &amp; Weg\t<div>street</div><div>road</div>\t\n",
         ListFileBytes(1, "", {{"der Apfel", "the apple (fruit)"}, {"die \"Birne\"", "the pear"},
                           {"Stra\xE1" "e & Weg", "street road"}}),
         ""},
        {"a spreadsheet's semicolon CSV with a byte-order mark and a header row",
         {"--language", "de", "--header"},
         "\xEF\xBB\xBFWort;Übersetzung\r\nHaus;house\r\n\"Straße; breit\";wide street\r\n",
         ListFileBytes(1, "", {{"Haus", "house"}, {"Stra\xE1" "e; breit", "wide street"}}),
         "read as semicolon-separated CSV"},
        {"a spreadsheet's CSV that names its delimiter on a first line",
         {"--language", "de", "--header"},
         "sep=;\r\nWort;Bedeutung\r\nHaus;house, home\r\n",
         ListFileBytes(1, "", {{"Haus", "house, home"}}),
         ""},
        {"the same header found when asked",
         {"--language", "de", "--detect-header"},
         "Front;Back\r\nHaus;house\r\n",
         ListFileBytes(1, "", {{"Haus", "house"}}),
         "in.txt:1: column headings, left out"},
        {"a header row kept as a pair when asked",
         {"--language", "de", "--no-header"},
         "Front;Back\r\nHaus;house\r\n",
         ListFileBytes(1, "", {{"Front", "Back"}, {"Haus", "house"}}),
         ""},
        {"text in decomposed form",
         {"--language", "fr"},
         "cafe\xCC\x81\tcoffee\nA\xCC\x88rger\tanger\n",
         ListFileBytes(3, "", {{"caf\x82", "coffee"}, {"\x8Erger", "anger"}}),
         ""},
        {"Russian with stress marks",
         {"--language", "ru"},
         "молоко\xCC\x81\tmilk\nвода\xCC\x81\twater\nѐж\tx\n",
         ListFileBytes(4, "", {{"\xEFo\xEEo\xEDo", "milk"}, {"\xE6o\xE8" "a", "water"}, {"e\xE9", "x"}}),
         "kxlist: 3 stress accents on Cyrillic letters left out\n"},
        {"French letters the code page lacks, replaced",
         {"--language", "fr", "--replace"},
         "le cœur\tthe heart\nÊtre\tto be\nŒuvre\twork\n",
         ListFileBytes(3, "", {{"le coeur", "the heart"}, {"Etre", "to be"}, {"OEuvre", "work"}}),
         "kxlist: replaced Ê by E (1), Œ by OE (1), œ by oe (1)\n"},
        {"Portuguese letters the code page lacks, replaced by their decomposition",
         {"--language", "pt", "--replace"},
         "põe\tputs\nÁgua\twater\npão\tbread\n",
         ListFileBytes(5, "", {{"poe", "puts"}, {"Agua", "water"}, {"p\xD1o", "bread"}}),
         "kxlist: replaced Á by A (1), õ by o (1)\n"},
        {"an accent on a letter that has none with it, left out",
         {"--language", "en", "--replace"},
         "q\xCC\x81\tb\nq\xCC\x81\tc\n",
         ListFileBytes(2, "", {{"q", "b"}, {"q", "c"}}),
         "kxlist: left out U+0301 COMBINING ACUTE ACCENT (2)\n"},
        {"a description line longer than a list's",
         {"--language", "en"},
         "# description: " + std::string(70, 'd') + "\na\tb\n",
         ListFileBytes(2, std::string(65, 'd'), {{"a", "b"}}),
         "the description has 70 characters; its first 65 are kept"},
        {"a spreadsheet's Unicode text: UTF-16 with a byte-order mark",
         {"--language", "de"},
         std::string("\xFF\xFEH\0a\0u\0s\0\t\0h\0o\0u\0s\0e\0\r\0\n\0T\0\xFC\0r\0\t\0d\0o\0o\0r\0\r\0\n\0", 46),
         ListFileBytes(1, "", {{"Haus", "house"}, {"T\x81r", "door"}}),
         ""},
        {"pipe-separated",
         {"--language", "en"},
         "one|een\ntwo|twee\n",
         ListFileBytes(2, "", {{"one", "een"}, {"two", "twee"}}),
         "read as pipe-separated CSV"},
        {"colon-separated, the columns chosen",
         {"--language", "en", "--fields=3,1"},
         "een:x:one\ntwee:y:two\n",
         ListFileBytes(2, "", {{"one", "een"}, {"two", "twee"}}),
         "read as colon-separated CSV"},
        {"fields of exactly 80 characters, of one and of two UTF-8 bytes each",
         {"--language", "de"},
         std::string(80, 'w') + "\t" + Repeated("\xC3\xBC", 80) + "\n",
         ListFileBytes(1, "", {{std::string(80, 'w'), std::string(80, '\x81')}}),
         ""},
        {"HTML asked for in a plain file",
         {"--language", "en", "--html", "--tsv"},
         "<i>to be</i>\tzijn &lt;ww&gt;\n",
         ListFileBytes(2, "", {{"to be", "zijn <ww>"}}),
         ""},
    };
    for (const ExportShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        WriteFile("in.txt", shape.text);
        // Import would refuse the file of the previous shape, and a failed import could otherwise
        // be compared with that old list.
        std::filesystem::remove(dir / "OUT.B1");
        std::vector<std::string> arguments = {"import"};
        arguments.insert(arguments.end(), shape.options.begin(), shape.options.end());
        arguments.push_back("in.txt");
        arguments.push_back("OUT.B1");
        EXPECT_EQ(Run(arguments), 0) << err.str();
        EXPECT_EQ(ReadFile("OUT.B1"), shape.list);
        EXPECT_TRUE(ErrHas(shape.notes)) << err.str();
    }
}

// One import that has to fail, with the message that names the place.
struct BadInput {
    const char* what;
    std::vector<std::string> options;
    std::string text;
    const char* message;   // what stderr says
};

// The import is all or nothing: one bad line stops it, and the good lines before it are not
// written either.
TEST_F(KxlistTest, BadInputNamesLineAndCharacterAndWritesNothing) {
    // Places are counted in characters, not bytes: in zwölf€ the sign is character 6 although ö
    // takes two bytes. The 80-character limit counts in the same way, so 81 two-byte letters are
    // reported as 81. In the UTF-16 row, D800 is followed by a tab and not by the second half of a
    // pair. That text contains zero bytes, so its length of 14 is given.
    const BadInput cases[] = {
        {"no byte", {}, "ok\tfine\nbad\tzwölf€\n",
         "in.txt:2: column 2, character 6: U+20AC \"€\" has no letter in the trainer's character set"},
        {"œ without --replace", {}, "ok\tfine\nle cœur\theart\n",
         "in.txt:2: column 1, character 5: U+0153 \"œ\" has no letter in the trainer's character set "
         "(--replace writes \"oe\")"},
        {"a combining accent with no letter", {}, "q\xCC\x81\tb\n",
         "in.txt:1: column 1, character 2: U+0301 COMBINING ACUTE ACCENT has no letter in the trainer's "
         "character set (--replace leaves it out)"},
        {"one field", {}, "ok\tfine\nlonely\n",
         "in.txt:2: expected two columns (foreign word and translation), found 1"},
        {"three fields", {}, "a\tb\tc\n", "in.txt:1: expected two columns (foreign word and translation), found 3"},
        {"--fields past the end", {"--fields", "1,3"}, "a\tb\n", "in.txt:1: has 2 columns, --fields names column 3"},
        {"too long", {}, "w\t" + std::string(81, 'x') + "\n",
         "in.txt:1: column 2: the text has 81 characters, at most 80 fit"},
        {"too long in letters of two bytes", {}, Repeated("\xC3\xBC", 81) + "\tw\n",
         "in.txt:1: column 1: the text has 81 characters, at most 80 fit"},
        {"not utf-8", {}, "a\t\xFF\n", "in.txt:1: column 2, character 1: the text is not UTF-8"},
        {"overlong", {}, "a\tb\xC0\xAF\n", "in.txt:1: column 2, character 2: the text is not UTF-8"},
        {"surrogate", {}, "\xED\xA0\x80\tb\n", "in.txt:1: column 1, character 1: the text is not UTF-8"},
        {"above 10FFFF", {}, "a\t\xF4\x90\x80\x80\n", "in.txt:1: column 2, character 1: the text is not UTF-8"},
        {"a quote left open", {"--csv"}, "a,b\n\"c,d\ne,f\n", "in.txt:2: a quote opened here is never closed"},
        {"a quote left open in a detected CSV", {}, "a;b\n\"c;d\ne;f\n", "never closed"},
        {"text after a closing quote", {"--csv"}, "\"a\"b,c\n", "in.txt:1: a quote opened here is never closed"},
        {"UTF-16 with a lone surrogate", {}, std::string("\xFE\xFF\0a\0\t\0b\0\n\xD8\0\0\t", 14),
         "in.txt:2: the text starts as UTF-16 but is not well-formed UTF-16"},
        {"a separator Anki names that kxlist does not read", {}, "#separator:space\na b\n",
         "#separator:space: kxlist reads tab, comma, semicolon, pipe or colon"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("in.txt", c.text);
        // The language is given, so a missing one cannot be the reason for the failure.
        std::vector<std::string> arguments = {"import", "--language", "de"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("in.txt");
        arguments.push_back("OUT.B1");
        EXPECT_EQ(Run(arguments), 1);
        EXPECT_TRUE(ErrHas(c.message)) << err.str();
        EXPECT_TRUE(ErrHas("nothing written")) << err.str();
        // No row may create the list, so nothing has to be removed between the rows.
        EXPECT_FALSE(FileThere("OUT.B1"));
    }
}

// With --skip-bad a line that cannot be used is still reported with its number, but the exit code
// is 0 and the remaining pairs keep their order.
TEST_F(KxlistTest, SkipBadLeavesTheLinesOutAndReportsThem) {
    WriteFile("in.txt", "eins\tone\nlonely\nzwei\ttwo\n");
    ASSERT_EQ(Run({"import", "--language", "de", "--skip-bad", "in.txt", "OUT.B1"}), 0);
    EXPECT_TRUE(ErrHas("in.txt:2: expected two columns"));
    EXPECT_TRUE(ErrHas("(line left out)"));
    EXPECT_EQ(ReadFile("OUT.B1"), ListFileBytes(1, "", {{"eins", "one"}, {"zwei", "two"}}));
}

TEST_F(KxlistTest, SkipBadWithNoGoodLineWritesNothing) {
    // A notes export read without its header lines: every row has three fields.
    WriteFile("in.txt", "a\tb\tc\nd\te\tf\n");
    // The option excuses single lines, not a whole file: with no usable line left the import fails
    // and creates no empty list.
    EXPECT_EQ(Run({"import", "--language", "de", "--skip-bad", "in.txt", "OUT.B1"}), 1);
    EXPECT_TRUE(ErrHas("no line could be used; nothing written")) << err.str();
    EXPECT_FALSE(FileThere("OUT.B1"));
}

TEST_F(KxlistTest, MoreThanTheLimitOfPairsIsAnError) {
    std::string text;
    for (int i = 0; i <= 16383; ++i) text += "w" + std::to_string(i) + "\tt\n";
    WriteFile("in.txt", text);
    EXPECT_EQ(Run({"import", "--language", "none", "in.txt", "OUT.B1"}), 1);
    EXPECT_TRUE(ErrHas("in.txt:16384: a list holds at most 16383 pairs")) << err.str();
    EXPECT_FALSE(FileThere("OUT.B1"));
}

TEST_F(KxlistTest, ExistingOutputIsReplacedOnlyWithForce) {
    WriteFile("in.txt", "a\tb\n");
    WriteFile("OUT.B1", "keep me");
    // The name is given in small letters but finds OUT.B1: file names are matched without regard
    // to case.
    EXPECT_EQ(Run({"import", "--language", "en", "in.txt", "out.b1"}), 1);
    EXPECT_TRUE(ErrHas("exists; --force replaces it"));
    EXPECT_EQ(ReadFile("OUT.B1"), "keep me");
    EXPECT_EQ(Run({"import", "--language", "en", "-f", "in.txt", "out.b1"}), 0) << err.str();
    // The forced import wrote to the existing file under its own spelling.
    EXPECT_EQ(ReadFile("OUT.B1"), ListFileBytes(2, "", {{"a", "b"}}));
}

// The last steps of replacing the list (the sync, the close, the rename) failing: told, and the
// old list as it was, with nothing left beside it.
TEST_F(KxlistTest, ALastStepOfTheReplacementFailingKeepsTheOldList) {
    // Each case makes one step fail with a system error number and names the message that has to
    // follow.
    struct StepCase {
        const char* what;
        // A pointer to a member, so that the table itself can say which switch of faults is to be
        // set.
        int FaultSwitches::*step;
        int error;
        const char* told;
    };
    // The failed sync and the failed close lead to the same message, whereas a rename that is not
    // permitted is reported as a file that cannot be written.
    const StepCase cases[] = {
        {"the sync: no room", &FaultSwitches::syncFailsWith, ENOSPC, "OUT.B1: could not write (disk full?); nothing written"},
        {"the close: the disk fails", &FaultSwitches::closeFailsWith, EIO, "OUT.B1: could not write (disk full?); nothing written"},
        {"the rename: a sticky folder", &FaultSwitches::renameFailsWith, EPERM,
         "OUT.B1: not a writable regular file, or read-only; nothing written"},
    };
    WriteFile("in.txt", "a\tb\n");
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the switch is set, so the test's own file access does not run into the
        // fault.
        WriteFile("OUT.B1", "keep me");
        // The member access c.step binds tighter than .*, so this sets the switch that the case
        // names.
        faults.*c.step = c.error;
        EXPECT_EQ(Run({"import", "--language", "en", "--force", "in.txt", "OUT.B1"}), 1);
        // Switched off before the checks, so the fault does not reach the reading below or the
        // next case.
        ResetFaults();
        EXPECT_TRUE(ErrHas(c.told)) << err.str();
        EXPECT_EQ(ReadFile("OUT.B1"), "keep me");
        // The two entries are in.txt and OUT.B1; a third would be the new list, left behind under
        // another name.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "the new file was left beside the old one";
    }
}

TEST_F(KxlistTest, ReadOnlyListsAreShownAndExported) {
    WriteFile("D.B1", ListFileBytes(1, "ro", {{"Haus", "house"}}));
    // With the write permission gone, a command that opened the list for writing as well would
    // fail for an ordinary user.
    std::filesystem::permissions(dir / "D.B1", std::filesystem::perms::owner_read);
    EXPECT_EQ(Run({"show", "d.b1"}), 0) << err.str();
    EXPECT_NE(out.str().find("    1  Haus = house"), std::string::npos);
    EXPECT_EQ(Run({"export", "D.B1"}), 0) << err.str();
    EXPECT_NE(out.str().find("Haus\thouse\n"), std::string::npos);
}

// The limits of the trainer's character set apply to the file name alone; the folders on the way
// may have letters it lacks.
TEST_F(KxlistTest, AnyDirectoryButATrainerNameForTheFile) {
    std::filesystem::create_directories(dir / "Wörter" / "日本語");
    WriteFile("in.txt", "a\tb\n");
    ASSERT_EQ(Run({"import", "-l", "en", "in.txt", "Wörter/日本語/E.B1"}), 0) << err.str();
    EXPECT_EQ(ReadFile("Wörter/日本語/E.B1"), ListFileBytes(2, "", {{"a", "b"}}));
    // The last part of the path is found without regard to case here too, below folders with such
    // names.
    EXPECT_EQ(Run({"show", "Wörter/日本語/e.b1"}), 0) << err.str();
    EXPECT_EQ(Run({"import", "-l", "en", "in.txt", "Wörter/語.B1"}), 1);
    EXPECT_TRUE(ErrHas("Wörter/語.B1: the file name has characters the trainer cannot list")) << err.str();
    EXPECT_FALSE(FileThere("Wörter/語.B1"));
}

TEST_F(KxlistTest, AListFileIsReplacedThroughItsSymlink) {
    WriteFile("REAL.B1", "old");
    // The target is relative and is looked up from the folder of the link.
    std::filesystem::create_symlink("REAL.B1", dir / "LINK.B1");
    WriteFile("in.txt", "a\tb\n");
    ASSERT_EQ(Run({"import", "-l", "en", "--force", "in.txt", "LINK.B1"}), 0) << err.str();
    // Replacing a list by renaming a new file onto the name given would put a plain file in place
    // of the link and leave REAL.B1 old. The link therefore has to be followed first.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.B1"));
    EXPECT_EQ(ReadFile("REAL.B1"), ListFileBytes(2, "", {{"a", "b"}}));
}

// The list itself goes to standard output, so the count of pairs has to go to standard error,
// where it cannot mix with the bytes. The language comes from the comment line in the text.
TEST_F(KxlistTest, DashWritesTheListToStandardOutput) {
    WriteFile("in.txt", "# language: en (English)\n# description: d\na\tb\n");
    ASSERT_EQ(Run({"import", "in.txt", "-"}), 0) << err.str();
    EXPECT_EQ(out.str(), ListFileBytes(2, "d", {{"a", "b"}}));
    EXPECT_TRUE(ErrHas("1 pair written to standard output")) << err.str();
}

// Goes through the commands that print, help included: a failed write has to end in exit code 1
// and a message, not pass for success.
TEST_F(KxlistTest, AFailingStandardOutputIsAFailure) {
    WriteFile("D.B1", ListFileBytes(1, "", {{"Haus", "house"}}));
    WriteFile("in.txt", "a\tb\n");
    const std::vector<std::string> commands[] = {
        {"show", "D.B1"}, {"export", "D.B1"}, {"import", "-l", "en", "in.txt", "-"}, {"--help"}, {"help", "show"}};
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments[0]);
        out.str("");
        err.str("");
        // With badbit set, each write to the stream fails. RunKxlist is called directly because
        // Run clears that state before it starts.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(RunKxlist(arguments, out, err), 1);
        EXPECT_TRUE(ErrHas("standard output: could not write")) << err.str();
        // Takes the error state away again for the next command.
        out.clear();
    }
}

// An unknown language code does not make a list unreadable: show prints the number and succeeds.
TEST_F(KxlistTest, ShowNamesALanguageCodeNoListLanguageHas) {
    WriteFile("X.B1", ListFileBytes(9, "", {}));
    ASSERT_EQ(Run({"show", "X.B1"}), 0) << err.str();
    EXPECT_NE(out.str().find("Language:    none (code 9, no list language)\n"), std::string::npos) << out.str();
}

// Covers both directions: text is refused where a list is needed, and a list is refused where text
// is needed.
TEST_F(KxlistTest, ShowAndExportRefuseAFileThatIsNoList) {
    WriteFile("words.tsv", "Haus\thouse\n");
    for (const char* command : {"show", "export"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run({command, "words.tsv"}), 1);
        EXPECT_TRUE(ErrHas("words.tsv: not a Kwendrix list file (it does not start with \"KX09\")")) << err.str();
        // The refusal comes before any output, so a redirected export stays empty.
        EXPECT_EQ(out.str(), "");
    }
    WriteFile("D.B1", ListFileBytes(1, "", {{"Haus", "house"}}));
    EXPECT_EQ(Run({"import", "-l", "de", "D.B1", "E.B1"}), 1);
    EXPECT_TRUE(ErrHas("D.B1: a list file already, not text")) << err.str();
    EXPECT_FALSE(FileThere("E.B1"));
}

TEST_F(KxlistTest, OptionsInEveryFormGetoptKnows) {
    WriteFile("in.txt", "a\tb\n");
    // A name that starts with a dash would be read as an option; it serves the -- case at the end.
    WriteFile("-in.txt", "c\td\n");
    // The same import in six spellings: the value attached or separate, the short option with and
    // without a blank, the option after the file names, and a long name cut short.
    const std::vector<std::string> forms[] = {
        {"import", "--language=de", "in.txt", "O.B1"},
        {"import", "--language", "de", "in.txt", "O.B1"},
        {"import", "-l", "de", "in.txt", "O.B1"},
        {"import", "-lde", "in.txt", "O.B1"},
        {"import", "in.txt", "O.B1", "--language", "de"},
        {"import", "--lang=de", "in.txt", "O.B1"},
    };
    for (const auto& arguments : forms) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        // Each form has to write the list itself; an existing one would also be refused.
        std::filesystem::remove(dir / "O.B1");
        ASSERT_EQ(Run(arguments), 0) << err.str();
        EXPECT_EQ(ReadFile("O.B1"), ListFileBytes(1, "", {{"a", "b"}}));
    }
    std::filesystem::remove(dir / "O.B1");
    // Everything after -- is a file name, so -in.txt is opened and not parsed.
    ASSERT_EQ(Run({"import", "-l", "de", "--", "-in.txt", "O.B1"}), 0) << err.str();
    EXPECT_EQ(ReadFile("O.B1"), ListFileBytes(1, "", {{"c", "d"}}));
}

// Help that was asked for is a success: exit code 0, the text on standard output and nothing on
// standard error.
TEST_F(KxlistTest, HelpOfEachCommandOnStandardOutput) {
    const std::vector<std::string> asks[] = {
        {"help", "import"}, {"import", "--help"}, {"import", "-h"}, {"export", "--help"}, {"help", "show"},
        {"show", "-h"}, {"help"}, {"--help"}, {"-h"},
    };
    for (const auto& arguments : asks) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_EQ(Run(arguments), 0);
        // Searching backwards from position 0 can match just at the start, so this checks what the
        // text begins with.
        EXPECT_EQ(out.str().rfind("Usage: kxlist", 0), 0u) << out.str();
        EXPECT_EQ(err.str(), "");
    }
    // Run again because out holds the help of the last form in the table. A new import option that
    // is added to the list below also has to appear in that help.
    Run({"import", "--help"});
    for (const char* option : {"--language", "--description", "--delimiter", "--csv", "--tsv", "--header",
                               "--detect-header", "--fields", "--html", "--replace", "--skip-bad", "--force",
                               "--no-header", "--no-html", "--keep-blanks", "--keep-quotes", "--keep-anki-markup",
                               "--allow-empty"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

struct UsageCase {
    std::vector<std::string> arguments;
    // 2 for a command line that cannot be carried out as given, 1 for a failure with a file.
    int exitCode;
    const char* message;
};

TEST_F(KxlistTest, ArgumentsAndFileErrors) {
    // The file starts as a list does and then stops early, so it is reported as damaged and not as
    // something other than a list.
    WriteFile("short.b1", "KX09\x01\x05" "ab");
    WriteFile("in.txt", "a\tb\n");
    std::filesystem::create_directories(dir / "folder");
    // The cases share one folder, and none may create O.B1. A text that names no language counts
    // as a command-line error, since --language would have supplied it. The two folder cases use
    // -f to show that force does not get past a name that is a directory.
    const UsageCase cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"show"}, 2, "show takes one list file"},
        {{"help", "frobnicate"}, 2, "help takes one of the commands show, export, import"},
        {{"import", "--language", "xx", "in.txt", "o"}, 2, "unknown language \"xx\""},
        {{"import", "--language"}, 2, "--language needs a value"},
        {{"import", "-l"}, 2, "-l needs a value"},
        {{"import", "--delimiter", "space", "in.txt", "o"}, 2, "unknown delimiter \"space\""},
        {{"import", "--csv", "--delimiter=pipe", "in.txt", "o"}, 2, "two different delimiters given"},
        {{"import", "--fields", "2", "in.txt", "o"}, 2, "--fields takes two different column numbers"},
        {{"import", "--fields", "1,1", "in.txt", "o"}, 2, "--fields takes two different column numbers"},
        {{"import", "in.txt", "O.B1"}, 2, "names no language"},
        {{"export", "--bogus", "x"}, 2, "unknown option \"--bogus\" for export"},
        {{"show", "-x", "x"}, 2, "unknown option \"-x\" for show"},
        {{"show", "--csv", "x"}, 2, "unknown option \"--csv\" for show"},
        {{"show", "missing.b1"}, 1, "missing.b1: No such file or directory"},
        {{"show", "folder"}, 1, "folder: Is a directory"},
        {{"show", "short.b1"}, 1, "short.b1: the list file is damaged: it ends inside a record"},
        {{"import", "--language", "en", "nothere.txt", "O.B1"}, 1, "nothere.txt: No such file or directory"},
        {{"import", "--language", "en", "in.txt", "nodir/O.B1"}, 1, "nodir/O.B1: no such directory"},
        {{"import", "--language", "en", "-f", "in.txt", "folder/"}, 1, "folder/: names a directory"},
        {{"import", "--language", "en", "-f", "in.txt", "folder/.."}, 1, "folder/..: names a directory"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.arguments), c.exitCode);
        EXPECT_TRUE(ErrHas(c.message)) << err.str();
        // The usage text follows just the command-line errors; for a missing or damaged file it
        // would not help.
        if (c.exitCode == 2) {
            EXPECT_TRUE(ErrHas("Usage: kxlist"));
        }
        EXPECT_FALSE(FileThere("O.B1"));
    }
}

// In the tab form the line would begin with # and an import would skip it as a comment, so the
// pair would be lost. The CSV form puts a quotation mark first, which is why the refusal points to
// --csv.
TEST_F(KxlistTest, TsvRefusesAForeignWordThatWouldReadAsAComment) {
    WriteFile("X.B1", ListFileBytes(0, "", {{"#1", "first"}}));
    EXPECT_EQ(Run({"export", "X.B1"}), 1);
    EXPECT_TRUE(ErrHas("with --csv")) << err.str();
    ASSERT_EQ(Run({"export", "X.B1", "--csv"}), 0);
    EXPECT_NE(out.str().find("\"#1\",\"first\""), std::string::npos);
}

}  // namespace
