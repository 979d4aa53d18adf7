// Counted-string limits of the trainer's texts and the one helper that applies them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Declared maxima of the counted-string fields (length byte + characters).
inline constexpr std::size_t maxText = 255;         // general texts, ExpandTemplate results, list file names
inline constexpr std::size_t maxPairText = 80;      // foreign word, translation
inline constexpr std::size_t maxMessage = 80;       // one message of the language driver
inline constexpr std::size_t maxDescription = 65;   // list description
inline constexpr std::size_t maxDosName = 12;       // driver file names in KXCONFIG.DAT and INSTFI.DAT
inline constexpr std::size_t maxPortName = 4;       // printer port
inline constexpr std::size_t maxKeySet = 2;         // answer-key set

// Storing a longer text into a counted field keeps its first characters.
inline std::string CutText(std::string_view text, std::size_t maxLength) {
    return std::string(text.substr(0, maxLength));
}
