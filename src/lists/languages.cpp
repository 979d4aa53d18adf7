// The list languages' one table, and the name and description the name scheme makes of them.
#include "lists/languages.h"

#include "driver/messages.h"
#include "platform/counted.h"

// Finds rows of the constant language table and joins a row's texts with the name parts. The
// lookups hand out the table's own rows, so a result stays valid throughout the program. Indexing
// by code relies on the row order; code 6 or above gives row 0.
const ListLanguage& ListLanguageOf(std::uint8_t code) {
    return code < listLanguages.size() ? listLanguages[code] : listLanguages[noLanguage];
}

const ListLanguage* ListLanguageNamed(std::string_view shortName) {
    // The match is exact: "none" finds row 0, while "DE" finds nothing.
    for (const ListLanguage& language : listLanguages)
        if (shortName == language.shortName) return &language;
    return nullptr;
}

std::string SchemeFileName(std::string_view prefix, std::string_view firstPart, std::string_view secondPart,
                           std::string_view extensionPart) {
    // Prefix "D" with parts "3", "7" and "5" gives "D3!7.B5"; empty parts still leave "D!.B".
    std::string name(prefix);
    name += firstPart;
    name += '!';
    name += secondPart;
    name += ".B";
    name += extensionPart;
    return CutText(name, maxText);
}

std::string AutomaticDescription(std::uint8_t language, std::string_view extensionPart,
                                 std::string_view firstPart, std::string_view secondPart) {
    std::string text = Message(ListLanguageOf(language).nameMessage);
    text += ", " + Message(msgExtensionLabel) + " ";
    text += extensionPart;
    text += ", " + Message(msgFirstPartLabel) + " ";
    text += firstPart;
    text += ", " + Message(msgSecondPartLabel) + " ";
    text += secondPart;
    text += '.';
    // Cutting comes last, so an overlong text loses its end, the full stop first.
    return CutText(text, maxDescription);
}
