// The screen font files and the return to text mode.
#include <gtest/gtest.h>

#include "platform/runerror.h"
#include "screen/font.h"
#include "support/fixture.h"

namespace {

// Writes made-up font files into the test directory, sets displayType, calls LoadScreenFont or
// ResetVideoMode, and then compares the shared font and console state. Types 1 and 0 each stand
// for an adapter with its own file and glyph height; types 2 and 7 must load nothing, and type 2
// must also leave the screen alone. Tests that loop over screen or file cases call
// StartScriptedScreen in each round before setting up their state.
class FontTest : public ScriptedTest {
protected:
    // Byte i is seed + 7 * i modulo 256, so neighbours differ and a read that starts at the wrong
    // offset does not match.
    static std::string Glyphs(std::size_t size, char seed) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7);
        return bytes;
    }
};

TEST_F(FontTest, EachAdapterReadsItsOwnFile) {
    struct Case {
        std::uint8_t type;
        const char* file;
        int scanLines;   // of each glyph on the adapter's screen
    };
    for (const Case c : {Case{1, "RUSSISCH.VGA", 16}, Case{0, "RUSSISCH.EGA", 14}}) {
        SCOPED_TRACE(c.file);
        StartScriptedScreen();
        // Glyphs left from the first round must not be able to satisfy the second.
        fontGlyphs.fill(0);
        const std::string bytes = Glyphs(800, c.type == 1 ? 'v' : 'e');   // longer than needed
        WriteFile(c.file, bytes);
        displayType = c.type;
        LoadScreenFont();
        EXPECT_EQ(std::string(fontGlyphs.begin(), fontGlyphs.end()), bytes.substr(0, 752));
        EXPECT_EQ(std::string(loadedGlyphs.begin(), loadedGlyphs.end()), bytes.substr(0, 752));
        EXPECT_EQ(loadedGlyphLines, c.scanLines);
        EXPECT_TRUE(fontLettersShown);
        // Only one font file exists at a time, so a load that opens the other adapter's file
        // cannot succeed.
        std::filesystem::remove(dir / c.file);
    }
}

TEST_F(FontTest, NoAdapterOpensNoFile) {
    for (std::uint8_t type : {2, 7}) {
        displayType = type;
        LoadScreenFont();   // neither file exists
        EXPECT_FALSE(fontLettersShown);
    }
}

TEST_F(FontTest, AMissingOrShortFontFileStopsTheProgram) {
    struct Case {
        std::size_t size;   // 0: no file
        int exitCode;
    };
    // A complete font takes 752 bytes, so 751 is one byte short and ends with code 100; a missing
    // file ends with 2.
    for (const Case c : {Case{0, 2}, Case{751, 100}}) {
        SCOPED_TRACE(c.size);
        StartScriptedScreen();
        std::filesystem::remove(dir / "RUSSISCH.VGA");
        if (c.size > 0) WriteFile("RUSSISCH.VGA", Glyphs(c.size, 'x'));
        displayType = 1;
        try {
            LoadScreenFont();
            ADD_FAILURE() << "no stop";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exitCode, c.exitCode);
            EXPECT_NE(end.line.find("Runtime error " + std::to_string(c.exitCode) + " at "),
                      std::string::npos);
        }
    }
}

TEST_F(FontTest, ResetVideoModeClearsTheScreenOnlyForAnAdapter) {
    for (std::uint8_t type : {0, 1, 2}) {
        SCOPED_TRACE(int(type));
        StartScriptedScreen();
        // Start from true, so that the false expected below can only come from ResetVideoMode.
        ShowFontLetters(true);
        Window(3, 5, 40, 10);
        TextColor(14);
        TextBackground(1);
        SetCellChar(1, 25, 'z');
        displayType = type;
        ResetVideoMode();
        if (type == 2) {
            EXPECT_EQ(CellChar(1, 25), 'z');
            EXPECT_EQ(windowTop, 5);
            EXPECT_TRUE(fontLettersShown);
        } else {
            // The whole screen, outside the window too, is cleared in light grey on black.
            EXPECT_EQ(CellChar(1, 25), ' ');
            EXPECT_EQ(CellAttr(1, 25), 0x07);
            EXPECT_EQ(CellAttr(10, 7), 0x07);
            // The mode set is the adapter's: the console keeps its window and text colour.
            EXPECT_EQ(windowLeft, 3);
            EXPECT_EQ(windowTop, 5);
            EXPECT_EQ(windowRight, 40);
            EXPECT_EQ(windowBottom, 10);
            // Background 1 and colour 14 pack into 1 * 16 + 14 = 0x1E.
            EXPECT_EQ(textAttr, 0x1E);
            EXPECT_EQ(WhereX(), 1);
            EXPECT_EQ(WhereY(), 1);
            EXPECT_FALSE(fontLettersShown);
        }
    }
}

}  // namespace
