// Word lists written as UTF-8 text: tab-separated, or CSV with a chosen delimiter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kxlist/reader.h"

// The list as text: "#" header lines with the language and description, then one pair a line,
// foreign word first; kxlist's reader gives the same bytes back. A tab delimiter writes
// tab-separated text, any other CSV with every field quoted. Fails (empty text, problem set)
// only for tab-separated text that could not be read back: a foreign word starting with "#".
struct ExportResult {
    std::string text;
    std::string problem;
};
ExportResult ExportTextList(std::uint8_t language, std::string_view description,
                            const std::vector<TextPair>& pairs, char delimiter);
