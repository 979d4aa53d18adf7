// The screen font for codes 209-255 and the return to the adapter's own character set.
#include "screen/font.h"

#include "driver/config.h"
#include "platform/dosfiles.h"
#include "platform/screen.h"

namespace {

void ReadFontFile(const char* name) {
    DosFile file;
    OpenOrStop(file, name, DosAccess::readOnly);   // a read-only font file is read too
    ReadOrStop(file, fontGlyphs.data(), fontGlyphs.size());   // longer files: the rest is ignored
    CloseOrStop(file);
}

}  // namespace

void LoadScreenFont() {
    if (displayType == 1) ReadFontFile("RUSSISCH.VGA");
    else if (displayType == 0) ReadFontFile("RUSSISCH.EGA");
    else return;
    // The EGA's character cell is 14 scan lines high: the last two rows of each glyph are unseen.
    // The terminal draws the font's codes as the letters the glyphs stand for.
    LoadFontGlyphs(fontGlyphs.data(), displayType == 1 ? 16 : 14);
}

void SetTextMode() {
    // The video mode set clears the whole screen in light grey on black and puts the cursor
    // home; the console's own window and text colour are not the adapter's and stay as set.
    screenCells.fill(ScreenCell{' ', 0x07});
    GotoXY(1, 1);
    ShowFontLetters(false);
}

bool ResetVideoMode() {
    if (displayType != 0 && displayType != 1) return false;
    SetTextMode();
    return true;
}
