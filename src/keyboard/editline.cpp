// The line editor: one line edited in place, foreign characters from the key layout, dead keys,
// the stop request of the End key, and the correction pop-up.
#include "keyboard/editline.h"

#include <algorithm>

#include "driver/config.h"
#include "driver/messages.h"
#include "keyboard/chartables.h"
#include "keyboard/listlanguage.h"
#include "lists/languages.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

constexpr int lastTextColumn = 78;     // a text never reaches column 79 of the window
constexpr int inputColour = 14;

// What a pending dead key and the next key give; a pair not listed does not compose.
struct Composition {
    std::uint8_t deadKey;
    std::uint8_t key;
    std::uint8_t result;
};
const Composition compositions[] = {
    // dead  key   result
    {'"',  'a', 0x84}, {'"',  'e', 0x89}, {'"',  'i', 0x8B}, {'"',  'o', 0x94}, {'"',  'u', 0x81},
    {'"',  'y', 0x98}, {'"',  'A', 0x8E}, {'"',  'O', 0x99}, {'"',  'U', 0x9A}, {'"',  ' ', '"'},
    {'\'', 'a', 0xA0}, {'\'', 'e', 0x82}, {'\'', 'i', 0xA1}, {'\'', 'o', 0xA2}, {'\'', 'u', 0xA3},
    {'\'', 'c', 0x87}, {'\'', 'C', 0x80}, {'\'', 'E', 0x90}, {'\'', ' ', '\''},
    {'`',  'a', 0x85}, {'`',  'e', 0x8A}, {'`',  'i', 0x8D}, {'`',  'o', 0x95}, {'`',  'u', 0x97},
    {'`',  ' ', '`'},
    {'^',  'a', 0x83}, {'^',  'e', 0x88}, {'^',  'i', 0x8C}, {'^',  'o', 0x93}, {'^',  'u', 0x96},
    {'^',  ' ', '^'},
    {'~',  'a', 0xD1}, {'~',  'n', 0xA4}, {'~',  'N', 0xA5}, {'~',  ' ', '~'},
    {'*',  'a', 0x86}, {'*',  'A', 0x8F},   // no space composition: "* " stays two characters
};

bool IsDeadKeyCharacter(std::uint8_t ch) {
    return ch == '"' || ch == '\'' || ch == '`' || ch == '^' || ch == '~' || ch == '*';
}

// 0 when the two keys do not compose.
std::uint8_t Compose(std::uint8_t deadKey, std::uint8_t key) {
    for (const Composition& entry : compositions)
        if (entry.deadKey == deadKey && entry.key == key) return entry.result;
    return 0;
}

bool IsLatinLetter(std::uint8_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// A blank in the current attribute at the cursor, which stays where it is (also in column 80,
// where writing would wrap).
void PaintBlankInPlace() {
    const int x = windowLeft + WhereX() - 1;
    const int y = windowTop + WhereY() - 1;
    SetCellChar(x, y, ' ');
    SetCellAttr(x, y, textAttr);
}

// One call of EditLine.
struct EditState {
    std::string text;
    int startColumn = 1;      // window column where the text begins
    int row = 1;              // window row of the line
    std::size_t p = 1;        // cursor position within the text, 1..length + 1
    std::size_t capacity = 0; // most characters the text takes
    std::size_t cells = 1;    // columns of the field: the start column to column 79
    std::size_t offset = 0;   // characters scrolled out at the left edge
    bool scrolledShown = false;   // the field on screen is the scrolled view
    bool foreignSide = false;     // the text is a foreign word (Russian input applies)
    bool deadKeysActive = false;  // dead keys compose (not for a Russian foreign word)
    std::uint8_t pendingDeadKey = 0;   // a dead key waiting for the next key, or 0
};

// Markers of a scrolled field: text lies beyond the left or the right edge.
constexpr std::uint8_t moreLeftMark = 0x11;
constexpr std::uint8_t moreRightMark = 0x10;
// A field narrower than this does not scroll: its markers would leave no room for the text.
constexpr std::size_t minScrollCells = 4;

bool HasRoom(const EditState& edit) { return edit.text.size() < edit.capacity; }

// The text no longer fits before the field's last column, which holds the cursor behind it.
bool Scrolled(const EditState& edit) { return edit.text.size() + 1 > edit.cells; }

// The offset that keeps the cursor in view: never on a marker, and no columns left empty at
// the right while text lies beyond the left edge.
void FitOffset(EditState& edit) {
    const std::size_t length = edit.text.size();
    const std::size_t cells = edit.cells;
    const std::size_t cursor = edit.p - 1;
    if (!Scrolled(edit)) {
        edit.offset = 0;
        return;
    }
    std::size_t offset = std::min(edit.offset, length + 1 - cells);
    if (offset > 0 && cursor < offset + 1) offset = cursor > 0 ? cursor - 1 : 0;
    const bool moreRight = offset + cells - 1 < length;
    if (moreRight && cursor - offset > cells - 2) offset = cursor == length ? length + 1 - cells : cursor + 2 - cells;
    edit.offset = offset;
}

void PlaceCursorInView(const EditState& edit) {
    GotoXY(edit.startColumn + static_cast<int>(edit.p - 1 - edit.offset), edit.row);
}

// The field as it stands. A text that fits is written with one blank behind it (which erases a
// character left over from a deletion); a longer one shows the part around the cursor with a
// marker at each edge beyond which text lies.
void Redraw(EditState& edit) {
    FitOffset(edit);
    GotoXY(edit.startColumn, edit.row);
    if (!Scrolled(edit)) {
        WriteText(edit.text);
        if (edit.scrolledShown) {
            // The scrolled view filled the field: blank what the shorter text leaves of it.
            for (std::size_t k = edit.text.size(); k + 1 < edit.cells; ++k) WriteChar(' ');
            edit.scrolledShown = false;
        }
        PaintBlankInPlace();
        PlaceCursorInView(edit);
        return;
    }
    const std::size_t length = edit.text.size();
    for (std::size_t k = 0; k < edit.cells; ++k) {
        const std::size_t index = edit.offset + k;
        std::uint8_t ch = ' ';
        if (k == 0 && edit.offset > 0)
            ch = moreLeftMark;
        else if (k == edit.cells - 1)
            ch = index < length ? moreRightMark : ' ';
        else if (index < length)
            ch = static_cast<std::uint8_t>(edit.text[index]);
        WriteChar(ch);
    }
    edit.scrolledShown = true;
    PlaceCursorInView(edit);
}

// The cursor moved: only a scrolled field may have to show another part of the text.
void PlaceCursor(EditState& edit) {
    const std::size_t offset = edit.offset;
    FitOffset(edit);
    if (edit.offset != offset)
        Redraw(edit);
    else
        PlaceCursorInView(edit);
}

void Insert(EditState& edit, std::uint8_t ch) {
    if (!HasRoom(edit)) return;
    edit.text.insert(edit.p - 1, 1, static_cast<char>(ch));
    ++edit.p;
    Redraw(edit);
}

void ClearText(EditState& edit) {
    GotoXY(edit.startColumn, edit.row);
    const std::size_t shown = edit.scrolledShown ? edit.cells : edit.text.size();
    WriteText(std::string(shown, ' '));
    edit.text.clear();
    edit.p = 1;
    edit.offset = 0;
    edit.scrolledShown = false;
    PlaceCursorInView(edit);
}

// Overwrites a text shown at window column `column` of window row `row` with blanks and writes
// its new version there, kept within the columns a typed text can reach.
void RewriteField(int column, int row, const std::string& oldText, const std::string& newText) {
    const int room = screenWidth - column;   // columns `column` to 79
    if (room <= 0) return;
    GotoXY(column, row);
    WriteText(std::string(CutText(oldText, static_cast<std::size_t>(room)).size(), ' '));
    GotoXY(column, row);
    WriteText(CutText(newText, static_cast<std::size_t>(room)));
}

// Repairs the rows of the entry screen that show entry i: the row that starts with its number
// and a blank holds the foreign word, the row below it the translation.
void RepairEntryRows(std::uint16_t i, const std::string& oldForeign, const std::string& oldTranslation,
                     const std::string& newForeign, const std::string& newTranslation) {
    const std::string number = IntToText(i) + " ";
    const int foreignColumn = static_cast<int>(number.size() + Message(msgForeignWordPrompt).size()) + 2;
    const int translationColumn = static_cast<int>(Message(msgTranslationPrompt).size()) + 2;
    const int windowRows = windowBottom - windowTop + 1;
    for (int r = 1; r <= 24; ++r) {
        // Only rows of the work window can hold entries; the keyboard help lies above it.
        const int windowRow = r - reservedTopLines;
        if (windowRow < 1 || windowRow > windowRows) continue;
        if (ReadScreenText(1, r, static_cast<int>(number.size())) != number) continue;
        SetTextColour(inputColour);
        RewriteField(foreignColumn, windowRow, oldForeign, newForeign);
        if (windowRow + 1 <= windowRows)
            RewriteField(translationColumn, windowRow + 1, oldTranslation, newTranslation);
    }
}

// A dead key shows its mark at the cursor and waits for the next key.
void StartDeadKey(EditState& edit, std::uint8_t deadKey) {
    edit.pendingDeadKey = deadKey;
    if (HasRoom(edit)) {
        WriteChar(deadKey);
        PlaceCursor(edit);
    }
}

// What the key after a dead key did.
enum class AfterDeadKey {
    composed,    // the pair composed: the key now holds its character
    cancelled,   // Backspace took the dead key back and is used up
    plain,       // the dead key's own character went in first; the key acts as usual
};

AfterDeadKey ResolveDeadKey(EditState& edit, KeyEvent& key) {
    const std::uint8_t deadKey = edit.pendingDeadKey;
    edit.pendingDeadKey = 0;
    const bool typed = !key.extended && !key.finished;
    const std::uint8_t result = typed ? Compose(deadKey, key.code) : 0;
    if (result != 0) {
        key.code = result;
        return AfterDeadKey::composed;
    }
    if (typed && key.code == keyBackspace) {
        Redraw(edit);   // the dead key's mark disappears
        return AfterDeadKey::cancelled;
    }
    Insert(edit, deadKey);
    return AfterDeadKey::plain;
}

// The cursor keys, Delete, End (the stop question), Home (the correction pop-up), and the
// extended keys the key layout gives a character.
void ApplyExtendedKey(EditState& edit, std::uint8_t scan, bool& abort) {
    switch (scan) {
    case scanHome:
        if (correctionKeyAllowed) CorrectEarlierEntries();
        break;
    case scanLeft:
        if (edit.p > 1) {
            --edit.p;
            PlaceCursor(edit);
        }
        break;
    case scanRight:
        if (edit.p <= edit.text.size()) {
            ++edit.p;
            PlaceCursor(edit);
        }
        break;
    case scanEnd:
        abort = AskStop();
        break;
    case scanDelete:
        if (edit.p <= edit.text.size()) {
            edit.text.erase(edit.p - 1, 1);
            Redraw(edit);
        }
        break;
    case scanCtrlLeft:
        edit.p = 1;
        PlaceCursor(edit);
        break;
    case scanCtrlRight:
        edit.p = edit.text.size() + 1;
        PlaceCursor(edit);
        break;
    default:
        if (extendedKeyMap[scan] != 0) Insert(edit, extendedKeyMap[scan]);
        break;
    }
}

// What a typed character stands for in the text.
struct TypedCharacter {
    std::uint8_t ch = 0;     // 0: nothing (a control key the layout leaves empty)
    bool produced = false;   // made from other keys, so it starts no dead key
};

// A control key through the layout's control-key map, a Latin letter of the foreign side
// through the Russian transliteration when Russian input is on.
TypedCharacter MapTypedCharacter(const EditState& edit, std::uint8_t ch, bool composed) {
    TypedCharacter typed{ch, composed};
    if (ch >= 1 && ch <= 26) {
        typed.ch = controlKeyMap[ch];
        if (typed.ch == 0) return typed;
        typed.produced = true;
    }
    if (russianInput && edit.foreignSide && IsLatinLetter(typed.ch)) {
        typed.ch = TransliterateRussian(typed.ch);
        typed.produced = true;
    }
    return typed;
}

// A typed key: Backspace, Esc (the field cleared), Enter (true: the line is done), or a
// character inserted or held as a dead key.
bool ApplyTypedKey(EditState& edit, const KeyEvent& key, bool composed) {
    if (key.finished) {
        // Control codes would act on the screen instead of showing, so they are not taken.
        if (key.code >= 28) Insert(edit, key.code);
        return false;
    }
    switch (key.code) {
    case keyBackspace:
        if (edit.p > 1) {
            --edit.p;
            edit.text.erase(edit.p - 1, 1);
            Redraw(edit);
        }
        return false;
    case keyEscape:
        ClearText(edit);
        return false;
    case keyEnter:
        return true;
    default:
        break;
    }
    const TypedCharacter typed = MapTypedCharacter(edit, key.code, composed);
    if (typed.ch == 0) return false;
    if (!typed.produced && edit.deadKeysActive && IsDeadKeyCharacter(typed.ch))
        StartDeadKey(edit, typed.ch);
    else
        Insert(edit, typed.ch);
    return false;
}

}  // namespace

std::string EditLine(bool foreignSide, bool& abort, std::size_t capacity) {
    abort = false;
    EditState edit;
    edit.startColumn = WhereX();
    edit.row = WhereY();
    // Columns from the start column to column 79; the last one holds the cursor behind the text.
    const int cells = lastTextColumn + 2 - edit.startColumn;
    edit.cells = cells > 0 ? static_cast<std::size_t>(cells) : 1;
    const std::size_t room = edit.cells - 1;
    // A capacity below the room of the row stops the typing where the caller cuts the text.
    edit.capacity = capacity == rowRoom ? room : capacity;
    if (edit.cells < minScrollCells) edit.capacity = std::min(edit.capacity, room);   // cannot scroll
    edit.foreignSide = foreignSide;
    edit.deadKeysActive = deadKeys && !(foreignSide && ListLanguageOf(listLanguage).isRussian);
    SetTextColour(inputColour);
    PaintBlankInPlace();

    bool done = false;
    while (!done && !abort) {
        KeyEvent key = ReadKeyEvent();
        bool composed = false;
        if (edit.pendingDeadKey != 0) {
            const AfterDeadKey after = ResolveDeadKey(edit, key);
            if (after == AfterDeadKey::cancelled) continue;
            composed = after == AfterDeadKey::composed;
        }
        if (key.extended)
            ApplyExtendedKey(edit, key.scan, abort);
        else
            done = ApplyTypedKey(edit, key, composed);
    }
    if (edit.scrolledShown) {
        // The finished field shows the text from its start.
        edit.p = 1;
        edit.offset = 0;
        Redraw(edit);
    }
    WriteLine();
    return edit.text;
}

void CorrectEarlierEntries() {
    const std::uint16_t n = entryCount;
    correctionKeyAllowed = false;
    ScreenImage* copy = TakeScreenCopy();
    const int x = WhereX();
    const int y = WhereY();
    ClrScr();
    WritePrompt(msgSideQuestion);
    const bool searchForeign = AnsweredKey(sideKeys, 1);
    SetTextColour(3);
    WriteText(Message(msgSearchTextPrompt) + " ");
    SetTextColour(inputColour);
    // A stop confirmed inside the pop-up closes it and leaves the action going: nothing more is
    // searched, and the pair being retyped keeps both its sides.
    bool ownAbort = false;
    const std::string search = EditLine(searchForeign, ownAbort, maxPairText);
    for (std::uint16_t i = 1; !ownAbort && i < n; ++i) {
        SeekEntryBlock(i);
        const std::string oldForeign = ForeignWord(i);
        const std::string oldTranslation = Translation(i);
        if ((searchForeign ? oldForeign : oldTranslation) != search) continue;
        SetTextColour(7);
        WriteLine(oldForeign + ", " + oldTranslation);
        SetTextColour(3);
        WriteText(Message(msgNewForeignWordPrompt) + " ");
        std::string newForeign = CutText(EditLine(true, ownAbort, maxPairText), maxPairText);
        if (ownAbort) break;
        SetTextColour(3);
        WriteText(Message(msgNewTranslationPrompt) + " ");
        std::string newTranslation = CutText(EditLine(false, ownAbort, maxPairText), maxPairText);
        if (ownAbort) break;
        // Enter on an empty field keeps that side: a pair of the list never loses a side here.
        if (newForeign.empty()) newForeign = oldForeign;
        if (newTranslation.empty()) newTranslation = oldTranslation;
        SetForeignWord(i, newForeign);
        SetTranslation(i, newTranslation);
        RestoreScreen(*copy);
        RepairEntryRows(i, oldForeign, oldTranslation, newForeign, newTranslation);
        SaveScreen(*copy);
        ClrScr();
    }
    RestoreScreen(*copy);
    FreeScreenCopy(copy);
    GotoXY(x, y);
    SetTextColour(inputColour);
    correctionKeyAllowed = true;
    SeekEntryBlock(n);
}

std::string ReadScreenText(int column, int row, int count) {
    std::string text;
    // Consecutive cells of screen memory: past column 80 the next row follows.
    int index = (row - 1) * screenWidth + (column - 1);
    for (int k = 0; k < count && index >= 0 && index < screenWidth * screenHeight; ++k, ++index)
        text += static_cast<char>(CellChar(index % screenWidth + 1, index / screenWidth + 1));
    return text;
}
