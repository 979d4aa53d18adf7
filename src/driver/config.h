// The trainer's settings, read from KXCONFIG.DAT at start-up or asked by the setup.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dosfiles.h"

// State
inline std::string languageDriverName;      // file name of the language driver (.KXL), at most 12
inline bool colourMode = false;             // colour screen; off: SetTextColour does nothing
inline bool keyboardHelp = false;           // show the special-character keys while typing
inline std::string printerPort;             // "LPT1" .. "COM4", at most 4 characters
inline std::uint8_t displayType = 2;        // 0 EGA, 1 VGA, anything else no screen font
inline bool browseByDescription = false;    // choose list files by their descriptions
inline bool deadKeys = false;               // accent characters are prefix keys in the editor
inline bool printerDriverPresent = false;   // a printer driver was chosen and is loaded
inline std::string unloadedPrinterDriver;   // the driver KXCONFIG.DAT names when it could not be loaded
// The values above again (a fresh start; tests begin each case with it).
inline void ResetSettings() {
    languageDriverName.clear();
    colourMode = false;
    keyboardHelp = false;
    printerPort.clear();
    displayType = 2;
    browseByDescription = false;
    deadKeys = false;
    printerDriverPresent = false;
    unloadedPrinterDriver.clear();
}

// Reads KXCONFIG.DAT field by field, loading the language driver and printer driver as soon
// as their names are read. False when the file cannot be opened (a first start). A printer
// driver that cannot be loaded leaves printerDriverPresent false and its name in
// unloadedPrinterDriver; any other failure is the run-time error stop.
bool ReadConfigFile();
// Writes KXCONFIG.DAT in its layout (the printer driver name only when one is present).
void WriteConfigFile(const std::string& printerDriverName);
// The two halves of WriteConfigFile, for the setup, which asks for the printer driver while
// the new file is open: the settings up to deadKeys, then printerDriverPresent and the name.
void WriteConfigSettings(DosFile& file);
void WriteConfigPrinterDriver(DosFile& file, const std::string& printerDriverName);
// The name the setup creates the file under (the same file as KXCONFIG.DAT).
inline constexpr const char* configFileCreateName = "kxconfig.dat";
