// The browser page's keys turned into the key events of a PC keyboard.
#include "platform/pagekeys.h"

#include "platform/backend.h"
#include "platform/keys.h"

namespace {

// The named keys that give a character: Enter, Tab, Backspace, Esc.
bool CharacterOfName(PageKeyName name, char32_t& ch) {
    switch (name) {
    case PageKeyName::enter: ch = 13; return true;
    case PageKeyName::tab: ch = 9; return true;
    case PageKeyName::backspace: ch = 8; return true;
    case PageKeyName::escape: ch = 27; return true;
    default: return false;
    }
}

// The named keys without a character. ORDER: PageKeyName from up to f12 follows PcKey.
bool PcKeyOfName(PageKeyName name, PcKey& key) {
    int n = static_cast<int>(name) - static_cast<int>(PageKeyName::up);
    if (n < 0 || n > static_cast<int>(PcKey::f12)) return false;
    key = static_cast<PcKey>(n);
    return true;
}

}  // namespace

int DosKeyFromPage(std::uint32_t packed, bool fontLetters) {
    std::uint32_t value = packed & pageKeyValueMask;
    int modifiers = ((packed & pageKeyShift) ? modShift : 0) | ((packed & pageKeyCtrl) ? modCtrl : 0) |
                    ((packed & pageKeyAlt) ? modAlt : 0);
    if (packed & pageKeyNamed) {
        const auto name = static_cast<PageKeyName>(value);
        char32_t ch = 0;
        PcKey key{};
        if (CharacterOfName(name, ch)) return CharacterKeyEvent(ch, modifiers, fontLetters);
        if (PcKeyOfName(name, key)) return PcKeyEvent(key, modifiers);
        return keyIgnored;
    }
    char32_t ch = value;
    // The page names Enter, Tab, Backspace and Esc; a control character by itself is no key.
    if (ch == 0 || ((ch < 32 || ch == 127) && modifiers == 0)) return keyIgnored;
    return CharacterKeyEvent(ch, modifiers, fontLetters);
}
