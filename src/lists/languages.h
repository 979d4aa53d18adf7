// The list languages: the code a list file stores, and what each place shows and writes of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/messages.h"

// The list-language codes of the list file header.
enum ListLanguageCode : std::uint8_t {
    noLanguage = 0,
    germanLanguage = 1,
    englishLanguage = 2,
    frenchLanguage = 3,
    russianLanguage = 4,
    portugueseLanguage = 5,
};

struct ListLanguage {
    ListLanguageCode code;
    const char* prefix;        // what the name scheme puts before a list file's name
    int nameMessage;           // the language's name; the automatic description starts with it
    const char* oldPrefix;     // the start of an old list's name in the first old layout
    const char* shortName;     // kxlist's name of the language on the command line and in text
    const char* title;         // kxlist's title of the language
    bool isRussian;            // the foreign side is typed through the transliteration, no dead keys
};

// ORDER: rows by code. The list-language menu offers them as items 1 to 6 and the import's
// language menu as items 1 to 5 (the old layouts know no Portuguese, the second and third no
// Russian); the key layouts and the keyboard help (keyboard/listlanguage.cpp) and the data
// sources' "# language:" lines (tools/kxdata, through kxlist's reader) use the short names.
inline constexpr std::array<ListLanguage, 6> listLanguages = {{
    // code              prefix  name               old   short   title          Russian
    {noLanguage,         "",     msgNoLanguageName, "",   "none", "no language", false},
    {germanLanguage,     "D",    msgGermanName,     "DU", "de",   "German",      false},
    {englishLanguage,    "E",    msgEnglishName,    "EN", "en",   "English",     false},
    {frenchLanguage,     "F",    msgFrenchName,     "FR", "fr",   "French",      false},
    {russianLanguage,    "R",    msgRussianName,    "RU", "ru",   "Russian",     true},
    {portugueseLanguage, "P",    msgPortugueseName, "",   "pt",   "Portuguese",  false},
}};
static_assert([] {
    for (std::size_t i = 0; i < listLanguages.size(); ++i)
        if (listLanguages[i].code != i) return false;
    return true;
}(), "the rows of listLanguages follow the codes");

// The row of a code; a code no list language has (a foreign file's header) is taken as no
// language.
const ListLanguage& ListLanguageOf(std::uint8_t code);
// The row of a short name ("de"), or none.
const ListLanguage* ListLanguageNamed(std::string_view shortName);

// The name scheme: prefix, first part, "!", second part, ".B", extension part (a list file
// name, at most 255 characters).
std::string SchemeFileName(std::string_view prefix, std::string_view firstPart, std::string_view secondPart,
                           std::string_view extensionPart);
// The description made from the name parts: "<language>, <label> ext, <label> first, <label>
// second.", cut to a description's length.
std::string AutomaticDescription(std::uint8_t language, std::string_view extensionPart,
                                 std::string_view firstPart, std::string_view secondPart);
