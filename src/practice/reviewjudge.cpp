// The review mode's answer test: several right answers and the four kinds of near miss.
#include "practice/reviewjudge.h"

#include <algorithm>
#include <array>
#include <span>

#include "driver/messages.h"
#include "keyboard/chartables.h"
#include "lists/languages.h"

namespace {

std::uint8_t Byte(char c) {
    return static_cast<std::uint8_t>(c);
}

// The accented letters of the character set and the letter each is written as without its
// accent. ORDER: code page 437 order; 0x89 stands for ë and the Russian ё alike (both fold to
// e, which also stores the Russian е), 0xD1 is the screen font's ã, 0xFE the Russian Ё. The
// ligatures æ and Æ have no base letter.
struct AccentedLetter {
    std::uint8_t letter;
    std::uint8_t base;
};
constexpr AccentedLetter accentedLetters[] = {
    {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x83, 'a'}, {0x84, 'a'}, {0x85, 'a'}, {0x86, 'a'},
    {0x87, 'c'}, {0x88, 'e'}, {0x89, 'e'}, {0x8A, 'e'}, {0x8B, 'i'}, {0x8C, 'i'}, {0x8D, 'i'},
    {0x8E, 'A'}, {0x8F, 'A'}, {0x90, 'E'}, {0x93, 'o'}, {0x94, 'o'}, {0x95, 'o'}, {0x96, 'u'},
    {0x97, 'u'}, {0x98, 'y'}, {0x99, 'O'}, {0x9A, 'U'}, {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'},
    {0xA3, 'u'}, {0xA4, 'n'}, {0xA5, 'N'}, {0xD1, 'a'}, {0xFE, 'E'},
};

// The accented letters each list language's key layout types. ORDER: the layouts of
// keyboard/listlanguage.cpp (layoutKeys), letter by letter in that table's order; a layout's
// letters without an accent (ß, the Russian letters) are left out. A letter added to a layout
// there belongs here too (tests/practice/reviewjudge_test.cpp checks the two agree).
struct LayoutAccents {
    ListLanguageCode language;
    std::string_view letters;
};
constexpr LayoutAccents layoutAccents[] = {
    {germanLanguage, "\x84\x94\x81\x8E\x99\x9A"},
    {frenchLanguage, "\xA0\x83\x85\x87\x80\x82\x88\x8A\x89\x8C\x93\x96\x97"},
    {russianLanguage, "\x89\xFE"},
    {portugueseLanguage, "\xA0\x82\xA1\xA2\xA3\x87\xD1\x88"},
};

// The leading articles of a language, each as it stands before its noun (or verb: English
// "to"); one ending in an apostrophe is written against the word.
constexpr std::string_view germanArticles[] = {"der", "die", "das", "den", "dem", "des", "ein", "eine", "einen"};
constexpr std::string_view englishArticles[] = {"the", "a", "an", "to"};
constexpr std::string_view frenchArticles[] = {"le", "la", "les", "l'", "un", "une", "des"};
constexpr std::string_view portugueseArticles[] = {"o", "a", "os", "as", "um", "uma", "uns", "umas"};
// The translation side is in the trainer's own languages, English and Dutch.
constexpr std::string_view translationArticles[] = {"the", "a", "an", "to", "de", "het", "een", "'t"};

// What each byte is read as when accents do not count.
using AccentFold = std::array<std::uint8_t, 256>;

AccentFold BuildAccentFold(std::uint8_t listLanguage, bool foreignAsked) {
    AccentFold fold{};
    for (int c = 0; c < 256; ++c) fold[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    std::string_view layout;
    for (const LayoutAccents& accents : layoutAccents)
        if (accents.language == listLanguage) layout = accents.letters;
    for (const AccentedLetter& accented : accentedLetters) {
        // A layout's letter counts with its capital, which the layout may not type itself
        // (the French é has an É).
        const bool inLayout = std::any_of(layout.begin(), layout.end(), [&](char small) {
            return Byte(small) == accented.letter || UpperChar(Byte(small)) == accented.letter;
        });
        if (!foreignAsked || inLayout) fold[accented.letter] = accented.base;
    }
    return fold;
}

// The same letter in either case by the upper-case table (â's capital is A there).
bool SameButCase(std::uint8_t a, std::uint8_t b) {
    return a == b || UpperChar(a) == b || UpperChar(b) == a;
}

enum class FoldedMatch { none, letterCase, accents, caseAndAccents };

// Whether two texts of the same length differ only in case, only in accents, or in both.
FoldedMatch MatchFolded(std::string_view typed, std::string_view right, const AccentFold& fold) {
    if (typed.size() != right.size()) return FoldedMatch::none;
    bool caseOnly = true;
    bool accentsOnly = true;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const std::uint8_t t = Byte(typed[i]);
        const std::uint8_t r = Byte(right[i]);
        if (t == r) continue;
        const std::uint8_t baseT = fold[t];
        const std::uint8_t baseR = fold[r];
        if (!SameButCase(t, r)) caseOnly = false;
        if (baseT != baseR) accentsOnly = false;
        if (!SameButCase(baseT, baseR)) return FoldedMatch::none;
    }
    if (caseOnly) return FoldedMatch::letterCase;
    if (accentsOnly) return FoldedMatch::accents;
    return FoldedMatch::caseAndAccents;
}

struct ArticleSplit {
    std::string article;   // upper-cased, empty when the text starts with none
    std::string_view rest;
};

ArticleSplit SplitArticle(std::string_view text, std::uint8_t listLanguage, bool foreignAsked) {
    std::span<const std::string_view> articles;
    if (!foreignAsked) {
        articles = translationArticles;
    } else {
        switch (listLanguage) {
        case germanLanguage: articles = germanArticles; break;
        case englishLanguage: articles = englishArticles; break;
        case frenchLanguage: articles = frenchArticles; break;
        case portugueseLanguage: articles = portugueseArticles; break;
        default: break;   // no language, Russian: no articles
        }
    }
    const std::string upper = UpperText(text);
    for (std::string_view article : articles) {
        if (text.size() <= article.size() || upper.compare(0, article.size(), UpperText(article)) != 0)
            continue;
        if (article.back() != '\'' && text[article.size()] != ' ') continue;
        const std::string_view rest = TrimBlanks(text.substr(article.size()));
        if (rest.empty()) continue;
        return {UpperText(article), rest};
    }
    return {"", text};
}

bool DiffersInArticleOnly(std::string_view typed, std::string_view right, std::uint8_t listLanguage,
                          bool foreignAsked) {
    const ArticleSplit t = SplitArticle(typed, listLanguage, foreignAsked);
    const ArticleSplit r = SplitArticle(right, listLanguage, foreignAsked);
    return t.article != r.article && t.rest == r.rest;
}

// A letter of the trainer's character set: Latin, accented, the screen font's ã and Russian
// letters, and in a Russian word the digit 3 that stores З.
bool IsLetter(std::uint8_t c, bool russianWord) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0x80 && c <= 0x9A) ||
           (c >= 0xA0 && c <= 0xA5) || c >= 0xD1 || (russianWord && c == '3');
}

// Letters of the word of `right` around its characters first..last-1 (an empty range is the
// gap before `first`): blanks bound a word, so a slip on a blank takes the words on both sides.
int WordLetters(std::string_view right, std::size_t first, std::size_t last) {
    while (first > 0 && right[first - 1] != ' ') --first;
    while (last < right.size() && right[last] != ' ') ++last;
    const std::string_view word = right.substr(first, last - first);
    const bool russianWord = HoldsRussianOnlyLetter(word);
    return static_cast<int>(std::count_if(word.begin(), word.end(),
                                          [&](char c) { return IsLetter(Byte(c), russianWord); }));
}

// Whether typed is one edit from right (a character changed, missing or extra, or two
// neighbours swapped: optimal-string-alignment distance 1) inside a word of more than four
// letters.
bool OneSlipInLongWord(std::string_view typed, std::string_view right) {
    const std::size_t n = typed.size();
    const std::size_t m = right.size();
    if (n > m + 1 || m > n + 1) return false;
    std::size_t p = 0;
    while (p < n && p < m && typed[p] == right[p]) ++p;
    std::size_t first = p;
    std::size_t last = p;
    if (n == m) {
        if (p == n) return false;
        if (typed.substr(p + 1) == right.substr(p + 1)) {
            last = p + 1;
        } else if (p + 1 < n && typed[p] == right[p + 1] && typed[p + 1] == right[p] &&
                   typed.substr(p + 2) == right.substr(p + 2)) {
            last = p + 2;
        } else {
            return false;
        }
    } else if (n == m + 1) {
        if (typed.substr(p + 1) != right.substr(p)) return false;   // the extra one before right[p]
    } else {
        if (typed.substr(p) != right.substr(p + 1)) return false;
        last = p + 1;
    }
    return WordLetters(right, first, last) > 4;
}

}  // namespace

std::string_view TrimBlanks(std::string_view answer) {
    const std::size_t first = answer.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return answer.substr(first, answer.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> RightAnswers(std::string_view side) {
    std::vector<std::string> answers{std::string(TrimBlanks(side))};
    constexpr std::string_view separators[] = {", ", "; ", " / "};
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at < side.size();) {
        std::size_t length = 0;
        for (std::string_view separator : separators)
            if (side.substr(at, separator.size()) == separator) length = separator.size();
        if (length == 0) {
            ++at;
            continue;
        }
        parts.emplace_back(side.substr(start, at - start));
        at += length;
        start = at;
    }
    if (parts.empty()) return answers;
    parts.emplace_back(side.substr(start));
    for (const std::string& part : parts) {
        const std::string_view trimmed = TrimBlanks(part);
        if (!trimmed.empty()) answers.emplace_back(trimmed);
    }
    return answers;
}

ReviewJudgement JudgeReviewAnswer(std::string_view typed, std::string_view expected,
                                  std::uint8_t listLanguage, bool foreignAsked) {
    typed = TrimBlanks(typed);
    if (typed.empty()) return {};
    const std::vector<std::string> answers = RightAnswers(expected);
    if (std::find(answers.begin(), answers.end(), typed) != answers.end())
        return {GradeGood, NearMiss::none};

    // The kinds in the order of the header: the first that any answer allows decides.
    const AccentFold fold = BuildAccentFold(listLanguage, foreignAsked);
    constexpr FoldedMatch foldedOrder[] = {FoldedMatch::letterCase, FoldedMatch::accents,
                                           FoldedMatch::caseAndAccents};
    for (FoldedMatch kind : foldedOrder)
        for (const std::string& answer : answers)
            if (MatchFolded(typed, answer, fold) == kind)
                return {GradeHard,
                        kind == FoldedMatch::letterCase ? NearMiss::letterCase : NearMiss::accents};
    for (const std::string& answer : answers)
        if (DiffersInArticleOnly(typed, answer, listLanguage, foreignAsked))
            return {GradeHard, NearMiss::article};
    for (const std::string& answer : answers)
        if (OneSlipInLongWord(typed, answer)) return {GradeHard, NearMiss::oneLetter};
    return {};
}

int NearMissMessage(NearMiss reason) {
    switch (reason) {
    case NearMiss::letterCase: return msgNearMissCase;
    case NearMiss::accents: return msgNearMissAccents;
    case NearMiss::article: return msgNearMissArticle;
    case NearMiss::oneLetter: return msgNearMissOneLetter;
    case NearMiss::none: break;
    }
    return -1;
}
