// The setup: language driver, four switches, display adapter, printer port and printer
// driver, then KXCONFIG.DAT. Its first screen has fixed Dutch and English texts, since no
// messages exist before a driver is loaded.
#include "shell/setup.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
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

// Lists the files matching the pattern that start with the signature, one line each with
// its name, dots and key, and returns their file names in the order shown.
std::vector<std::string> OfferDrivers(const char* pattern, std::string_view signature) {
    std::vector<std::string> offered;
    for (const std::string& name : DosFindFiles(pattern)) {
        if (offered.size() == maxOffered) break;
        // KXCONFIG.DAT holds a driver's name in 12 characters; a longer name could not be
        // opened again at the next start.
        if (name.size() > maxDosName) continue;
        DosFile file;
        OpenOrStop(file, name, DosAccess::readWrite);
        std::string head(signature.size(), '\0');
        ReadOrStop(file, head.data(), head.size());
        if (head != signature) {
            CloseOrStop(file);
            continue;
        }
        std::string driverName = ReadCountedOrStop(file, maxText);
        CloseOrStop(file);
        offered.push_back(name);
        if (driverName.size() < 75) driverName.append(75 - driverName.size(), '.');
        WriteCentredLine(driverName + EntryKey(offered.size()));
    }
    return offered;
}

void WriteNoDriverLinesAndEnd() {
    for (const char* line : noDriverLines) WriteLine(line);
    EndProgram(0);
}

}  // namespace

void RunSetup() {
    colourMode = false;
    TextColor(7);
    ClrScr();
    if (DosFindFiles("*.KXL").empty()) WriteNoDriverLinesAndEnd();

    ClrScr();
    WriteLine("Selecteer taaldriver");
    WriteLine("Select languagedriver");
    WriteLine();
    const std::vector<std::string> languageDrivers = OfferDrivers("*.KXL", std::string_view("KXL\n", 4));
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
        const std::vector<std::string> printerDrivers = OfferDrivers("*.KXD", "KX\xA0");
        if (!printerDrivers.empty()) {
            printerDriverPresent = true;
            WriteLine();
            SetTextColour(3);
            WriteText(Message(msgChoicePrompt));
            const std::uint8_t printer = ChooseMenuItem(static_cast<std::uint8_t>(printerDrivers.size()), 2);
            printerDriverName = CutText(printerDrivers[printer - 1], maxDosName);
        }
    }
    WriteConfigPrinterDriver(config, printerDriverName);
    if (printerDriverPresent) LoadPrinterDriver(printerDriverName);
    CloseOrStop(config);
}
