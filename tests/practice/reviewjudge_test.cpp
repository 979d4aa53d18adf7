// Tests of the review mode's answer test: right answers, the near misses and what stays wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/chartables.h"
#include "keyboard/listlanguage.h"
#include "lists/languages.h"
#include "platform/scripted.h"
#include "practice/reviewjudge.h"
#include "support/fixture.h"

namespace {

// Short names keep a case on one row. Exact answers expect GradeGood, near misses GradeHard and
// the rest GradeAgain; no row expects GradeEasy.
constexpr int right = GradeGood;
constexpr int nearly = GradeHard;
constexpr int wrong = GradeAgain;
// This value goes with right and wrong answers alike, so a reason says something only beside a
// nearly grade.
constexpr NearMiss none = NearMiss::none;
constexpr NearMiss letterCase = NearMiss::letterCase;
constexpr NearMiss accents = NearMiss::accents;
constexpr NearMiss article = NearMiss::article;
constexpr NearMiss oneLetter = NearMiss::oneLetter;
// The side decides which rules apply. A typed foreign word is judged by the accents and articles
// of the list's language, a typed translation by every accent and by the Dutch and English
// articles, whatever that language is.
constexpr bool foreign = true;        // the foreign word is typed
constexpr bool translation = false;   // the translation is typed

struct JudgeCase {
    const char* why;
    const char* typed;
    // Both texts are bytes of the screen's code page and font, so letters outside ASCII are
    // written as hex escapes. A literal is cut after an escape if the next letter is also a hex
    // digit: in "M\x84" "dchen" the escape would otherwise swallow the d and the c.
    const char* expected;
    std::uint8_t language;
    bool side;
    int grade;
    NearMiss reason;
};

// The EXPECT checks let the loop go on after a failure, so one run reports every failing row, each
// named by its why text.
void CheckCases(const std::vector<JudgeCase>& cases) {
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.why);
        const ReviewJudgement judgement = JudgeReviewAnswer(c.typed, c.expected, c.language, c.side);
        EXPECT_EQ(judgement.grade, c.grade);
        EXPECT_EQ(judgement.reason, c.reason);
    }
}

// An answer is right if, without the blanks at its ends, it equals the whole trimmed side or one
// of its parts. A comma splits only with a blank after it, so "dog,hound" stays one answer, which
// dog does not match. An empty answer is wrong even for an empty side: RightAnswers gives {""}
// there, so comparing alone would call it right.
TEST(ReviewJudge, RightIsTheSideOrOneOfItsParts) {
    CheckCases({
        // why                                typed            expected                language          side         grade  reason
        {"the side itself",                   "Hund",          "Hund",                 germanLanguage,   foreign,     right, none},
        {"blanks at the ends are not seen",   "  Hund ",       "Hund",                 germanLanguage,   foreign,     right, none},
        {"the side's own end blanks neither", "Hund",          " Hund  ",              germanLanguage,   foreign,     right, none},
        {"first part of a comma list",        "Hund",          "Hund, K\x94ter",       germanLanguage,   foreign,     right, none},
        {"second part of a comma list",       "K\x94ter",      "Hund, K\x94ter",       germanLanguage,   foreign,     right, none},
        {"the whole side with its parts",     "Hund, K\x94ter","Hund, K\x94ter",       germanLanguage,   foreign,     right, none},
        {"a part after a semicolon",          "hound",         "dog; hound",           englishLanguage,  foreign,     right, none},
        {"a part after a slash",              "hound",         "dog / hound",          englishLanguage,  foreign,     right, none},
        {"parts of three kinds",              "cur",           "dog, hound; mutt / cur", englishLanguage, foreign,    right, none},
        {"parts are trimmed of blanks",       "hound",         "dog ,   hound  ",      englishLanguage,  translation, right, none},
        {"a comma without a blank splits not","dog",           "dog,hound",            englishLanguage,  translation, wrong, none},
        {"two parts typed as one are wrong",  "dog hound",     "dog; hound",           englishLanguage,  translation, wrong, none},
        {"an empty answer",                   "",              "Hund",                 germanLanguage,   foreign,     wrong, none},
        {"only blanks",                       "   ",           "Hund",                 germanLanguage,   foreign,     wrong, none},
        {"an empty answer to an empty side",  "",              "",                     germanLanguage,   foreign,     wrong, none},
        {"another word",                      "Katze",         "Hund",                 germanLanguage,   foreign,     wrong, none},
    });
}

// Case is ignored by way of the program's own upper-case table, not just for ASCII: 0x84 pairs
// with 0x8E, and Russian letters pair with capitals that are stored as Latin letters, such as 0xE6
// with B.
TEST(ReviewJudge, OnlyLetterCaseDiffers) {
    // The last row keeps near misses from adding up: katse differs from Katze by the case of the k
    // and by an s for the z. Each alone would be nearly right, both together are wrong. It also
    // shows that the one-letter rule does not ignore case.
    CheckCases({
        {"small for capital",                 "hund",          "Hund",                 germanLanguage,   foreign,     nearly, letterCase},
        {"all capitals",                      "HUND",          "Hund",                 germanLanguage,   translation, nearly, letterCase},
        {"accented capital of the code page", "\x8Epfel",      "\x84pfel",             germanLanguage,   foreign,     nearly, letterCase},
        {"against one part",                  "k\x94ter",      "Hund, K\x94ter",       germanLanguage,   foreign,     nearly, letterCase},
        // ЁЛКА for ёлка: the font's capitals, 0xFE for yo, K and A stored as Latin letters
        {"Russian capitals",                  "\xFE\xD7KA",    "\x89\xEE\xED" "a",     russianLanguage,  foreign,     nearly, letterCase},
        // ВОДА for вода: the capital В is stored as B
        {"Russian look-alike capitals",       "BO\xD4" "A",    "\xE6o\xE8" "a",        russianLanguage,  foreign,     nearly, letterCase},
        // the upper-case table has no Â: A is its capital, while a is another letter
        {"the table's capital of a-circumflex","PATE",      "p\x83te",              frenchLanguage,   foreign,     nearly, letterCase},
        {"case and a slip together",          "katse",         "Katze",                germanLanguage,   foreign,     wrong,  none},
    });
}

// On the foreign side only accents that the list's own layout can type are forgiven, so "resume"
// for "r\x82sum\x82" is nearly right in a French list and wrong in a German one. A wrong accent
// counts like a missing one. On the translation side the list's language plays no part.
TEST(ReviewJudge, OnlyTheAccentsOfTheListsLayoutDiffer) {
    // The rows refused for their layout must not be caught by the one-letter rule instead.
    // "resume" lacks two accents, which makes two changes, and "caf\x82" has only four letters,
    // too few for that rule. "Strasse" for the sharp s is also two steps, a changed letter and an
    // added one.
    CheckCases({
        {"German umlaut left out",            "Madchen",       "M\x84" "dchen",        germanLanguage,   foreign,     nearly, accents},
        {"German capital umlaut left out",    "Apfel",         "\x8Epfel",             germanLanguage,   foreign,     nearly, accents},
        {"French acute accents",              "resume",        "r\x82sum\x82",         frenchLanguage,   foreign,     nearly, accents},
        {"French e-grave for e-acute",        "r\x8Asum\x82",  "r\x82sum\x82",         frenchLanguage,   foreign,     nearly, accents},
        {"French capital of a layout letter", "Ecole",         "\x90" "cole",          frenchLanguage,   foreign,     nearly, accents},
        {"French cedilla",                    "garcon",        "gar\x87on",            frenchLanguage,   foreign,     nearly, accents},
        // елка for ёлка
        {"Russian ye for yo",                 "e\xEE\xED" "a", "\x89\xEE\xED" "a",     russianLanguage,  foreign,     nearly, accents},
        // Елка for Ёлка
        {"Russian capital Ye for Yo",         "E\xEE\xED" "a", "\xFE\xEE\xED" "a",     russianLanguage,  foreign,     nearly, accents},
        // maca for maçã: the screen font's a-tilde
        {"Portuguese tilde and cedilla",      "maca",          "ma\x87\xD1",           portugueseLanguage, foreign,   nearly, accents},
        {"Portuguese circumflex",             "voce",          "voc\x88",              portugueseLanguage, foreign,   nearly, accents},
        {"two parts, the second",             "Kase",          "Brot, K\x84se",        germanLanguage,   foreign,     nearly, accents},
        {"not in the German layout",          "resume",        "r\x82sum\x82",         germanLanguage,   foreign,     wrong,  none},
        {"English lists have no layout",      "cafe",          "caf\x82",              englishLanguage,  foreign,     wrong,  none},
        {"Russian layout: no e-acute",        "resume",        "r\x82sum\x82",         russianLanguage,  foreign,     wrong,  none},
        {"translation side: every accent",    "resume",        "r\x82sum\x82",         germanLanguage,   translation, nearly, accents},
        {"translation side: n-tilde",         "espanol",       "espa\xA4ol",           englishLanguage,  translation, nearly, accents},
        {"translation side: i-diaeresis",     "ruine",         "ru\x8Bne",             noLanguage,       translation, nearly, accents},
        {"an accent is not a capital",        "p\x85te",       "p\x83te",              frenchLanguage,   foreign,     nearly, accents},
        {"a letter of its own: sharp s",      "Strasse",       "Stra\xE1" "e",         germanLanguage,   foreign,     wrong,  none},
        {"accents and a slip together",       "Madchem",       "M\x84" "dchen",        germanLanguage,   foreign,     wrong,  none},
    });
}

// Case and accents are the two kinds that may go together, and the reason given is then the
// accents. MADCHEN matches once both case and umlaut are ignored. The layout still sets the limit:
// RESUME stays wrong in a German list, because the e-acute is not forgiven there.
TEST(ReviewJudge, CaseAndAccentsTogetherAreStillNearlyRight) {
    CheckCases({
        {"small e for capital E-acute",       "ecole",         "\x90" "cole",          frenchLanguage,   foreign,     nearly, accents},
        {"capitals without umlaut",           "MADCHEN",       "M\x84" "dchen",        germanLanguage,   foreign,     nearly, accents},
        {"small a for capital A-umlaut",      "apfel",         "\x8Epfel",             germanLanguage,   foreign,     nearly, accents},
        // ЕЛКА for ёлка
        {"Russian capitals without yo",       "E\xD7KA",       "\x89\xEE\xED" "a",     russianLanguage,  foreign,     nearly, accents},
        {"outside the layout still wrong",    "RESUME",        "r\x82sum\x82",         germanLanguage,   foreign,     wrong,  none},
    });
}

// A leading article may be missing, added or exchanged, and what follows it must then match
// exactly, case included: "hund" for "der Hund" is wrong. The article itself may be in capitals,
// as "Das Kind" for "ein Kind" shows.
TEST(ReviewJudge, OnlyTheLeadingArticleDiffers) {
    // An article counts only with a blank and a word after it, except for the elided l', which
    // joins its word. So the Die in Dieb is left alone and only "die Dieb" loses its article,
    // which makes the two equal. A lone "der" is not stripped down to nothing.
    CheckCases({
        {"German article missing",            "Hund",          "der Hund",             germanLanguage,   foreign,     nearly, article},
        {"German article of another gender",  "die Hund",      "der Hund",             germanLanguage,   foreign,     nearly, article},
        {"German article too many",           "der Hund",      "Hund",                 germanLanguage,   foreign,     nearly, article},
        {"indefinite for definite",           "eine Katze",    "die Katze",            germanLanguage,   foreign,     nearly, article},
        {"a capital article is an article",   "Das Kind",      "ein Kind",             germanLanguage,   foreign,     nearly, article},
        {"against one part",                  "Katze",         "der Kater, die Katze", germanLanguage,   foreign,     nearly, article},
        {"French elided article missing",     "homme",         "l'homme",              frenchLanguage,   foreign,     nearly, article},
        {"French full for elided",            "le homme",      "l'homme",              frenchLanguage,   foreign,     nearly, article},
        {"French plural",                     "des chats",     "les chats",            frenchLanguage,   foreign,     nearly, article},
        {"Portuguese article missing",        "casa",          "a casa",               portugueseLanguage, foreign,   nearly, article},
        {"Portuguese plural",                 "uns livros",    "os livros",            portugueseLanguage, foreign,   nearly, article},
        {"English verb without to",           "go",            "to go",                englishLanguage,  foreign,     nearly, article},
        {"English a for the",                 "a dog",         "the dog",              englishLanguage,  foreign,     nearly, article},
        {"translation side: Dutch",           "huis",          "het huis",             germanLanguage,   translation, nearly, article},
        {"translation side: Dutch 't",        "'t huis",       "het huis",             frenchLanguage,   translation, nearly, article},
        {"translation side: English",         "the house",     "a house",              russianLanguage,  translation, nearly, article},
        {"Russian has no articles",           "the dom",       "dom",                  russianLanguage,  foreign,     wrong,  none},
        {"German article on the Dutch side",  "der Hund",      "Hund",                 germanLanguage,   translation, wrong,  none},
        {"French article on a German list",   "la Katze",      "die Katze",            germanLanguage,   foreign,     wrong,  none},
        {"an article alone is no article",    "der",           "der Hund",             germanLanguage,   foreign,     wrong,  none},
        {"an article needs its blank",        "Dieb",          "die Dieb",             germanLanguage,   foreign,     nearly, article},
        {"article and case together",         "hund",          "der Hund",             germanLanguage,   foreign,     wrong,  none},
        {"article and a slip together",       "Katse",         "die Katze",            germanLanguage,   foreign,     wrong,  none},
    });
}

// A slip is one letter changed, missing or added, or two neighbours swapped. It is forgiven only
// in a word of at least five letters, counted in the expected text: "Haus" for "Hause" passes with
// four typed letters, while "Hunde" for "Hund" fails with five.
TEST(ReviewJudge, OneSlipInAWordOfMoreThanFourLetters) {
    // With several words the length of the word that holds the slip decides, not that of the whole
    // answer: elephant has eight letters, cat only three. What counts as a letter depends on the
    // language. In a Russian list a stored 3 is one, so the word has six letters; in a German list
    // "3BE3A" has only B, E and A. Likewise "irm\xD1s" reaches five letters only because 0xD1
    // counts.
    CheckCases({
        {"one letter changed",                "Katse",         "Katze",                germanLanguage,   foreign,     nearly, oneLetter},
        {"one letter missing",                "Kaze",          "Katze",                germanLanguage,   foreign,     nearly, oneLetter},
        {"one letter too many",               "Katzze",        "Katze",                germanLanguage,   foreign,     nearly, oneLetter},
        {"two neighbours swapped",            "Katez",         "Katze",                germanLanguage,   foreign,     nearly, oneLetter},
        {"first letter changed",              "Latze",         "Katze",                germanLanguage,   foreign,     nearly, oneLetter},
        {"last letter missing",               "Haus",          "Hause",                germanLanguage,   foreign,     nearly, oneLetter},
        {"four letters: a change is wrong",   "Hand",          "Hund",                 germanLanguage,   foreign,     wrong,  none},
        {"four letters: a swap is wrong",     "Hnud",          "Hund",                 germanLanguage,   foreign,     wrong,  none},
        {"four letters: a letter too many",   "Hunde",         "Hund",                 germanLanguage,   foreign,     wrong,  none},
        {"two slips",                         "Katsse",        "Katze",                germanLanguage,   foreign,     wrong,  none},
        {"a swap of letters further apart",   "Kezta",         "Katze",                germanLanguage,   foreign,     wrong,  none},
        {"in the long word of two",           "the elephnat",  "the elephant",         englishLanguage,  translation, nearly, oneLetter},
        {"in the short word of two",          "the bat",       "the cat",              englishLanguage,  translation, wrong,  none},
        {"a blank left out joins the words",  "icecream",      "ice cream",            englishLanguage,  translation, nearly, oneLetter},
        {"a blank too many before a short word","a  cat",      "a cat",                englishLanguage,  translation, wrong,  none},
        {"punctuation is no letter",          "Hund.",         "Hund!",                germanLanguage,   foreign,     wrong,  none},
        {"against one part",                  "pupy",          "dog; puppy",           englishLanguage,  translation, nearly, oneLetter},
        // сабака for собака
        {"a Russian word",                    "ca\xE5" "a\xED" "a", "co\xE5" "a\xED" "a", russianLanguage, foreign,   nearly, oneLetter},
        // ЗВЕЗДО for ЗВЕЗДА: the stored 3s are letters of a Russian word
        {"Russian Ze stored as the digit 3",  "3BE3\xD4O",     "3BE3\xD4" "A",         russianLanguage,  foreign,     nearly, oneLetter},
        {"digits are no letters elsewhere",   "3BE3X",         "3BE3A",                germanLanguage,   foreign,     wrong,  none},
        // a letter of the font changed in a Portuguese word: irmão for irmãs
        {"a Portuguese word",                 "irm\xD1o",      "irm\xD1s",             portugueseLanguage, foreign,   nearly, oneLetter},
    });
}

// One answer can meet several rules, so their order settles the reason: case, accents, article,
// one letter. "katze" for "Katze" is also a single changed letter in a word of five; if the
// one-letter rule came first, the reason would be oneLetter.
TEST(ReviewJudge, TheEarlierKindOfNearMissIsTheOneSaid) {
    CheckCases({
        {"case, though also one letter",      "katze",         "Katze",                germanLanguage,   foreign,     nearly, letterCase},
        {"accent, though also one letter",    "Kase",          "K\x84se",              germanLanguage,   foreign,     nearly, accents},
        {"article, though also one letter",   "den Hund",      "der Hund",             germanLanguage,   foreign,     nearly, article},
        {"a case part before a slip part",    "katze",         "Katse, Katze",         germanLanguage,   foreign,     nearly, letterCase},
    });
}

// RightAnswers gives the whole trimmed side first and then its trimmed parts from left to right. A
// side that does not split is listed once, not again as its own part. The three separators rank
// alike, so "a; b / c, d" falls into four parts in one go. A slash without blanks, as in "and/or",
// does not split.
TEST(ReviewJudge, SidesSplitIntoTheirParts) {
    struct SplitCase {
        const char* side;
        // Compared as a whole vector, so the order and the number of answers count as well as
        // their text.
        std::vector<std::string> answers;
    };
    // In "a, " the trimmed whole is "a,", yet the part "a" is still found, although the blank that
    // makes the comma a separator is gone from the trimmed text. Only the ends are trimmed: "x ,
    // y" keeps its inner blanks as a whole and loses them in its parts.
    const SplitCase cases[] = {
        {"Hund", {"Hund"}},
        {"  Hund ", {"Hund"}},
        {"Hund, K\x94ter", {"Hund, K\x94ter", "Hund", "K\x94ter"}},
        {"a; b / c, d", {"a; b / c, d", "a", "b", "c", "d"}},
        {" x ,  y ", {"x ,  y", "x", "y"}},
        {"and/or", {"and/or"}},
        {"a, ", {"a,", "a"}},          // an empty part is no answer
        {"", {""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(RightAnswers(c.side), c.answers);
    }
}

// Unlike the tables above, this test needs the scripted fixture, because the list language is
// chosen by a queued key.
class ReviewJudgeLayouts : public ScriptedTest {};

// Every accented letter a layout types has one plain letter that judges as nearly right for it
// on that list's foreign side (in either case: â's capital is A); the layouts' letters of their
// own (ß, the Russian letters) have none.
TEST_F(ReviewJudgeLayouts, EveryAccentedLetterOfALayoutHasItsBaseLetter) {
    // English is not among them: its lists have no layout and so no accented letters to check.
    const std::uint8_t languages[] = {germanLanguage, frenchLanguage, russianLanguage, portugueseLanguage};
    for (std::uint8_t language : languages) {
        SCOPED_TRACE(static_cast<int>(language));
        // The menu key is the digit one above the language's number, so language 0 is chosen with
        // 1. This holds for a single digit only.
        QueueKeys(std::string(1, static_cast<char>('1' + language)));
        ChooseListLanguage(false, false);
        // The key maps read next belong to the language just chosen. With another one the letters
        // would be judged by the wrong layout, so the test stops here.
        ASSERT_EQ(listLanguage, language);
        std::vector<std::uint8_t> letters(controlKeyMap.begin(), controlKeyMap.end());
        letters.insert(letters.end(), extendedKeyMap.begin(), extendedKeyMap.end());
        int accented = 0;
        for (std::uint8_t letter : letters) {
            // A 0 marks a key to which the layout gives no letter.
            if (letter == 0) continue;
            SCOPED_TRACE(static_cast<int>(letter));
            const std::string layoutLetter(1, static_cast<char>(letter));
            // 0xE1 is the sharp s. 0xFE, the capital yo, is excepted from the Russian letters
            // because plain E is nearly right for it, as in the accents table above.
            const bool ownLetter = letter == 0xE1 || (HoldsRussianOnlyLetter(layoutLetter) && letter != 0xFE);
            int bases = 0;
            // With a single letter on each side the one-letter rule cannot apply, since it needs
            // five, nor can the article rule, since an article alone is none. A GradeHard here
            // therefore comes from accents or case. A plain letter adds one at most, even if both
            // its small and its capital form are nearly right.
            for (char plain = 'a'; plain <= 'z'; ++plain) {
                const std::string small(1, plain);
                const std::string capital = UpperText(small);
                if (JudgeReviewAnswer(small, layoutLetter, language, true).grade == GradeHard ||
                    JudgeReviewAnswer(capital, layoutLetter, language, true).grade == GradeHard)
                    ++bases;
            }
            // For an accented letter, 0 would mean that its base letter is not known to the judge,
            // and 2 or more that unrelated letters are taken for each other.
            EXPECT_EQ(bases, ownLetter ? 0 : 1);
            if (!ownLetter) ++accented;
        }
        // Keeps the test from passing on empty key maps, or on a layout whose letters were all
        // taken for letters of their own.
        EXPECT_GT(accented, 0);
    }
}

}  // namespace
