// kxlist's text reader on its own: HTML fields and how markup is found, the delimiter found from
// the first records, the row of column headings.
#include <gtest/gtest.h>

#include "tools/kxlist/reader.h"

namespace {

struct HtmlCase {
    const char* html;
    const char* text;
};

// Runs of blanks shrink to one and the ends are trimmed, so two neighbouring div blocks holding a
// and b give "a b" with nothing around it. A non-breaking space becomes a plain blank whether
// written as a name, a number or raw bytes, while a soft hyphen vanishes. References that stand
// for no character, such as 0, the surrogate D800 or 110000, which lies past the last Unicode code
// point, come through letter for letter.
TEST(StripHtmlTest, TagsOutBlocksAsBlanksReferencesDecoded) {
    const HtmlCase cases[] = {
        // field                                   as the list holds it
        {"the <b>apple</b>",                       "the apple"},
        {"a<br>b",                                 "a b"},
        {"a<BR/>b",                                "a b"},
        {"<div>a</div><div>b</div>",               "a b"},
        {"<p>one</p><p>two</p>",                   "one two"},
        {"<ul><li>x</li><li>y</li></ul>",          "x y"},
        {"<span style=\"color: red\">rot</span>",  "rot"},
        {"&amp;&lt;&gt;&quot;&apos;",              "&<>\"'"},
        {"&#65;&#x42;&#X43;",                      "ABC"},
        {"caf&eacute; &oelig;uvre",                "café œuvre"},
        {"a&nbsp;b",                               "a b"},
        {"a\xC2\xA0" "b",                          "a b"},
        {"a&#160;b",                               "a b"},
        {"x&shy;y",                                "xy"},
        {"  a \t  b  ",                            "a b"},
        {"1 < 2",                                  "1 < 2"},
        {"Tom & Jerry;",                           "Tom & Jerry;"},
        {"&bogus; &#0; &#xD800; &#x110000;",       "&bogus; &#0; &#xD800; &#x110000;"},
        {"",                                       ""},
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(StripHtml(c.html), c.text);
    }
}

struct DelimiterCase {
    const char* text;
    char delimiter;
};

// An even split counts for more than the order in the text. In "a, b;c" followed by "d;e" the
// semicolon gives two fields both times, the comma two and then one, so the semicolon wins. Where
// no candidate occurs, as in "plain", the answer is a tab.
TEST(ParseTextListTest, DelimiterFoundFromTheFirstLines) {
    const DelimiterCase cases[] = {
        {"a\tb\nc\td\n", '\t'},
        {"a;b\nc;d\n", ';'},
        {"a,b\nc,d\n", ','},
        {"a|b\nc|d\n", '|'},
        {"a:b\nc:d\n", ':'},
        {"a;b,c\nd;e,f\n", ';'},             // both even: semicolon before comma
        {"\"x;y\",z\n\"p;q\",r\n", ','},     // a delimiter inside quotes does not count
        {"a, b;c\nd;e\n", ';'},              // the one that splits every line the same
        {"a;b\nc;d;e\nf;g\n", ';'},          // uneven: the one found in most lines
        {"# language: de\na|b\n", '|'},      // header lines are not looked at
        {"plain\n", '\t'},
        // A quoted field over several lines is one record: its lines do not decide.
        {"\"a;b\nc;d\ne;f\",x\n\"g\",y\n", ','},
        {"\"<div>a</div>\n<div>b; c</div>\",1\n\"d; e\",2\n", ','},
        {"x,\"1;2\n3\";y\n", ';'},             // the comma is inside a field of the record
    };
    for (const DelimiterCase& c : cases) {
        SCOPED_TRACE(c.text);
        ParsedText parsed = ParseTextList(c.text, ReadOptions{});
        EXPECT_EQ(parsed.delimiter, c.delimiter);
        // True even for "plain", where the tab is only the fallback: the flag tells that neither
        // the options nor a header line named the delimiter.
        EXPECT_TRUE(parsed.delimiterDetected);
    }
    // A delimiter given by the caller wins over what the text suggests: the comma stays although
    // "a;b" holds only a semicolon.
    ReadOptions given;
    given.delimiter = ',';
    ParsedText parsed = ParseTextList("a;b\n", given);
    EXPECT_EQ(parsed.delimiter, ',');
    EXPECT_FALSE(parsed.delimiterDetected);
}

struct MarkupCase {
    const char* field;
    bool markup;
};

// Angle brackets count only when closed and around a known tag name. A lone closing tag is enough,
// but ww, n and bogus in brackets are words of the list. An ampersand needs a known name or a
// number after it, so "AT&T;" stays plain text.
TEST(HoldsMarkupTest, TagsOfHtmlAndCharacterReferencesOnly) {
    const MarkupCase cases[] = {
        // field                              holds markup
        {"der <b>Apfel</b>",                  true},
        {"a<br>b",                            true},
        {"a<BR/>b",                           true},
        {"<div style=\"x\">a</div>",          true},
        {"<img src=\"a.jpg\">",               true},
        {"a</i>",                             true},
        {"<!-- note -->a",                    true},
        {"the&nbsp;apple",                    true},
        {"caf&eacute;",                       true},
        {"&#39;s",                            true},
        {"&#x41;",                            true},
        {"1 < 2",                             false},
        {"zijn <ww>",                         false},
        {"<n> noun",                          false},
        {"a <b",                              false},
        {"<bogus>",                           false},
        {"Tom & Jerry",                       false},
        {"AT&T;",                             false},
        {"&bogus;",                           false},
        {"",                                  false},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(HoldsMarkup(c.field), c.markup);
    }
}

struct HeadingCase {
    const char* firstRow;
    bool headings;
};

// One known name is not enough, because "Front" can itself be a word of the list: with "house"
// beside it the row is kept as a pair. Blanks around a name do not matter.
TEST(ParseTextListTest, ColumnHeadingsFoundOnlyWhenBothFieldsNameColumns) {
    const HeadingCase cases[] = {
        {"Front\tBack", true},
        {"word\ttranslation", true},
        {"Foreign word\tTranslation", true},
        {"Wort\tÜbersetzung", true},
        {"СЛОВО\tПеревод", true},
        {" German \t English ", true},
        {"Front\thouse", false},
        {"Haus\thouse", false},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.firstRow);
        ReadOptions options;
        options.header = HeaderRow::detect;
        ParsedText parsed = ParseTextList(std::string(c.firstRow) + "\nzwei\ttwo\n", options);
        // headerLine counts from 1, and 0 means that no headings were found. The text has two
        // rows, so headings taken out leave one pair and a first row read as words leaves two.
        EXPECT_EQ(parsed.headerLine, c.headings ? 1u : 0u);
        EXPECT_EQ(parsed.pairs.size(), c.headings ? 1u : 2u);
    }
}

TEST(ParseTextListTest, NotesExportColumnsAndHeaderLines) {
    // Note type, deck and guid before the fields, tags after them.
    ParsedText parsed = ParseTextList(
        "#separator:Semicolon\n#html:false\n#guid column:1\n#notetype column:2\n#deck column:3\n"
        "#tags column:6\n#columns:guid;notetype;deck;Front;Back;tags\n"
        "g1;Basic;Deck;<b>eins</b>;one;t\n",
        ReadOptions{});
    ASSERT_FALSE(parsed.syntaxError);
    EXPECT_TRUE(parsed.anki);
    EXPECT_FALSE(parsed.delimiterDetected);
    EXPECT_EQ(parsed.delimiter, ';');
    ASSERT_EQ(parsed.pairs.size(), 1u);
    // The header lines claim columns 1, 2, 3 and 6, so the two left over, 4 and 5, become the
    // foreign word and its translation.
    EXPECT_EQ(parsed.pairs[0].foreign, "<b>eins</b>");   // #html:false: the markup is text
    EXPECT_EQ(parsed.pairs[0].translation, "one");
    // Lines are counted over the whole text, and seven header lines stand before this record.
    EXPECT_EQ(parsed.pairs[0].line, 8u);

    parsed = ParseTextList("#tags column:x\na\tb\n", ReadOptions{});
    ASSERT_TRUE(parsed.syntaxError);
    EXPECT_EQ(parsed.syntaxError->line, 1u);
    EXPECT_EQ(parsed.syntaxError->message, "#tags column: a column number is expected, found \"x\"");
}

}  // namespace
