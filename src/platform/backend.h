// The seam between the cell screen and what shows it: the terminal or the scripted test back end.
#pragma once

// A key event from a back end: 1..255 a character, keyScanFlag | scan an extended key.
inline constexpr int keyScanFlag = 0x100;
// ORed into a character event typed as UTF-8 on the user's own layout: the character is already
// finished, so the line editor must not map, transliterate or compose it.
inline constexpr int keyFinishedFlag = 0x200;
// Results of a key decoder that are not key events.
inline constexpr int keyIgnored = -1;   // a key with no meaning on the PC: nothing for the program
inline constexpr int keyRefused = -4;   // a character the trainer has no byte for: a short beep

struct ScreenBackend {
    void (*update)();    // show screenCells (and the cursor) as they are now
    int (*waitKey)();    // the next key event; may end the run (scripted back end)
    void (*bell)();      // character 7 was written
    void (*restore)();   // give the terminal back in its normal mode (every way out)
};

// State
inline const ScreenBackend* screenBackend = nullptr;   // set once at start-up
// Pairs typed into the list in memory that no file holds yet: the page asks before it is left.
inline bool unsavedPairs = false;
