// kxlist import of word lists as people publish them (exports of flashcard programs old and
// new, spreadsheets, phrasebooks, dictionaries): one table of cases per way such a file went
// wrong, and the lists of the trainer's program folder read from anywhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kxlist/kxlist_fixture.h"
#include "support/list_bytes.h"

namespace {

// One import of in.txt: the options, the text, and what it must give.
struct ImportCase {
    // Goes to SCOPED_TRACE, so a failure inside the shared loop can be traced to its row of the
    // table.
    const char* what;
    std::vector<std::string> options;
    std::string text;
    // In these tables 0 means a list was written, 1 that the text could not be taken and nothing
    // was written, and 2 that the options themselves were wrong.
    int exitCode;
    std::string list;               // what OUT.B1 holds; empty: nothing is written
    std::vector<std::string> says;  // each said on standard error
};

using Pairs = std::vector<std::pair<std::string, std::string>>;
// The number is the language stored in the list: 2 for -l en, and below 3 for fr and 1 for de;
// later tests use 4 for Russian and 0 for -l none. Pairs are given in the trainer's bytes, not in
// UTF-8, so an é in an expected word is \x82.
std::string English(const Pairs& pairs) { return ListFileBytes(2, "", pairs); }
std::string French(const Pairs& pairs) { return ListFileBytes(3, "", pairs); }
std::string German(const Pairs& pairs) { return ListFileBytes(1, "", pairs); }

// n lines "wi<delimiter>ti", from w1.
std::string NumberedLines(int n, const std::string& delimiter) {
    // NumberedLines(2, "|") gives "w1|t1\nw2|t2\n". The words have to stay the same as those of
    // WordPairs, because tests feed this text to import and compare the result with WordPairs of
    // the same n.
    std::string text;
    for (int i = 1; i <= n; ++i) text += "w" + std::to_string(i) + delimiter + "t" + std::to_string(i) + "\n";
    return text;
}

// Holds the one routine that runs a table of cases. A test only describes its inputs and results,
// and the files in.txt and OUT.B1 are used again for each case.
class PublishedListTest : public KxlistTest {
protected:
    // Runs each case as "import <options> in.txt OUT.B1" and checks the exit code, then the bytes
    // of the list, then the messages. The checks are EXPECT, not ASSERT, so one failing case does
    // not hide those after it.
    void CheckImports(std::span<const ImportCase> cases) {
        for (const ImportCase& c : cases) {
            SCOPED_TRACE(c.what);
            WriteFile("in.txt", c.text);
            // A list left by the case before would make a case that must write nothing fail, or
            // could be taken for the result of an import that wrote none.
            std::filesystem::remove(dir / "OUT.B1");
            std::vector<std::string> arguments = {"import"};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            arguments.push_back("in.txt");
            arguments.push_back("OUT.B1");
            EXPECT_EQ(Run(arguments), c.exitCode) << err.str();
            // An empty expectation stands for no file at all, not for a list without pairs. A case
            // that expects a list compares it byte for byte, so language, description and order of
            // the pairs are checked too.
            if (c.list.empty())
                EXPECT_FALSE(FileThere("OUT.B1"));
            else
                EXPECT_EQ(ReadFile("OUT.B1"), c.list);
            // These are looked for as parts of the output, so further messages do not fail a case,
            // and a case with no texts here says nothing about standard error. Text that must be
            // the whole message ends in \n.
            for (const std::string& text : c.says) EXPECT_TRUE(ErrHas(text)) << text << "\n" << err.str();
        }
    }
};

// A quote opens a field only at the field's start; elsewhere it is an ordinary character. An open
// quote must not swallow the rest of the file: with --skip-bad, reading goes on at the line after
// the one where the bad record starts.
TEST_F(PublishedListTest, AQuoteThatOpensNoFieldIsACharacterAndAnOpenOneLosesOnlyItsRecord) {
    const std::string good = NumberedLines(3000, "|");
    Pairs goodPairs = WordPairs(3000);
    Pairs afterOpen = goodPairs;
    // The line after the open quote must survive, which makes 3000 + 1 = 3001 pairs, the count the
    // message gives.
    afterOpen.push_back({"next", "y"});
    std::string openQuotes;
    for (int i = 0; i < 200; ++i) openQuotes += "a|\"b\n";
    const ImportCase cases[] = {
        {"doubled quotes inside an unquoted field of a pipe-separated phrasebook",
         {"-l", "fr"},
         "Salut.|Hello <i id=\"\"x\"\">hi</i>\nMerci.|Thank you\n",
         0,
         French({{"Salut.", "Hello hi"}, {"Merci.", "Thank you"}}),
         {"read as pipe-separated CSV"}},
        {"a quote inside an unquoted CSV field",
         {"-l", "en", "--csv"},
         "a,b\nc\"x\",d\n",
         0,
         English({{"a", "b"}, {"c\"x\"", "d"}}),
         {}},
        {"one quote never closed 3,000 lines down, without --skip-bad",
         {"-l", "en"},
         good + "\"open|x\nnext|y\n",
         1,
         "",
         {"in.txt:3001: a quote opened here is never closed\n",
          "nothing written; --skip-bad leaves the bad lines out"}},
        {"the same with --skip-bad: that record out, the rest read",
         {"-l", "en", "--skip-bad"},
         good + "\"open|x\nnext|y\n",
         0,
         English(afterOpen),
         {"in.txt:3001: a quote opened here is never closed (line left out)", "3001 pairs written"}},
        {"a quote opened in the second field of a record over two lines",
         {"-l", "en", "--skip-bad", "--csv"},
         "\"one\ntwo\",2\nthree,\"3\nfour,4\n",
         0,
         English({{"one two", "2"}, {"four", "4"}}),
         {"in.txt:3: a quote opened here is never closed (line left out)"}},
        {"every line opens a quote: each record out, the line after read",
         {"-l", "en", "--skip-bad"},
         openQuotes + "c|d\n",
         0,
         English({{"c", "d"}}),
         {"in.txt:1: a quote opened here is never closed (200 lines left out: 1, 2, 3, 4, 5 and 195 more)"}},
    };
    CheckImports(cases);
}

// Trimming touches only the ends of a field; the two blanks in "das  Haus" stay. Blanks just
// inside CSV quotes count as ends too. Text that starts with kxlist's own "# language:" line is
// taken as it stands, so that export followed by import gives the same list.
TEST_F(PublishedListTest, BlanksAroundFieldsAreTakenOffUnlessKeptOrTheTextIsKxlistsOwn) {
    // The first case counts fields, not blanks or lines: "Bonjour ", " Hello", "Oui " and " Yes"
    // make 4. The last case passes no -l, because the language comes from the text's own first
    // line.
    const ImportCase cases[] = {
        {"blanks around a pipe", {"-l", "fr"}, "Bonjour | Hello\nOui | Yes\n", 0,
         French({{"Bonjour", "Hello"}, {"Oui", "Yes"}}),
         {"blanks taken off the ends of 4 fields (--keep-blanks keeps them)"}},
        {"no-break and thin spaces at the ends of tab-separated fields", {"-l", "de"},
         "Haus\xC2\xA0\t\xE2\x80\x89house \n", 0, German({{"Haus", "house"}}), {}},
        {"blanks inside the quotes of CSV", {"-l", "de", "--csv"}, "\" Haus \",\"house \"\n", 0,
         German({{"Haus", "house"}}), {}},
        {"runs of blanks inside a field stay", {"-l", "de"}, " das  Haus\thouse\n", 0,
         German({{"das  Haus", "house"}}), {}},
        {"--keep-blanks keeps them", {"-l", "fr", "--keep-blanks"}, "Bonjour | Hello\n", 0,
         French({{"Bonjour ", " Hello"}}), {}},
        {"kxlist's own export keeps every blank", {}, "# language: fr (French)\n# description: \n Bonjour \t Hello \n",
         0, French({{" Bonjour ", " Hello "}}), {"kxlist's own export"}},
    };
    CheckImports(cases);
}

// Delimiters inside quotes must not count, and a quoted line break must not end a record. Counting
// raw signs in the first case would find three semicolons against two commas, yet the comma is the
// one that separates the fields.
TEST_F(PublishedListTest, TheDelimiterIsFoundFromWholeRecordsAndAlwaysSaid) {
    // The two failing cases check that the chosen delimiter is named even when nothing is written,
    // since a wrong guess may be the cause of the error. Positions count characters, not bytes: in
    // zwölf€ the sign is character 6, although ö takes two bytes before it.
    const ImportCase cases[] = {
        {"semicolons inside a quoted field over two lines",
         {"-l", "de"},
         "\"<div>eins; zwei</div>\n<div>drei; vier</div>\",one\n\"x; y\",two\n",
         0,
         German({{"eins; zwei drei; vier", "one"}, {"x; y", "two"}}),
         {"read as comma-separated CSV (found in its first records"}},
        {"said also when a quote is never closed",
         {"-l", "de"},
         "a,b\nc,\"d\ne,f\n",
         1,
         "",
         {"read as comma-separated CSV", "in.txt:2: a quote opened here is never closed"}},
        {"said also when a line cannot be used",
         {"-l", "de"},
         "a;b\nzw\xC3\xB6lf\xE2\x82\xAC;12\n",
         1,
         "",
         {"read as semicolon-separated CSV", "in.txt:2: column 1, character 6: U+20AC"}},
    };
    CheckImports(cases);
}

TEST_F(PublishedListTest, MarkupIsFoundInAFieldWithoutAnHtmlLine) {
    // 96 characters with its tags, 4 without. It is over the limit of 80 only while the markup is
    // there, so the length has to be judged after the HTML is taken out.
    const std::string styled =
        "<div style=\"font-family: Arial; font-size: 20px; color: #333333; text-align: center;\">Haus</div>";
    // A <br> or &nbsp; becomes a blank, and a blank left at the end is trimmed, so "dog<br/>"
    // gives "dog". The first case counts 2 fields because "die Birne" and "the pear" hold no
    // markup. Text such as "<ww>" or "Tom & Jerry;" must pass unchanged, as neither is a tag or a
    // character reference.
    const ImportCase cases[] = {
        {"an older notes export: tags, &nbsp; and <br> without header lines",
         {"-l", "de"},
         "der <b>Apfel</b>\tthe&nbsp;apple<br>(fruit)\ndie Birne\tthe pear\n",
         0,
         German({{"der Apfel", "the apple (fruit)"}, {"die Birne", "the pear"}}),
         {"in.txt: HTML taken out of 2 fields (--no-html keeps it)"}},
        {"a styled field longer than 80 characters with a short word", {"-l", "de"}, styled + "\thouse\n", 0,
         German({{"Haus", "house"}}), {}},
        {"character references alone", {"-l", "fr"}, "caf&eacute;\tcoffee &amp; tea\n", 0,
         French({{"caf\x82", "coffee & tea"}}), {}},
        {"an image and a line break", {"-l", "de"}, "<img src=\"hund.jpg\">Hund\tdog<br/>\n", 0,
         German({{"Hund", "dog"}}), {}},
        {"signs that are no markup stay", {"-l", "en"}, "a < b\tzijn <ww>\nTom & Jerry;\t1 > 0\n", 0,
         English({{"a < b", "zijn <ww>"}, {"Tom & Jerry;", "1 > 0"}}), {}},
        {"--no-html keeps the markup", {"-l", "de", "--no-html"}, "<b>x</b>\t&amp;\n", 0,
         German({{"<b>x</b>", "&amp;"}}), {}},
        {"kept markup that makes a field too long names --html", {"-l", "de", "--no-html"}, styled + "\thouse\n", 1, "",
         {"in.txt:1: column 1: the text has 96 characters, at most 80 fit", "; it holds HTML, which --html takes out"}},
    };
    CheckImports(cases);
}

// Tab-separated text has a milder quote rule than CSV: quotes come off only when they enclose the
// whole field and each quote inside is doubled. Otherwise the field is kept as it is, so "\"open"
// is a word here and not an unclosed quote.
TEST_F(PublishedListTest, ATabSeparatedFieldWhollyInQuotesIsUnquoted) {
    // Worked through, \"\"\"x\"\"\" loses its outer quotes, leaving \"\"x\"\", and each doubled
    // quote then becomes one, giving \"x\". Quotes come off before blanks are trimmed; in the
    // other order the blanks inside the first case's quotes would stay.
    const ImportCase cases[] = {
        {"an older export's quoted field with blanks inside", {"-l", "en"},
         "\" He doesn't want to live \"\tEr will nicht leben\n", 0,
         English({{"He doesn't want to live", "Er will nicht leben"}}), {}},
        {"doubled inner quotes", {"-l", "en"}, "\"say \"\"hi\"\"\"\t\"\"\"x\"\"\"\n", 0,
         English({{"say \"hi\"", "\"x\""}}), {}},
        {"a quote that opens no field is a character", {"-l", "en"}, "a \"b\" c\t5\" long\n", 0,
         English({{"a \"b\" c", "5\" long"}}), {}},
        {"a lone inner quote: not wholly in quotes", {"-l", "en"}, "\"a\"b\"\t\"open\n", 0,
         English({{"\"a\"b\"", "\"open"}}), {}},
        {"--keep-quotes keeps them", {"-l", "en", "--keep-quotes"}, "\"say \"\"hi\"\"\"\tx\n", 0,
         English({{"\"say \"\"hi\"\"\"", "x"}}), {}},
        {"kxlist's own export keeps its quotes", {}, "# language: en (English)\n# description: \n\"hi\"\tx\n", 0,
         English({{"\"hi\"", "x"}}), {}},
    };
    CheckImports(cases);
}

TEST_F(PublishedListTest, SoundReferencesAreTakenOutAndClozeNotesLeftOut) {
    std::string clozes;
    // Gives seven lines, {{c1::herum}}laufen to {{c7::herum}}laufen, two more than the five line
    // numbers a message names.
    for (int i = 1; i <= 7; ++i) clozes += "{{c" + std::to_string(i) + "::herum}}laufen\tto run around\n";
    // Leaving out a cloze note is no error: the import ends with 0 without --skip-bad as long as
    // another line gives a pair. When cloze notes are all there is, it ends with 1 and writes
    // nothing. Taking out a sound reference leaves "Hund " with a blank, which trimming then
    // removes.
    const ImportCase cases[] = {
        {"a sound reference after the word", {"-l", "de"}, "Hund [sound:hund.mp3]\tdog\n", 0, German({{"Hund", "dog"}}),
         {"in.txt: 1 sound reference ([sound:...]) taken out (--keep-anki-markup keeps them)"}},
        {"a cloze note with a hint", {"-l", "de"}, "{{c1::herum::laufen}}\tto run around\nHaus\thouse\n", 0,
         German({{"Haus", "house"}}),
         {"in.txt:1: a cloze note ({{c1::...}}), left out; --keep-anki-markup keeps it\n"}},
        {"many cloze notes reported once", {"-l", "de"}, clozes + "Haus\thouse\n", 0, German({{"Haus", "house"}}),
         {"in.txt:1: a cloze note ({{c1::...}}), left out; --keep-anki-markup keeps it (7 lines: 1, 2, 3, 4, 5 and 2 "
          "more)"}},
        {"only cloze notes: nothing written", {"-l", "de"}, "{{c1::x}}\ty\n", 1, "", {"no line could be used"}},
        {"--keep-anki-markup keeps both", {"-l", "de", "--keep-anki-markup"},
         "Hund [sound:hund.mp3]\tdog\n{{c1::x}}\ty\n", 0,
         German({{"Hund [sound:hund.mp3]", "dog"}, {"{{c1::x}}", "y"}}),
         {}},
    };
    CheckImports(cases);
}

// A Russian list's foreign words as export writes them.
struct RussianWordCase {
    const char* bytes;   // the trainer's bytes
    const char* text;    // as export writes them
};

// In these lists a Latin letter's byte also serves for the Russian letter of the same shape, so
// export has to decide word by word which alphabet is meant. Each row is exported, compared, and
// imported again to show that the choice loses nothing.
TEST_F(PublishedListTest, RussianWordsOfLookAlikesAloneComeBackRussian) {
    // A literal is split where a hex escape is followed by a letter from a to f, as in "\xEF" "a";
    // joined, the letter would be read as part of the escape.
    const RussianWordCase cases[] = {
        // bytes             text
        {"cyxo",             "сухо"},
        {"3K",               "ЗК"},
        {"ax",               "ах"},
        {"OKHO",             "ОКНО"},
        {"3AMOK, cyxo!",     "ЗАМОК, сухо!"},
        {"3\xEB\xEF" "a",    "Зима"},             // with a letter only Russian has, as before
        {"1930\xE7",         "1930г"},            // 3 beside other digits: the digit
        {"A3",               "А3"},               // 3 last: the digit
        {"3",                "3"},
        {"TAXI",             "TAXI"},             // I is Latin only: the word is Latin
        {"caf\x82",          "café"},
        {"\xE1" "e",         "ße"},
    };
    for (const RussianWordCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The translation is the same look-alike word in each row and must come out in Latin
        // letters, which shows that only the foreign side is turned into Russian.
        WriteFile("R.B1", ListFileBytes(4, "", Pairs{{c.bytes, "cyxo"}}));
        ASSERT_EQ(Run({"export", "R.B1"}), 0) << err.str();
        // The whole output is compared in each round, which works because a Run starts with empty
        // output.
        EXPECT_EQ(out.str(), std::string("# language: ru (Russian)\n# description: \n") + c.text + "\tcyxo\n");
        // The same bytes come back.
        WriteFile("r.tsv", out.str());
        // Without this, an import that wrote nothing could be compared with the list of the round
        // before.
        std::filesystem::remove(dir / "AGAIN.B1");
        // No -l is given: the language comes from the "# language: ru" line that export wrote.
        ASSERT_EQ(Run({"import", "r.tsv", "AGAIN.B1"}), 0) << err.str();
        EXPECT_EQ(ReadFile("AGAIN.B1"), ReadFile("R.B1"));
    }
    WriteFile("R.B1", ListFileBytes(4, "", Pairs{{"cyxo", "dry"}}));
    // The show command has to make the same choice of alphabet as export.
    ASSERT_EQ(Run({"show", "R.B1"}), 0) << err.str();
    EXPECT_NE(out.str().find("    1  сухо = dry\n"), std::string::npos) << out.str();
    // Only a Russian list's foreign words: a German list's stay Latin.
    WriteFile("D.B1", ListFileBytes(1, "", Pairs{{"cyxo", "ax"}}));
    ASSERT_EQ(Run({"export", "D.B1"}), 0) << err.str();
    EXPECT_NE(out.str().find("\ncyxo\tax\n"), std::string::npos) << out.str();
}

// The first row is left out only when both columns are known headings, and that is no error, so
// the exit code stays 0 without --skip-bad.
TEST_F(PublishedListTest, AHeaderRowIsFoundByDefault) {
    // "Front" beside "house" is therefore kept as a pair. Headings are recognised with their tags
    // removed, as <b>Wort</b> shows, and with Windows line ends, where the \r must not become part
    // of "Back". An export of kxlist has no heading row, so a first pair Front and Back in it is a
    // real pair.
    const ImportCase cases[] = {
        {"Front and Back", {"-l", "de"}, "Front;Back\r\nHaus;house\r\n", 0, German({{"Haus", "house"}}),
         {"in.txt:1: column headings, left out (--no-header keeps them as a pair)"}},
        {"the languages", {"-l", "de"}, "German\tEnglish\nHaus\thouse\n", 0, German({{"Haus", "house"}}), {}},
        {"term and definition", {"-l", "en", "--csv"}, "term,definition\ncat,Katze\n", 0,
         English({{"cat", "Katze"}}), {}},
        {"Russian headings", {"-l", "en"}, "Слово\tПеревод\ncat\tx\n", 0, English({{"cat", "x"}}), {}},
        {"Portuguese headings", {"-l", "en"}, "Palavra\tTradução\ncat\tx\n", 0, English({{"cat", "x"}}), {}},
        {"German headings with HTML", {"-l", "de"}, "<b>Wort</b>\tBedeutung\nHaus\thouse\n", 0,
         German({{"Haus", "house"}}), {}},
        {"one heading is not enough", {"-l", "de"}, "Front\thouse\nHaus\thouse\n", 0,
         German({{"Front", "house"}, {"Haus", "house"}}), {}},
        {"--no-header keeps it", {"-l", "de", "--no-header"}, "Front;Back\r\nHaus;house\r\n", 0,
         German({{"Front", "Back"}, {"Haus", "house"}}), {}},
        {"kxlist's own export keeps its first pair", {}, "# language: de (German)\n# description: \nFront\tBack\n", 0,
         German({{"Front", "Back"}}), {}},
    };
    CheckImports(cases);
}

TEST_F(PublishedListTest, OneCauseIsReportedOnceWithItsCountAndFirstLines) {
    std::string wide;
    // Each line has 14 columns, a to n. All 237 lines share one cause, so one message names five
    // of them and counts 237 - 5 = 232 more.
    for (int i = 0; i < 237; ++i) wide += "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\n";
    WriteFile("in.txt", wide);
    EXPECT_EQ(Run({"import", "-l", "en", "in.txt", "OUT.B1"}), 1);
    EXPECT_EQ(ErrCount("found 14"), 1u) << err.str();
    EXPECT_TRUE(ErrHas("in.txt:1: expected two columns (foreign word and translation), found 14; --fields N,M chooses "
                       "two (237 lines: 1, 2, 3, 4, 5 and 232 more)\n"))
        << err.str();

    // Two causes, each once, in the order of their first lines; the same letter in two columns is one.
    WriteFile("in.txt", "ok\tfine\nalone\nzw\xC3\xB6lf\xE2\x82\xAC\tx\nalone\na\t\xE2\x82\xAC\n");
    EXPECT_EQ(Run({"import", "-l", "de", "--skip-bad", "in.txt", "OUT.B1"}), 0) << err.str();
    EXPECT_EQ(err.str(),
              "kxlist: in.txt: read as tab-separated text (found in its first records; --delimiter chooses another)\n"
              "in.txt:2: expected two columns (foreign word and translation), found 1 (2 lines left out: 2, 4)\n"
              "in.txt:3: column 1, character 6: U+20AC \"€\" has no letter in the trainer's character set (--replace "
              "writes \"EUR\") (2 lines left out: 3, 5)\n"
              "kxlist: 1 pair written to OUT.B1\n");

    // More pairs than a list holds: one line with how many were left out.
    WriteFile("in.txt", NumberedLines(18066, "\t"));
    // The import with --skip-bad above wrote this file; left in place, it would make the check
    // below that nothing was written fail.
    std::filesystem::remove(dir / "OUT.B1");
    EXPECT_EQ(Run({"import", "-l", "none", "in.txt", "OUT.B1"}), 1);
    EXPECT_EQ(ErrCount("at most 16383"), 1u);
    EXPECT_TRUE(ErrHas("in.txt:16384: a list holds at most 16383 pairs; 1683 pairs from this line on do not fit\n"))
        << err.str();
    EXPECT_FALSE(FileThere("OUT.B1"));
    EXPECT_EQ(Run({"import", "-l", "none", "--skip-bad", "in.txt", "OUT.B1"}), 0);
    EXPECT_TRUE(ErrHas("1683 pairs from this line on do not fit (all left out)\n")) << err.str();
    // The pairs kept are the first 16383 in the order of the file; -l none stores language 0.
    EXPECT_EQ(ReadFile("OUT.B1"), ListFileBytes(0, "", WordPairs(16383)));
}

// A sign is replaced only where the meaning survives. Turning ≠ into = or m² into m2 would change
// what the text says, so these stay errors even with --replace.
TEST_F(PublishedListTest, ReplaceKeepsTheMeaningAndTheSummaryShowsWhatCannotBeSeen) {
    const ImportCase cases[] = {
        {"not equal is not an equals sign", {"-l", "en", "--replace"}, "a \xE2\x89\xA0 b\tx\n", 1, "",
         {"in.txt:1: column 1, character 3: U+2260 \"≠\" has no letter in the trainer's character set\n"}},
        {"a superscript is not a digit", {"-l", "en", "--replace"}, "m\xC2\xB2\tsquare metre\n", 1, "",
         {"U+00B2 \"²\" has no letter in the trainer's character set\n"}},
        {"a middle dot is written as a point", {"-l", "fr", "--replace"}, "\xC3\xA9tudiant\xC2\xB7" "e\tstudent\n", 0,
         French({{"\x82tudiant.e", "student"}}), {"kxlist: replaced · by . (1)"}},
        {"single guillemets are quotation marks", {"-l", "fr", "--replace"}, "\xE2\x80\xB9oui\xE2\x80\xBA\tyes\n", 0,
         French({{"'oui'", "yes"}}), {}},
        {"every Unicode space is a space, and named", {"-l", "en"},
         "a\xE2\x80\x89" "b\tc\xE2\x80\xAF" "d\ne\xE3\x80\x80" "f\tg\xC2\xA0h\n", 0,
         English({{"a b", "c d"}, {"e f", "g h"}}),
         {"kxlist: written as plain spaces: U+00A0 NO-BREAK SPACE (1), U+2009 THIN SPACE (1), U+202F NARROW NO-BREAK "
          "SPACE (1), U+3000 IDEOGRAPHIC SPACE (1)\n"}},
        {"replacements only of the pairs taken", {"-l", "fr", "--replace", "--skip-bad"},
         "le c\xC5\x93ur\tthe heart\n\xC5\x93uvre\twork \xE2\x9C\x93\n", 0, French({{"le coeur", "the heart"}}),
         {"kxlist: replaced œ by oe (1)\n"}},
    };
    CheckImports(cases);
}

// Whether a side is empty is judged after markup, sound references and blanks are taken off, so
// "<b></b>" and "[sound:a.mp3]" count as empty. Such pairs are left out without --skip-bad and
// without an error, unless no pair is left at all.
TEST_F(PublishedListTest, APairWithAnEmptySideIsLeftOutUnlessAllowed) {
    const ImportCase cases[] = {
        {"empty translations and foreign words of a dictionary", {"-l", "de"}, "Haus\thouse\nleer\t\n\tnur\n", 0,
         German({{"Haus", "house"}}),
         {"in.txt:2: a pair with an empty side, left out; --allow-empty keeps it (2 lines: 2, 3)\n"}},
        {"a side that only markup, a sound or blanks filled", {"-l", "de"},
         "<b></b>\tx\n[sound:a.mp3]\tdog\n \xC2\xA0\ty\nHaus\thouse\n", 0, German({{"Haus", "house"}}),
         {"(3 lines: 1, 2, 3)"}},
        {"--allow-empty keeps them", {"-l", "de", "--allow-empty"}, "Haus\thouse\nleer\t\n\tnur\n", 0,
         German({{"Haus", "house"}, {"leer", ""}, {"", "nur"}}), {}},
        {"every pair empty: nothing written", {"-l", "de"}, "a\t\n", 1, "", {"no line could be used; nothing written"}},
        {"kxlist's own export keeps them", {}, "# language: de (German)\n# description: \nleer\t\n", 0,
         German({{"leer", ""}}), {}},
    };
    CheckImports(cases);
}

// Contradicting options end with 2, the code for wrong usage, even though the text itself could be
// read. Giving the same option twice is no contradiction.
TEST_F(PublishedListTest, ContradictingChoicesAreUsageErrors) {
    const ImportCase cases[] = {
        {"--html and --no-html", {"-l", "en", "--html", "--no-html"}, "a\tb\n", 2, "",
         {"only one of --html and --no-html may be given", "Usage: kxlist import"}},
        {"--header and --no-header", {"-l", "en", "--header", "--no-header"}, "a\tb\n", 2, "",
         {"only one of --header, --no-header and --detect-header may be given"}},
        {"one choice twice is one choice", {"-l", "en", "--no-header", "--no-header", "--no-html", "--no-html"},
         "Front\tBack\n", 0, English({{"Front", "Back"}}), {}},
    };
    CheckImports(cases);
}

// ---- The trainer's program folder ----

class ProgramFolderTest : public KxlistTest {
protected:
    // Gives each test a program folder of its own below dir and points KWENDRIX_HOME at it, so a
    // trainer installed on the machine does not affect the result. The folder starts empty: a test
    // that needs it recognised must put a driver file (*.KXL) in it.
    void SetUp() override {
        KxlistTest::SetUp();
        const char* home = std::getenv("KWENDRIX_HOME");
        // Copied at once, because the pointer from getenv may no longer be valid after setenv. No
        // value means the variable was not set, which differs from set but empty.
        if (home != nullptr) oldHome = home;
        std::filesystem::create_directories(dir / "home" / "kwendrix");
        std::filesystem::create_directories(dir / "elsewhere");
        program = (dir / "home" / "kwendrix").string();
        setenv("KWENDRIX_HOME", program.c_str(), 1);
    }
    // The environment belongs to the whole process, so the variable is put back as it was, or
    // removed if it was not set; otherwise later tests would look in this test's folder.
    void TearDown() override {
        if (oldHome)
            setenv("KWENDRIX_HOME", oldHome->c_str(), 1);
        else
            unsetenv("KWENDRIX_HOME");
        KxlistTest::TearDown();
    }
    // A file of the program folder.
    void WriteProgramFile(const std::string& name, std::string_view bytes) {
        WriteFile("home/kwendrix/" + name, bytes);
    }
    std::optional<std::string> oldHome;
    std::string program;
};

TEST_F(ProgramFolderTest, AListNameNotHereIsReadFromTheProgramFolder) {
    // The driver file marks the folder as the trainer's; its content is a mere filler.
    WriteProgramFile("ENGLISH.KXL", "driver");
    WriteProgramFile("DBASIS!1.B1", ListFileBytes(1, "Basis", Pairs{{"Haus", "house"}}));
    // WriteFile still takes its paths from dir after this, which is why later files are written as
    // "elsewhere/...".
    std::filesystem::current_path(dir / "elsewhere");
    const std::string said = "kxlist: DBASIS!1.B1 is not in the current folder; reading " + program +
                             "/DBASIS!1.B1 from the trainer's program folder\n";
    ASSERT_EQ(Run({"export", "DBASIS!1.B1"}), 0) << err.str();
    EXPECT_EQ(out.str(), "# language: de (German)\n# description: Basis\nHaus\thouse\n");
    // The notice goes to standard error alone, so the exported text on standard output stays clean
    // for a pipe or a file.
    EXPECT_EQ(err.str(), said);
    // A name typed in small letters finds DBASIS!1.B1 in the program folder, and the notice
    // repeats the name as typed.
    ASSERT_EQ(Run({"show", "dbasis!1.b1"}), 0) << err.str();
    EXPECT_NE(out.str().find("    1  Haus = house\n"), std::string::npos) << out.str();
    EXPECT_TRUE(ErrHas("dbasis!1.b1 is not in the current folder; reading " + program)) << err.str();

    // One of the name here is read, and nothing said; a path is never looked for elsewhere.
    WriteFile("elsewhere/DBASIS!1.B1", ListFileBytes(1, "here", Pairs{{"hier", "here"}}));
    ASSERT_EQ(Run({"export", "DBASIS!1.B1"}), 0) << err.str();
    EXPECT_EQ(out.str(), "# language: de (German)\n# description: here\nhier\there\n");
    EXPECT_EQ(err.str(), "");
    // The folder sub exists but holds no such list. The name alone would be found in the program
    // folder; with a folder in front of it, it must fail.
    std::filesystem::create_directories(dir / "elsewhere" / "sub");
    EXPECT_EQ(Run({"show", "sub/DBASIS!1.B1"}), 1);
    EXPECT_TRUE(ErrHas("sub/DBASIS!1.B1: No such file or directory")) << err.str();
    EXPECT_EQ(Run({"show", "NONE!1.B1"}), 1);
    EXPECT_TRUE(ErrHas("NONE!1.B1: No such file or directory")) << err.str();
}

// Only the lists are shown, not the driver or the settings file, and they are sorted by name: they
// are written here as R, D, CUT and come out the other way round. A damaged list gets a row saying
// so and does not make the command fail.
TEST_F(ProgramFolderTest, ListShowsTheProgramFoldersListsWithLanguagePairsAndDescription) {
    WriteProgramFile("ENGLISH.KXL", "driver");
    WriteProgramFile("KXCONFIG.DAT", "settings");
    WriteProgramFile("RBASIS!1.B1", ListFileBytes(4, "Russian \xE1", Pairs{{"\xE8o\xEF", "house"}}));
    WriteProgramFile("DBASIS!1.B1", ListFileBytes(1, "German", WordPairs(120)));
    // Ends in the middle of a record on purpose. The literal is split so that "ab" is not taken
    // into the hex escape before it.
    WriteProgramFile("CUT.B1", "KX09\x01\x05" "ab");
    std::filesystem::current_path(dir / "elsewhere");
    ASSERT_EQ(Run({"list"}), 0) << err.str();
    EXPECT_EQ(out.str(), program + " (the trainer's program folder) holds 3 lists:\n"
                                   "Name         Language  Pairs  Description\n"
                                   "CUT.B1                        (damaged: it ends inside a record)\n"
                                   "DBASIS!1.B1  de          120  German\n"
                                   "RBASIS!1.B1  ru            1  Russian ß\n");
    // The current folder is the program folder when it holds a driver.
    WriteFile("elsewhere/NEDERLND.KXL", "driver");
    // The current folder goes before KWENDRIX_HOME, whose three lists are now not shown. A folder
    // without lists is still a success, with one sentence in place of the table.
    ASSERT_EQ(Run({"list"}), 0) << err.str();
    EXPECT_EQ(out.str(), "The current folder (the trainer's program folder) holds 0 lists.\n");
}

TEST_F(ProgramFolderTest, ListWithoutAProgramFolderNamesWhereItLooked) {
    std::filesystem::current_path(dir / "elsewhere");
    // The folder of KWENDRIX_HOME exists but has no driver, so it does not count. The message
    // names both places in the order they are tried, the current folder first.
    EXPECT_EQ(Run({"list"}), 1);
    EXPECT_TRUE(ErrHas("kxlist: no program folder: none of " + (dir / "elsewhere").string() + ", " + program +
                       " holds a language driver"))
        << err.str();
    EXPECT_EQ(Run({"list", "x"}), 2);
    EXPECT_TRUE(ErrHas("list takes no file")) << err.str();
}

}  // namespace
