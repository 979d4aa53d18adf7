// The setup: language driver, four switches, display adapter, printer port and printer
// driver, then KXCONFIG.DAT. Its first screen has fixed Dutch and English texts, since no
// messages exist before a driver is loaded.
#include "shell/setup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/places.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

constexpr std::size_t maxOffered = 22;   // entries 1..9 and A..M

const char* const noDriverLines[] = {
    "Kan geen taaldrivers vinden! Kwendrix kan daardoor niet werken.",
    "Cannot find languagedrivers! Kwendrix cannot work without them.",
};

const char* const portNames[] = {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"};

char EntryKey(std::size_t k) {
    return k <= 9 ? static_cast<char>('0' + k) : static_cast<char>('A' + k - 10);
}

// How many entries a driver menu may offer: 22 at most, and no more than leave the rows
// around them in the window, so that it never scrolls and every bar stays on its entry.
std::size_t EntriesThatFit(int rowsAround) {
    const int rows = windowBottom - windowTop + 1 - rowsAround;
    return rows <= 0 ? 0 : std::min(maxOffered, static_cast<std::size_t>(rows));
}

// The name a driver file gives itself: a whole language driver (one that cannot fail to
// load), or a printer driver with its signature and name. False for anything else, a file
// that cannot be read included.
bool ReadDriverName(const std::string& fileName, bool language, std::string& driverName) {
    if (language) return LanguageDriverIsWhole(fileName, driverName);
    DosFile file;
    if (DosOpen(file, fileName, DosAccess::readOnly) != dosOk) return false;
    char head[3] = {};
    const bool named = DosReadExactly(file, head, sizeof head) == dosOk &&
                       std::string_view(head, sizeof head) == printerDriverSignature &&
                       DosReadCounted(file, maxText, driverName) == dosOk;
    DosClose(file);
    return named;
}

// Lists the drivers of one kind, one line each with its name, dots and key, at most `fit` of
// them, and returns their file names in the order shown.
std::vector<std::string> OfferDrivers(const char* pattern, bool language, std::size_t fit) {
    std::vector<std::string> offered;
    for (const std::string& name : DosFindFiles(pattern)) {
        if (offered.size() == fit) break;
        // KXCONFIG.DAT holds a driver's name in 12 characters; a longer name could not be
        // opened again at the next start.
        if (name.size() > maxDosName) continue;
        std::string driverName;
        if (!ReadDriverName(name, language, driverName)) continue;
        offered.push_back(name);
        if (driverName.size() < 75) driverName.append(75 - driverName.size(), '.');
        // With its key the line keeps to one row, between the columns of the bar's arrows.
        WriteCentredLine(CutText(driverName, screenWidth - 3) + EntryKey(offered.size()));
    }
    return offered;
}

void WriteNoDriverLinesAndEnd() {
    for (const char* line : noDriverLines) WriteLine(line);
    // Started where no directory holds a driver: where the trainer looked, and how to make one.
    if (!programDirectoriesLookedIn.empty())
        WriteWrappedLine("Looked in " + programDirectoriesLookedIn +
                         "; kwendrix-install makes a program directory.");
    // The trainer could not run: a failure, for the shell and scripts that started it.
    EndProgram(1);
}

}  // namespace

bool SayIfConfigUnwritable() {
    if (DosCanCreate(configFileCreateName)) return false;
    const std::string directory = DosCurrentDirectory();
    WriteWrappedLine("Kan KXCONFIG.DAT niet schrijven in " + directory + "! Kwendrix kan daardoor niet werken.");
    WriteWrappedLine("Cannot write KXCONFIG.DAT in " + directory + "! Kwendrix cannot work without it.");
    return true;
}

void ReportUnloadedPrinterDriver() {
    if (unloadedPrinterDriver.empty()) return;
    TextColor(4);
    WriteChar(7);
    WriteLine("Kan printerdriver " + unloadedPrinterDriver + " niet laden; Kwendrix print zonder printerdriver.");
    WriteLine("Cannot load printer driver " + unloadedPrinterDriver + "; Kwendrix prints without one.");
    TextColor(7);
    WriteText(Message(msgPressAKey));
    ReadWholeKey();
    unloadedPrinterDriver.clear();
}

void RunSetup() {
    colourMode = false;
    TextColor(7);
    ClrScr();
    if (DosFindFiles("*.KXL").empty()) WriteNoDriverLinesAndEnd();
    if (SayIfConfigUnwritable()) EndProgram(1);

    ClrScr();
    WriteLine("Selecteer taaldriver");
    WriteLine("Select languagedriver");
    WriteLine();
    // Three rows above the entries, three below.
    const std::vector<std::string> languageDrivers = OfferDrivers("*.KXL", true, EntriesThatFit(6));
    if (languageDrivers.empty()) WriteNoDriverLinesAndEnd();
    WriteLine();
    WriteLine("Doe je keuze:");
    WriteText("Enter your choice: ");
    const std::uint8_t language = ChooseMenuItem(static_cast<std::uint8_t>(languageDrivers.size()), 3);
    languageDriverName = CutText(languageDrivers[language - 1], maxDosName);
    LoadLanguageDriver(languageDriverName);

    colourMode = AskYes(msgColourQuestion);
    keyboardHelp = AskYes(msgKeyboardHelpQuestion);
    browseByDescription = AskYes(msgBrowseQuestion);
    deadKeys = AskYes(msgDeadKeysQuestion);

    ClrScr();
    SetTextColour(15);
    WriteLine(Message(msgAdapterTitle));
    SetTextColour(7);
    WriteLine();
    WriteMenuLine("EGA", '1');
    WriteMenuLine("VGA", '2');
    WriteMenuLine(Message(msgAdapterNeither), '3');
    WriteLine();
    SetTextColour(3);
    WriteText(Message(msgChoicePrompt));
    displayType = static_cast<std::uint8_t>(ChooseMenuItem(3, 2) - 1);

    ClrScr();
    SetTextColour(7);
    WriteCentredLine(Message(msgPrinterDeviceTitle));
    WriteLine();
    WriteLine(Message(msgPrinterDeviceLine1));
    WriteLine(Message(msgPrinterDeviceLine2));
    WriteLine();
    for (std::size_t i = 0; i < std::size(portNames); ++i) WriteMenuLine(portNames[i], EntryKey(i + 1));
    WriteLine();
    SetTextColour(3);
    WriteText(Message(msgChoicePrompt));
    printerPort = portNames[ChooseMenuItem(static_cast<std::uint8_t>(std::size(portNames)), 5) - 1];

    // The new file replaces the old one only when it is closed, after the printer driver
    // has been chosen and loaded.
    DosFile config;
    CreateOrStop(config, configFileCreateName);
    WriteConfigSettings(config);

    std::string printerDriverName;
    printerDriverPresent = false;
    if (!DosFindFiles("*.KXD").empty()) {
        ClrScr();
        SetTextColour(15);
        WriteLine(Message(msgPrinterDriverTitle));
        SetTextColour(7);
        WriteLine();
        // Two rows above the entries, two below.
        const std::vector<std::string> printerDrivers = OfferDrivers("*.KXD", false, EntriesThatFit(4));
        if (!printerDrivers.empty()) {
            printerDriverPresent = true;
            WriteLine();
            SetTextColour(3);
            WriteText(Message(msgChoicePrompt));
            const std::uint8_t printer = ChooseMenuItem(static_cast<std::uint8_t>(printerDrivers.size()), 2);
            printerDriverName = CutText(printerDrivers[printer - 1], maxDosName);
        }
    }
    unloadedPrinterDriver.clear();
    if (printerDriverPresent && !LoadPrinterDriver(printerDriverName)) {
        // The file then says there is no driver, as the trainer works now.
        printerDriverPresent = false;
        unloadedPrinterDriver = printerDriverName;
    }
    WriteConfigPrinterDriver(config, printerDriverName);
    CloseOrStop(config);
}
