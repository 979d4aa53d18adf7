// The page's back end (browser build): the changed cells and the screen's text go to the page
// (web/page.js) after each change, keys come from it through a promise the key read waits on
// (Asyncify), and the stored files are synced once a change on disk is complete.
#include "platform/web.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "platform/pagekeys.h"
#include "platform/screen.h"

namespace {

// The page's side, in web/page.js (Module.kwPage).
EM_JS(void, PageDrawCells, (const std::uint8_t* cells, const std::uint16_t* changed, int count,
                            int fontShown, const std::uint8_t* glyphs, int glyphLines), {
    Module.kwPage.drawCells(HEAPU8.subarray(cells, cells + 4000),
                            HEAPU16.subarray(changed >> 1, (changed >> 1) + count),
                            fontShown, HEAPU8.subarray(glyphs, glyphs + 752), glyphLines);
});
EM_JS(void, PageSetRowText, (int row, const char* text), {
    Module.kwPage.setRowText(row, UTF8ToString(text));
});
EM_JS(void, PageSetCursor, (int column, int row), { Module.kwPage.setCursor(column, row); });
EM_JS(void, PageSetHighlight, (int column, int row), { Module.kwPage.setHighlight(column, row); });
EM_JS(void, PageSetUnsaved, (int unsaved), { Module.kwPage.setUnsaved(unsaved !== 0); });
EM_JS(void, PageBell, (), { Module.kwPage.bell(); });
EM_JS(void, PageShowPrintout, (), { Module.kwPage.showPrintout(); });
EM_ASYNC_JS(int, PageNextKey, (), { return await Module.kwPage.nextKey(); });
EM_ASYNC_JS(void, PageSyncFiles, (), { await Module.kwPage.syncFiles(); });

static_assert(sizeof(ScreenCell) == 2 && sizeof(ScreenImage) == 4000, "the page reads the cells as bytes");

// State
ScreenImage shownCells{};              // what the page shows
bool pageDrawn = false;                // the page has had the whole screen once
bool shownFontLetters = false;
std::array<std::uint8_t, fontGlyphCount * fontGlyphBytes> shownGlyphs{};
int shownGlyphLines = 0;
int shownCursorX = -1;
int shownCursorY = -1;
int shownHighlightX = 0;
int shownHighlightY = 0;
bool shownUnsaved = false;
unsigned long syncedChanges = 0;       // filesChanged when the files were last synced
unsigned long shownPrintouts = 0;      // printoutsDone when the page last took the printouts

bool SameCell(const ScreenCell& a, const ScreenCell& b) { return a.ch == b.ch && a.attr == b.attr; }

void UpdatePage() {
    // A new font changes every cell of codes 209-255: the page draws them all again.
    bool fontChanged = !pageDrawn || fontLettersShown != shownFontLetters ||
                       (fontLettersShown && (loadedGlyphs != shownGlyphs || loadedGlyphLines != shownGlyphLines));
    static std::uint16_t changed[screenWidth * screenHeight];
    int count = 0;
    bool rowChanged[screenHeight] = {};
    for (int i = 0; i < screenWidth * screenHeight; ++i) {
        const ScreenCell& cell = screenCells[i];
        bool fontCell = fontChanged && cell.ch >= fontFirstCode;
        if (pageDrawn && !fontCell && SameCell(cell, shownCells[i])) continue;
        changed[count++] = static_cast<std::uint16_t>(i);
        rowChanged[i / screenWidth] = true;
    }
    if (count > 0 || fontChanged) {
        PageDrawCells(&screenCells[0].ch, changed, count, fontLettersShown, loadedGlyphs.data(),
                      loadedGlyphLines);
        for (int y = 0; y < screenHeight; ++y) {
            if (!rowChanged[y]) continue;
            std::string text;
            for (int x = 0; x < screenWidth; ++x)
                AppendUtf8(text, UnicodeFromCp437(screenCells[y * screenWidth + x].ch, fontLettersShown));
            PageSetRowText(y + 1, text.c_str());
        }
    }
    shownCells = screenCells;
    shownFontLetters = fontLettersShown;
    shownGlyphs = loadedGlyphs;
    shownGlyphLines = loadedGlyphLines;
    pageDrawn = true;
    if (cursorX != shownCursorX || cursorY != shownCursorY) {
        PageSetCursor(cursorX, cursorY);
        shownCursorX = cursorX;
        shownCursorY = cursorY;
    }
    if (highlightX != shownHighlightX || highlightY != shownHighlightY) {
        PageSetHighlight(highlightX, highlightY);
        shownHighlightX = highlightX;
        shownHighlightY = highlightY;
    }
    if (unsavedPairs != shownUnsaved) {
        PageSetUnsaved(unsavedPairs ? 1 : 0);
        shownUnsaved = unsavedPairs;
    }
}

// What is complete when the trainer waits for a key reaches the browser's storage and the
// print view before the key is taken.
void HandOverFiles() {
    if (printoutsDone != shownPrintouts) {
        shownPrintouts = printoutsDone;
        PageShowPrintout();
    }
    if (filesChanged != syncedChanges) {
        syncedChanges = filesChanged;
        PageSyncFiles();
    }
}

int WaitPageKey() {
    HandOverFiles();
    for (;;) {
        int key = DosKeyFromPage(static_cast<std::uint32_t>(PageNextKey()), fontLettersShown);
        if (key == keyRefused) PageBell();
        if (key >= 0) return key;
    }
}

void RingBell() { PageBell(); }

// The program ends: the page keeps its last screen, and takes the files (web/page.js syncs them
// once more when the run has ended).
void RestorePage() {
    UpdatePage();
    if (printoutsDone != shownPrintouts) {
        shownPrintouts = printoutsDone;
        PageShowPrintout();
    }
}

const ScreenBackend webBackend = {UpdatePage, WaitPageKey, RingBell, RestorePage};

}  // namespace

// Whether the trainer can show and open a file of this name (UTF-8): the page renames a file it
// is given whose name has a character without a byte of the trainer's.
extern "C" EMSCRIPTEN_KEEPALIVE int PageNameIsUsable(const char* name) {
    std::string bytes;
    return name[0] != '\0' && name[0] != '.' && TrainerBytesFromUtf8(name, bytes) ? 1 : 0;
}

void StartWebScreen() {
    screenBackend = &webBackend;
    syncedChanges = filesChanged;
    shownPrintouts = printoutsDone;
    UpdatePage();
}
