// Reading and writing KXCONFIG.DAT, field by field in its layout.
#include "driver/config.h"

#include <cstdint>

#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "platform/counted.h"

bool ReadConfigFile() {
    DosFile file;
    // Only the setup writes the file: a read-only one is read like any other.
    if (DosOpen(file, "KXCONFIG.DAT", DosAccess::readOnly) != dosOk) return false;
    languageDriverName = ReadCountedOrStop(file, maxDosName);
    LoadLanguageDriver(languageDriverName);
    colourMode = ReadByteOrStop(file) != 0;
    keyboardHelp = ReadByteOrStop(file) != 0;
    // The port is stored as it lies in memory: a length byte and always 4 character bytes.
    std::uint8_t port[1 + maxPortName];
    ReadOrStop(file, port, sizeof port);
    printerPort.assign(reinterpret_cast<const char*>(port + 1),
                       port[0] < maxPortName ? port[0] : maxPortName);
    displayType = ReadByteOrStop(file);
    browseByDescription = ReadByteOrStop(file) != 0;
    deadKeys = ReadByteOrStop(file) != 0;
    printerDriverPresent = ReadByteOrStop(file) != 0;
    unloadedPrinterDriver.clear();
    if (printerDriverPresent) {
        const std::string name = ReadCountedOrStop(file, maxDosName);
        if (!LoadPrinterDriver(name)) {
            // Printing then works as without a driver; the start-up says so once.
            printerDriverPresent = false;
            unloadedPrinterDriver = name;
        }
    }
    CloseOrStop(file);
    return true;
}

void WriteConfigSettings(DosFile& file) {
    WriteCountedOrStop(file, CutText(languageDriverName, maxDosName));
    WriteByteOrStop(file, colourMode ? 1 : 0);
    WriteByteOrStop(file, keyboardHelp ? 1 : 0);
    const std::string port = CutText(printerPort, maxPortName);
    std::uint8_t portBytes[1 + maxPortName] = {};
    portBytes[0] = static_cast<std::uint8_t>(port.size());
    for (std::size_t i = 0; i < port.size(); ++i) portBytes[1 + i] = static_cast<std::uint8_t>(port[i]);
    WriteOrStop(file, portBytes, sizeof portBytes);
    WriteByteOrStop(file, displayType);
    WriteByteOrStop(file, browseByDescription ? 1 : 0);
    WriteByteOrStop(file, deadKeys ? 1 : 0);
}

void WriteConfigPrinterDriver(DosFile& file, const std::string& printerDriverName) {
    WriteByteOrStop(file, printerDriverPresent ? 1 : 0);
    if (printerDriverPresent) WriteCountedOrStop(file, CutText(printerDriverName, maxDosName));
}

void WriteConfigFile(const std::string& printerDriverName) {
    DosFile file;
    CreateOrStop(file, configFileCreateName);
    WriteConfigSettings(file);
    WriteConfigPrinterDriver(file, printerDriverName);
    CloseOrStop(file);
}
