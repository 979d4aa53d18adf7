// Language and printer driver files as bytes, for tests that write them.
#pragma once

#include <array>
#include <string>
#include <vector>

// A counted string: the length byte and the characters.
inline std::string Counted(const std::string& text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

// A .KXL driver: signature, language name, 121 messages, 4 key sets.
inline std::string LanguageDriverBytes(const std::string& languageName,
                                       const std::vector<std::string>& messages,
                                       const std::array<std::string, 4>& keySets) {
    std::string bytes = std::string("KXL\n", 4) + Counted(languageName);
    for (std::size_t n = 0; n < 121; ++n) bytes += Counted(n < messages.size() ? messages[n] : "");
    for (const std::string& set : keySets) bytes += Counted(set);
    return bytes;
}

// The extension block that may follow the key sets: signature, count, the texts from 121 on.
inline std::string ExtensionBlockBytes(const std::vector<std::string>& texts) {
    std::string bytes = std::string("KXE\n", 4);
    bytes += static_cast<char>(texts.size() & 0xFF);
    bytes += static_cast<char>(texts.size() >> 8);
    for (const std::string& text : texts) bytes += Counted(text);
    return bytes;
}

// Message n of NumberedMessages: the prefix and the number.
inline std::string NumberedMessage(const std::string& prefix, int n) { return prefix + std::to_string(n); }

// Messages "<prefix>0" .. "<prefix>120".
inline std::vector<std::string> NumberedMessages(const std::string& prefix) {
    std::vector<std::string> messages;
    for (int n = 0; n < 121; ++n) messages.push_back(NumberedMessage(prefix, n));
    return messages;
}

// A .KXD driver: signature, name, 46 sequences (two-byte little-endian length and bytes).
inline std::string PrinterDriverBytes(const std::string& name, const std::vector<std::string>& sequences) {
    std::string bytes = std::string("KX\xA0", 3) + Counted(name);
    for (std::size_t i = 0; i < 46; ++i) {
        const std::string sequence = i < sequences.size() ? sequences[i] : "";
        bytes += static_cast<char>(sequence.size() & 0xFF);
        bytes += static_cast<char>(sequence.size() >> 8);
        bytes += sequence;
    }
    return bytes;
}
