// The trainer's body: start-up in its fixed order, the main menu loop, and the closing screen.
#include "shell/trainer.h"

#include <string>

#include "driver/config.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/import.h"
#include "lists/store.h"
#include "maintenance/editlist.h"
#include "maintenance/lookup.h"
#include "maintenance/merge.h"
#include "maintenance/newlist.h"
#include "platform/counted.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "practice/drill.h"
#include "practice/hangman.h"
#include "practice/markedtest.h"
#include "practice/review.h"
#include "practice/singlepass.h"
#include "printing/printlist.h"
#include "screen/choose.h"
#include "screen/font.h"
#include "screen/text.h"
#include "shell/setup.h"
#include "shell/update.h"

namespace {

// Names, not words: the credit goes into the status line of every driver's language.
const char* const authorCredit = "Team Kwendrix";
const char* const publisherCredit = "Kwendrix Software";

// The closing boxes: the same credits in Dutch, then in English.
const char* const dutchCredits[] = {
    "Kwendrix 10.0 - woordentrainer",
    "Geschreven door het Kwendrix-team",
    "Uitgegeven door Kwendrix Software",
    "Tot ziens, en veel succes met het leren!",
};
const char* const englishCredits[] = {
    "Kwendrix 10.0 - vocabulary trainer",
    "Written by the Kwendrix team",
    "Published by Kwendrix Software",
    "Goodbye, and good luck with your studies!",
};

struct MenuItem {
    int message;
    char key;
};

// The main menu in screen order, rows 3 to 17 (18 with the review); the dispatch in
// RunMenuAction follows it.
constexpr MenuItem mainMenu[] = {
    {msgMenuNewList, '1'},      {msgMenuEditList, '2'},     {msgMenuSearchEdit, '3'},
    {msgMenuMarkedTest, '4'},   {msgMenuReconfigure, '5'},  {msgMenuImport, '6'},
    {msgMenuMerge, '7'},        {msgMenuAppend, '8'},       {msgMenuPrint, '9'},
    {msgMenuUpdate, 'A'},       {msgMenuDrill, 'B'},        {msgMenuSinglePass, 'C'},
    {msgMenuGuessingGame, 'D'}, {msgMenuLookUp, 'E'},       {msgMenuLeave, 'F'},
    {msgMenuReview, 'G'},
};
constexpr std::uint8_t leaveItem = 15;
constexpr std::uint8_t reviewItem = 16;

// The review's line is there only when the driver carries its text: a driver without the
// extension block shows the menu it always showed.
std::uint8_t MainMenuItems() { return DriverCarries(msgMenuReview) ? reviewItem : leaveItem; }

void DrawMainMenu() {
    reservedTopLines = 0;
    correctionKeyAllowed = false;
    Window(1, 1, 80, 24);
    TextBackground(0);
    TextColor(7);
    ClrScr();
    SetTextColour(13);
    WriteCentredLine(Message(msgMenuTitle));
    SetTextColour(7);
    WriteLine();
    for (std::uint8_t n = 0; n < MainMenuItems(); ++n) WriteMenuLine(Message(mainMenu[n].message), mainMenu[n].key);
    WriteLine();
    SetTextColour(3);
    WriteText(Message(msgChoicePrompt) + " ");
}

void RunMenuAction(std::uint8_t choice) {
    switch (choice) {
    case 1:    // new word list
        NewList();
        break;
    case 2:    // edit a list
        EditList();
        break;
    case 3:    // search and edit
        SearchAndEdit();
        break;
    case 4:    // marked test
        MarkedTest();
        break;
    case 5:
        Reconfigure();
        break;
    case 6:    // import of older lists
        ImportOldList();
        break;
    case 7:    // merge lists
        MergeLists();
        break;
    case 8:    // append to a list
        AppendToList();
        break;
    case 9:    // print a list
        PrintList();
        break;
    case 10:   // update from disk
        UpdateFromDisk();
        break;
    case 11:   // drill until every pair is right
        DrillUntilRight();
        break;
    case 12:   // single pass with a list of the wrong answers
        SinglePassTest();
        break;
    case 13:   // letter-guessing game
        HangmanGame();
        break;
    case 14:   // look up a word
        LookUpWord();
        break;
    case reviewItem:   // review the pairs that are due
        ReviewDuePairs();
        break;
    default:   // 15 leaves the loop
        break;
    }
}

void DrawClosingBox(const char* const (&lines)[4]) {
    if (colourMode) {
        TextColor(15);
        TextBackground(1);
    } else {
        TextColor(0);
        TextBackground(7);
    }
    WriteChar(213);
    WriteText(std::string(78, static_cast<char>(205)));
    WriteChar(184);
    for (const char* line : lines) {
        const std::string text(line);
        WriteBoxedLine(std::string((78 - text.size()) / 2, ' ') + text);
    }
    WriteChar(212);
    WriteText(std::string(78, static_cast<char>(205)));
    WriteChar(190);
    TextColor(7);
    TextBackground(0);
}

[[noreturn]] void ShutDown() {
    Window(1, 1, 80, 25);
    TextColor(7);
    SetTextMode();   // whatever displayType is: the adapter's own set and a clear screen
    DrawClosingBox(dutchCredits);
    WriteLine();
    DrawClosingBox(englishCredits);
    TextColor(7);
    TextBackground(0);
    EndProgram(0);
}

}  // namespace

void DrawStatusLine() {
    Window(1, 25, 80, 25);
    if (colourMode) {
        TextBackground(1);
        ClrScr();
        TextColor(7);
    } else {
        TextBackground(7);
        ClrScr();
        TextColor(0);
    }
    // Writing the last column of a one-row window would scroll the row away, so the line
    // keeps to 79 characters.
    const std::string text =
        "Kwendrix 10.0 - " + ExpandTemplate(Message(msgStatusCredit), authorCredit, publisherCredit, "");
    WriteCentred(CutText(text, screenWidth - 1));
}

void Reconfigure() {
    // The trainer works on; only a directory that cannot take the new settings keeps the old.
    TextColor(7);
    ClrScr();
    if (SayIfConfigUnwritable()) {
        WriteText(Message(msgPressAKey));
        ReadWholeKey();
        return;
    }
    RunSetup();
    ReportUnloadedPrinterDriver();
    DrawStatusLine();
    LoadScreenFont();
}

void RunTrainer() {
    // Ctrl-Break: the terminal back end ignores SIGINT and SIGQUIT, and raw mode delivers
    // Ctrl+C as an ordinary key, so nothing needs installing here.
    colourMode = false;
    AllocateFirstBlock();
    if (!ReadConfigFile()) RunSetup();
    ReportUnloadedPrinterDriver();
    LoadScreenFont();
    DrawStatusLine();
    do {
        DrawMainMenu();
        menuChoice = ChooseMenuItem(MainMenuItems(), 2);
        RunMenuAction(menuChoice);
    } while (menuChoice != leaveItem);
    ShutDown();
}
