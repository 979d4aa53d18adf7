// Choosing a list file: the browser over the list files of a language, the name scheme, the
// typed name and the description of a new list.
#include "chooser/choosefile.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/config.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/languages.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/heap.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// Columns of a browser row: two blanks, the name in 16 columns, the description. Column 79
// hides the cursor and column 80 carries the highlight's arrow, so the description ends at 78.
constexpr std::size_t nameColumns = 16;
constexpr std::size_t shownDescription = 60;

// The file name given to the caller when the browser has no list of the language to offer;
// nothing writes a file of this name, so the caller reports it as not found.
constexpr std::string_view noListName = "TORVA.TMP";

// The header of a list file of listLanguage: true with its description. A file that cannot be
// read, or that ends inside its header, is not a list to offer; a read-only one is.
bool ReadListHeader(const std::string& name, std::string& description) {
    DosFile file;
    if (DosOpen(file, name, DosAccess::readOnly) != dosOk) return false;
    // One read of the most a header can take, not a piece of a whole list; the description only
    // of a list to offer, so a file that is no list is not read to the length its fifth byte says.
    ListReader reader;
    reader.file = &file;
    reader.pieceBytes = maxListHeaderBytes;
    ListHeader header;
    int error = ReadListFileStart(reader, header);
    const bool offered = error == dosOk && header.signatureOk && header.language == listLanguage;
    if (offered) error = ReadListFileDescription(reader, header);
    DosClose(file);
    if (!offered || error != dosOk) return false;
    description = header.description;
    return true;
}

FileEntry* ScanNames(const std::vector<std::string>& names) {
    FileEntry* first = nullptr;
    FileEntry* last = nullptr;
    for (const std::string& name : names) {
        std::string description;
        if (!ReadListHeader(name, description)) continue;
        auto* entry = HeapNew<FileEntry>();
        entry->name = name;
        entry->description = description;
        entry->previous = last;
        if (last != nullptr) {
            last->next = entry;
        } else {
            first = entry;
        }
        last = entry;
    }
    return first;
}

// One browser row at the cursor, without a line end.
void WriteFileRow(const FileEntry& entry) {
    TextColor(0);
    WriteText("  ");
    TextColor(7);
    std::string shownName = entry.name;
    if (shownName.size() < nameColumns) {
        shownName.resize(nameColumns, ' ');
    } else {
        // A longer name than DOS allows: the row shows its start; the whole name is returned.
        shownName = shownName.substr(0, nameColumns - 2) + "~ ";
    }
    // A description (or a name) from a file may hold any byte: each shows as its glyph, so no
    // control code moves the cursor off the row.
    WriteGlyphs(shownName);
    WriteGlyphs(CutText(entry.description, shownDescription));
}

void ShowFilePage(const FileEntry* entry, int pageRows) {
    for (int row = 1; entry != nullptr && row <= pageRows; ++row, entry = entry->next) {
        WriteFileRow(*entry);
        if (row < pageRows) WriteLine();
    }
}

void MarkFileRow(int row, bool on) {
    int y = row + reservedTopLines;
    std::uint8_t attr = on ? (colourMode ? 0x17 : 0x70) : 0x07;
    for (int x = 1; x <= screenWidth; ++x) SetCellAttr(x, y, attr);
    SetCellChar(1, y, on ? 26 : 0);
    SetCellChar(screenWidth, y, on ? 27 : 0);
    // The cursor stands in column 79, drawn in a foreground equal to the background: unseen.
    std::uint8_t hidden = CellAttr(79, y);
    SetCellAttr(79, y, static_cast<std::uint8_t>((hidden & 0xF0) | ((hidden >> 4) & 0x07)));
    GotoXY(79, row);
    MarkHighlightedLine(on ? 1 : 0, on ? y : 0);
}

// Lets the user pick one of the entries; returns the chosen one, or none when the user stopped
// with End (the stop key the keyboard help names) and confirmed the stop question.
const FileEntry* PickEntry(FileEntry* first) {
    const int pageRows = 24 - reservedTopLines;
    FileEntry* selected = first;
    int row = 1;
    // The page always starts at the window's top row, which is where the highlight goes.
    ClrScr();
    ShowFilePage(selected, pageRows);
    for (;;) {
        MarkFileRow(row, true);
        int key = ReadKey();
        MarkFileRow(row, false);
        if (key == keyEnter) break;
        if (key != 0) continue;
        const int scan = ReadKey();
        switch (scan) {
        case scanEnd:
            if (AskStop()) return nullptr;
            break;
        case scanUp:
            if (selected->previous == nullptr) break;
            selected = selected->previous;
            if (row == 1) {
                GotoXY(1, 1);
                InsLine();
                WriteFileRow(*selected);
            } else {
                --row;
            }
            break;
        case scanDown:
            if (selected->next == nullptr) break;
            selected = selected->next;
            if (row == pageRows) {
                GotoXY(1, 1);
                DelLine();
                GotoXY(1, pageRows);
                WriteFileRow(*selected);
            } else {
                ++row;
            }
            break;
        case scanPageUp:
        case scanPageDown:
            // A page less one row back or on, as far as there are entries; that one heads the page.
            ClrScr();
            for (int k = 0; k < pageRows - 1; ++k) {
                FileEntry* step = scan == scanPageDown ? selected->next : selected->previous;
                if (step == nullptr) break;
                selected = step;
            }
            ShowFilePage(selected, pageRows);
            row = 1;
            break;
        default:
            break;
        }
    }
    return selected;
}

// False when the user stopped instead of choosing.
bool Browse() {
    std::vector<std::string> names = DosFindFiles("*.*");
    if (names.empty()) return true;
    FileEntry* first = ScanNames(names);
    if (first == nullptr) {
        listFileName = noListName;
        return true;
    }
    const FileEntry* chosen = PickEntry(first);
    ClrScr();
    if (chosen != nullptr) {
        listFileName = CutText(chosen->name, maxText);
        listDescription = chosen->description;
    }
    FreeFileEntries(first);
    return chosen != nullptr;
}

// Cyan prompt, a blank, then a yellow plain input line. Where a stop is allowed (a name asked
// again after a failed save) End asks the stop question, and a yes sets `stopped`.
std::string AskLine(int message, bool stopAllowed, bool& stopped) {
    SetTextColour(3);
    WriteText(Message(message) + " ");
    SetTextColour(14);
    if (!stopAllowed) return ReadLine();
    std::string line;
    stopped = !ReadLineUnlessStopped(line);
    return line;
}

}  // namespace

FileEntry* ScanListFiles() { return ScanNames(DosFindFiles("*.*")); }

void FreeFileEntries(FileEntry* first) {
    while (first != nullptr) {
        FileEntry* following = first->next;
        HeapDelete(first);
        first = following;
    }
}

namespace {

// How the name of a list file was given.
enum class NameGiven { typed, built, stopped };

// The name of a list file from the prefix in listFileName: the name scheme when there is a
// prefix and the user wants it, else a typed name; trailing blanks are no part of it. The parts
// are given back for an automatic description. With stopAllowed End at the scheme's question or
// a prompt asks the stop question; a yes gives the name up.
NameGiven AskListFileName(std::string& extensionPart, std::string& firstPart, std::string& secondPart,
                          bool stopAllowed) {
    bool stopped = false;
    bool typeName = listFileName.empty();
    if (!typeName) {
        const bool scheme = stopAllowed ? AskYesOrStop(msgNameSchemeQuestion, stopped) : AskYes(msgNameSchemeQuestion);
        if (stopped) return NameGiven::stopped;
        if (scheme) {
            for (;;) {
                extensionPart = AskLine(msgExtensionPrompt, stopAllowed, stopped);
                if (stopped) return NameGiven::stopped;
                if (extensionPart.size() <= 2) break;
                TextColor(4);   // set directly: shown on a monochrome screen too
                WriteText(Message(msgExtensionTooLong));
            }
            for (;;) {
                firstPart = AskLine(msgFirstPartPrompt, stopAllowed, stopped);
                if (!stopped) secondPart = AskLine(msgSecondPartPrompt, stopAllowed, stopped);
                if (stopped) return NameGiven::stopped;
                if (firstPart.size() + secondPart.size() <= 6) break;
                SetTextColour(4);
                WriteLine(Message(msgNamePartsTooLong));
            }
            listFileName = TrimTrailingBlanks(SchemeFileName(listFileName, firstPart, secondPart, extensionPart));
            return NameGiven::built;
        }
    }
    for (;;) {
        listFileName = TrimTrailingBlanks(AskLine(msgFileNamePrompt, stopAllowed, stopped));
        if (stopped) return NameGiven::stopped;
        if (!listFileName.empty()) return NameGiven::typed;
        SetTextColour(4);
        WriteLine(Message(msgNoFileName));
    }
}

}  // namespace

bool ChooseListFile(bool clearScreen, bool newFile) {
    if (clearScreen) ClrScr();
    if (!newFile && browseByDescription) return Browse();

    std::string extensionPart, firstPart, secondPart;
    // The name of an existing list may be given up (End, as the keyboard help says); that of a
    // list to be written comes after its pairs were typed, and no stop loses them.
    const NameGiven given = AskListFileName(extensionPart, firstPart, secondPart, !newFile);
    if (!newFile) return given != NameGiven::stopped;
    const bool schemeUsed = given == NameGiven::built;

    bool automatic = false;
    if (schemeUsed) {
        TextColor(3);
        WriteText(Message(msgAutomaticDescriptionQuestion) + " ");
        automatic = AnsweredKey(descriptionKeys, 1);
    }
    if (automatic) {
        listDescription = AutomaticDescription(listLanguage, extensionPart, firstPart, secondPart);
    } else {
        TextColor(3);
        WriteText(Message(msgDescriptionPrompt) + " ");
        bool stopped = false;   // a stop in the editor ends only this input
        listDescription = CutText(EditLine(false, stopped, maxDescription), maxDescription);
    }
    return true;
}

bool NameListFileAgain(int overwriteQuestion) {
    for (;;) {
        listFileName = ListLanguageOf(listLanguage).prefix;
        std::string extensionPart, firstPart, secondPart;
        if (AskListFileName(extensionPart, firstPart, secondPart, true) == NameGiven::stopped) return false;
        if (!ListFileNameTaken(listFileName) || AskYes(overwriteQuestion)) return true;
    }
}

// The file chooser, then whether the chosen file is there to be read (a read-only one too):
// false, after the notice, when not, and false without one when the user stopped in the chooser.
static bool ChooseExistingListFile(bool clearScreen) {
    if (!ChooseListFile(clearScreen, false)) {
        ReleaseList();
        return false;
    }
    if (ListFileReadable(listFileName)) return true;
    ReportFileNotFound();
    ReleaseList();
    return false;
}

bool ChooseAndLoadList(bool clearScreen) {
    if (!ChooseExistingListFile(clearScreen)) return false;
    LoadList();
    return true;
}

void SaveListUntilSaved() {
    for (;;) {
        const SaveOutcome outcome = SaveList();
        if (outcome == SaveOutcome::saved) return;
        if (outcome == SaveOutcome::stopped || !NameListFileAgain(msgOverwriteListQuestion)) {
            RescueList();
            return;
        }
    }
}

bool ChooseAndLoadWholeList(bool clearScreen) {
    if (!ChooseExistingListFile(clearScreen)) return false;
    // A damaged list goes on with the pairs before the damage: it is never saved over its file,
    // so nothing of the file is lost.
    if (LoadList() != ListLoad::cut) return true;
    // Saved back, the pairs that did not fit would be lost from the file: the notice of the
    // limit or the full memory has been shown, and the action ends without writing.
    ReleaseList();
    return false;
}
