// The text-screen output helpers: colour only on a colour screen, centred and dotted lines,
// boxed lines, message templates and integer texts.
#include "screen/text.h"

#include "driver/config.h"
#include "platform/counted.h"
#include "platform/screen.h"

void SetTextColour(int colour) {
    if (colourMode) TextColor(colour);
}

void WriteCentred(std::string_view text) {
    const std::size_t len = text.size();
    // Half the length rounded up, so texts of 79 and 80 characters start in column 1.
    const std::size_t lead = len > 80 ? 0 : 40 - (len + 1) / 2;
    WriteText(std::string(lead, ' '));
    WriteText(text);
}

void WriteCentredLine(std::string_view text) {
    WriteCentred(text);
    // The fill covers the row in the current background and wraps the cursor to the next
    // row; a text that ended on the last column has wrapped already.
    const int width = windowRight - windowLeft + 1;
    const int x = WhereX();
    if (x > 1) WriteText(std::string(static_cast<std::size_t>(width - x + 1), ' '));
}

void WriteMenuLine(std::string_view text, char key) {
    WriteText("  ");
    WriteText(text);
    if (text.size() <= 74) WriteText(std::string(75 - text.size(), '.'));
    WriteChar(static_cast<std::uint8_t>(key));
    WriteLine();
}

void WriteBoxedLine(std::string_view text) {
    WriteChar(179);
    WriteText(text);
    if (text.size() <= 77) WriteText(std::string(78 - text.size(), ' '));
    // Exactly 80 columns: the cursor wraps by itself, a line end would leave an empty row.
    WriteChar(179);
}

std::string ExpandTemplate(std::string_view templ, std::string_view t1, std::string_view t2,
                           std::string_view t3) {
    std::string result;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] != '#') {
            result += templ[i];
            continue;
        }
        if (i + 1 >= templ.size()) break;   // a lone # at the end is dropped
        switch (templ[i + 1]) {
        case '1': result += t1; break;
        case '2': result += t2; break;
        case '3': result += t3; break;
        default: break;                     // # and an unknown character are both dropped
        }
        ++i;
        if (result.size() >= maxText) break;
    }
    return CutText(result, maxText);
}

std::string IntToText(std::int32_t value) {
    return std::to_string(value);
}
