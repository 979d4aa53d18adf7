// The trainer's bytes as UTF-8 text and back: NFC, stress accents, the nearest storable letters.
#include "tools/kxlist/characters.h"

#include <unictype.h>
#include <uniname.h>
#include <uninorm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "keyboard/chartables.h"
#include "lists/languages.h"
#include "platform/keys.h"

namespace {

bool IsCyrillic(char32_t ch) { return ch >= 0x400 && ch <= 0x4FF; }

// Every Unicode space (U+00A0, U+2009, U+202F, U+3000 ...): what a reader sees as a blank.
bool IsUnicodeSpace(char32_t ch) { return uc_is_general_category(ch, UC_CATEGORY_Z); }

// The code 1..31 or 127 whose code page 437 glyph the character is (§ is 21), or -1. The
// export writes these codes as their glyphs, so reading the glyph gives the code back.
int ControlCodeOfGlyph(char32_t ch) {
    for (int code = 1; code < 128; code = code == 31 ? 127 : code + 1)
        if (UnicodeFromCp437(static_cast<std::uint8_t>(code), false) == ch) return code;
    return -1;
}

// The trainer's byte of one character, or -1. A byte counts only when the export writes it as
// this character again: with the screen font, 209-255 are its letters, so α or Γ have no byte.
int TrainerByte(char32_t ch) {
    if (IsUnicodeSpace(ch)) return ' ';
    if (ch == U'\t' || ch == U'\n' || ch == U'\r' || ch == U'\v' || ch == U'\f') return ' ';
    if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
    if (ch < 0x20 || ch == 0x7F) return -1;   // raw control codes are no text
    int byte = TrainerByteFromUnicode(ch);
    if (byte > 0 && (UnicodeFromCp437(static_cast<std::uint8_t>(byte), true) == ch || IsCyrillic(ch)))
        return byte;
    return ControlCodeOfGlyph(ch);
}

std::u32string Normalized(uninorm_t form, const std::u32string& text) {
    if (text.empty()) return text;
    std::size_t length = 0;
    std::uint32_t* result = u32_normalize(form, reinterpret_cast<const std::uint32_t*>(text.data()), text.size(),
                                          nullptr, &length);
    if (result == nullptr) return text;   // out of memory: the text as it is
    std::u32string normalized(reinterpret_cast<const char32_t*>(result), length);
    std::free(result);
    return normalized;
}

// Letters without a decomposition that leads to a storable letter, and signs that word
// processors put in place of plain ones, each by one of the same meaning: the single guillemets
// are quotation marks, not the signs < and >; the middle dot is written as the point that
// French and Catalan spelling put in its place (étudiant.e.s, l.l).
struct NearestLetters {
    char32_t ch;
    const char* by;
};
constexpr NearestLetters nearestLetters[] = {
    {U'œ', "oe"}, {U'Œ', "OE"}, {U'ø', "o"},  {U'Ø', "O"},   {U'ł', "l"},  {U'Ł', "L"},
    {U'đ', "d"},  {U'Đ', "D"},  {U'ð', "d"},  {U'Ð', "D"},   {U'þ', "th"}, {U'Þ', "TH"},
    {U'ı', "i"},  {U'ẞ', "SS"}, {U'ĳ', "ij"}, {U'Ĳ', "IJ"},  {U'‘', "'"},  {U'’', "'"},
    {U'‚', "'"},  {U'‹', "'"},  {U'›', "'"},  {U'“', "\""},  {U'”', "\""}, {U'„', "\""},
    {U'‐', "-"},  {U'‑', "-"},  {U'–', "-"},  {U'—', "-"},   {U'…', "..."}, {U'€', "EUR"},
    {U'×', "x"},  {U'©', "(c)"}, {U'®', "(R)"}, {U'™', "TM"}, {U'·', "."},
};

// The trainer's bytes of a whole text, or false when a character has none.
bool TrainerBytes(const std::u32string& text, std::string& bytes) {
    bytes.clear();
    for (char32_t ch : text) {
        int byte = TrainerByte(ch);
        if (byte <= 0) return false;
        bytes.push_back(static_cast<char>(byte));
    }
    return true;
}

// Whether the character's own decomposition is a superscript or subscript form: x² is not x2.
bool IsRaisedOrLowered(char32_t ch) {
    int tag = -1;
    ucs4_t parts[UC_DECOMPOSITION_MAX_LENGTH];
    if (uc_decomposition(ch, &tag, parts) < 0) return false;
    return tag == UC_DECOMP_SUPER || tag == UC_DECOMP_SUB;
}

// The nearest storable letters of a character: the table, else its decomposition with accents
// taken off from the last until what is left can be stored (ǘ becomes ü, Ê becomes E). Only a
// letter loses its accents: a sign with a mark over it is another sign (≠ is not =).
bool NearestStorable(char32_t ch, std::string& bytes, std::string& utf8) {
    // An accent left over after NFC has no letter to sit on that the trainer has: left out.
    if (uc_is_general_category(ch, UC_CATEGORY_M)) {
        bytes.clear();
        utf8.clear();
        return true;
    }
    for (const NearestLetters& nearest : nearestLetters) {
        if (nearest.ch == ch) {
            bytes = utf8 = nearest.by;
            return true;
        }
    }
    if (IsRaisedOrLowered(ch)) return false;
    std::u32string decomposed = Normalized(UNINORM_NFKD, std::u32string(1, ch));
    const bool letter = uc_is_general_category(ch, UC_CATEGORY_L);
    while (letter && decomposed.size() > 1 && uc_combining_class(decomposed.back()) != 0) {
        decomposed.pop_back();
        std::u32string composed = Normalized(UNINORM_NFC, decomposed);
        if (TrainerBytes(composed, bytes)) {
            utf8.clear();
            for (char32_t letter : composed) AppendUtf8(utf8, letter);
            return true;
        }
    }
    // A compatibility form of plain letters (ﬁ, ½ has a byte of its own).
    if (decomposed.size() > 1 || decomposed[0] != ch) {
        std::u32string composed = Normalized(UNINORM_NFC, decomposed);
        if (TrainerBytes(composed, bytes)) {
            utf8.clear();
            for (char32_t letter : composed) AppendUtf8(utf8, letter);
            return true;
        }
    }
    return false;
}

// Drops U+0300 and U+0301 on Cyrillic letters (in decomposed text): in Russian learning material
// they only mark the stressed vowel, and the trainer has no such letters.
std::u32string WithoutStressAccents(const std::u32string& decomposed, std::size_t& dropped) {
    std::u32string kept;
    kept.reserve(decomposed.size());
    char32_t base = 0;
    for (char32_t ch : decomposed) {
        if (uc_combining_class(ch) == 0) base = ch;
        if ((ch == U'\u0300' || ch == U'\u0301') && IsCyrillic(base)) {
            ++dropped;
            continue;
        }
        kept.push_back(ch);
    }
    return kept;
}

// Whether NFC and the dropping of stress accents would leave the text as it is: no character
// from the combining accents on, except Cyrillic letters whose decomposition has no grave or
// acute accent. Most words are such, and normalising them would be most of the reading's time.
bool AlreadyNormal(const std::u32string& text) {
    for (char32_t ch : text) {
        if (ch < 0x300) continue;
        bool accented = ch == U'Ѐ' || ch == U'Ѓ' || ch == U'Ќ' || ch == U'Ѝ' || ch == U'ѐ' || ch == U'ѓ' ||
                        ch == U'ќ' || ch == U'ѝ';
        if (!IsCyrillic(ch) || accented) return false;
    }
    return true;
}

// Whether a character shows as itself: not a space, an accent alone, a control or a format
// character (U+00AD, U+200B).
bool IsVisible(char32_t ch) {
    return !uc_is_general_category(ch, UC_CATEGORY_M) && !uc_is_general_category(ch, UC_CATEGORY_C) &&
           !uc_is_general_category(ch, UC_CATEGORY_Z);
}

// A character as the summary prints it: itself where it can be seen, else its code and name.
std::string ShownCharacter(char32_t ch) {
    if (!IsVisible(ch)) return DescribeCharacter(ch);
    std::string text;
    AppendUtf8(text, ch);
    return text;
}

bool IsLetterByte(std::uint8_t byte) { return uc_is_general_category(UnicodeFromCp437(byte, true), UC_CATEGORY_L); }

// A letter of the Latin alphabet that no Russian letter looks like: b, d, f, é, ß, ã ...
bool IsLatinOnlyByte(std::uint8_t byte) {
    return IsLetterByte(byte) && !IsCyrillic(UnicodeFromCp437(byte, true)) &&
           CharacterInWord(byte, true) == CharacterInWord(byte, false);
}

// One word of a Russian list's foreign side. A word with a Latin-only letter and no letter
// only Russian has is Latin; any other is Russian. In a word of letters with no digit but 3 a
// 3 that a letter follows (ЗК, ГАЗЕТА) is the letter 3; last or beside other digits (A3, 1930)
// it is the digit.
void AppendRussianWord(std::string& out, std::string_view word) {
    bool latin = false, otherDigit = false;
    for (char c : word) {
        auto byte = static_cast<std::uint8_t>(c);
        latin = latin || IsLatinOnlyByte(byte);
        otherDigit = otherDigit || (c >= '0' && c <= '9' && c != '3');
    }
    if (latin && !HoldsRussianOnlyLetter(word)) {
        for (char c : word) AppendUtf8(out, CharacterInWord(static_cast<std::uint8_t>(c), false));
        return;
    }
    // From the end: whether a letter (or a 3 read as one) follows each byte.
    std::u32string characters(word.size(), U'\0');
    bool letterFollows = false;
    for (std::size_t i = word.size(); i-- > 0;) {
        auto byte = static_cast<std::uint8_t>(word[i]);
        if (byte == '3') {
            const bool letter = letterFollows && !otherDigit;
            characters[i] = letter ? U'З' : U'3';
            letterFollows = letter;
            continue;
        }
        characters[i] = CharacterInWord(byte, true);
        letterFollows = IsLetterByte(byte);
    }
    for (char32_t ch : characters) AppendUtf8(out, ch);
}

}  // namespace

std::string Utf8FromTrainer(std::string_view bytes) {
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find(' ', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view word = bytes.substr(start, end - start);
        bool russian = HoldsRussianOnlyLetter(word);
        for (char byte : word) AppendUtf8(out, CharacterInWord(static_cast<std::uint8_t>(byte), russian));
        if (end < bytes.size()) out.push_back(' ');
        start = end + 1;
    }
    return out;
}

std::string Utf8FromForeign(std::string_view bytes, std::uint8_t language) {
    if (language != russianLanguage) return Utf8FromTrainer(bytes);
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find(' ', start);
        if (end == std::string_view::npos) end = bytes.size();
        AppendRussianWord(out, bytes.substr(start, end - start));
        if (end < bytes.size()) out.push_back(' ');
        start = end + 1;
    }
    return out;
}

void AddNotes(ConversionNotes& total, const ConversionNotes& more) {
    total.stressDropped += more.stressDropped;
    for (const auto& [original, replacement] : more.replaced) {
        Replacement& sum = total.replaced[original];
        sum.by = replacement.by;
        sum.count += replacement.count;
    }
    for (const auto& [space, count] : more.spaces) total.spaces[space] += count;
}

std::string DescribeCharacter(char32_t ch) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
    std::string text = code;
    if (!IsVisible(ch)) {
        char name[UNINAME_MAX];
        if (unicode_character_name(ch, name) != nullptr) return text + " " + name;
        if (uc_is_general_category(ch, UC_CATEGORY_M)) return text + " (a combining accent)";
        if (uc_is_general_category(ch, UC_CATEGORY_Z)) return text + " (a space)";
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return text + " (a control character)";
        return text + " (no visible character)";
    }
    text += " \"";
    AppendUtf8(text, ch);
    return text + "\"";
}

Conversion TrainerFromUtf8(std::string_view text, const ConvertOptions& options, ConversionNotes& notes) {
    Conversion result;
    std::u32string characters;
    for (std::size_t pos = 0; pos < text.size();) {
        std::int32_t ch = NextUtf8(text, pos);
        if (ch < 0) {
            result.cause = "the text is not UTF-8 (a text in another encoding can be converted first, "
                           "as with iconv -f WINDOWS-1252 -t UTF-8)";
            result.problem = "character " + std::to_string(characters.size() + 1) + ": " + result.cause;
            return result;
        }
        characters.push_back(static_cast<char32_t>(ch));
    }
    std::size_t dropped = 0;
    std::u32string normal = AlreadyNormal(characters)
                                ? characters
                                : Normalized(UNINORM_NFC, WithoutStressAccents(Normalized(UNINORM_NFD, characters),
                                                                               dropped));
    std::map<std::string, Replacement> replaced;
    std::map<char32_t, std::size_t> spaces;
    for (std::size_t i = 0; i < normal.size(); ++i) {
        char32_t ch = normal[i];
        if (int byte = TrainerByte(ch); byte > 0) {
            if (ch != U' ' && IsUnicodeSpace(ch)) ++spaces[ch];
            result.bytes.push_back(static_cast<char>(byte));
            continue;
        }
        std::string bytes, by;
        bool nearest = NearestStorable(ch, bytes, by);
        if (nearest && options.replace) {
            result.bytes += bytes;
            std::string original;
            AppendUtf8(original, ch);
            Replacement& replacement = replaced[original];
            replacement.by = by;
            ++replacement.count;
            continue;
        }
        result.cause = DescribeCharacter(ch) + " has no letter in the trainer's character set";
        if (nearest) result.cause += by.empty() ? " (--replace leaves it out)" : " (--replace writes \"" + by + "\")";
        result.problem = "character " + std::to_string(i + 1) + ": " + result.cause;
        result.bytes.clear();
        return result;
    }
    // Only a text that is taken counts in the summary.
    ConversionNotes taken;
    taken.stressDropped = dropped;
    taken.replaced = std::move(replaced);
    taken.spaces = std::move(spaces);
    AddNotes(notes, taken);
    return result;
}

std::string DescribeNotes(const ConversionNotes& notes) {
    std::string text;
    if (!notes.spaces.empty()) {
        text += "kxlist: written as plain spaces:";
        const char* separator = " ";
        for (const auto& [space, count] : notes.spaces) {
            text += separator + DescribeCharacter(space) + " (" + std::to_string(count) + ")";
            separator = ", ";
        }
        text += "\n";
    }
    if (notes.stressDropped > 0)
        text += "kxlist: " + std::to_string(notes.stressDropped) +
                (notes.stressDropped == 1 ? " stress accent" : " stress accents") +
                " on Cyrillic letters left out\n";
    // One line for the letters written as others, one for the accents --replace left out.
    std::string replaced, leftOut;
    for (const auto& [original, replacement] : notes.replaced) {
        std::string& line = replacement.by.empty() ? leftOut : replaced;
        line += line.empty() ? " " : ", ";
        std::size_t pos = 0;
        const auto ch = static_cast<char32_t>(NextUtf8(original, pos));
        if (replacement.by.empty())
            line += DescribeCharacter(ch);
        else
            line += ShownCharacter(ch) + " by " + replacement.by;
        line += " (" + std::to_string(replacement.count) + ")";
    }
    if (!replaced.empty()) text += "kxlist: replaced" + replaced + "\n";
    if (!leftOut.empty()) text += "kxlist: left out" + leftOut + "\n";
    return text;
}
