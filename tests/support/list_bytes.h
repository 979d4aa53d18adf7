// List files as bytes, for tests that write them or compare with them: the signature "KX09",
// the language byte, the description as a counted text, then per pair the counted foreign word
// and the counted translation. Written out here by hand, not with the trainer's own writer, so
// a fault in that writer shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A length byte and the text (the caller keeps texts under 256 bytes, or wants a damaged one).
inline std::string CountedBytes(std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
}

inline std::string ListHeaderBytes(std::uint8_t language, std::string_view description) {
    return "KX09" + std::string(1, static_cast<char>(language)) + CountedBytes(description);
}

inline std::string ListRecordBytes(std::string_view foreign, std::string_view translation) {
    return CountedBytes(foreign) + CountedBytes(translation);
}

// The whole file; `pairs` holds std::pairs or records of two texts (foreign, translation).
template <class Pairs = std::vector<std::pair<std::string, std::string>>>
std::string ListFileBytes(std::uint8_t language, std::string_view description, const Pairs& pairs = {}) {
    std::string bytes = ListHeaderBytes(language, description);
    for (const auto& pair : pairs) {
        const auto& [foreign, translation] = pair;
        bytes += ListRecordBytes(foreign, translation);
    }
    return bytes;
}

// n pairs "w1"/"t1" ... "wn"/"tn", as a list another program could have written.
inline std::vector<std::pair<std::string, std::string>> WordPairs(int n) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 1; i <= n; ++i) pairs.emplace_back("w" + std::to_string(i), "t" + std::to_string(i));
    return pairs;
}
