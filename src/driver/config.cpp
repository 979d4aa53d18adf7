// Reading and writing KXCONFIG.DAT, field by field in its layout.
#include "driver/config.h"

#include <cstdint>

#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "platform/counted.h"
#include "platform/runerror.h"
#include "platform/screen.h"

namespace {

constexpr std::string_view configFileName = "KXCONFIG.DAT";

// The file ends before its fields do: said in Dutch and English (a driver may not be loaded
// yet), with the way back, which is the setup a missing file starts; then the end, with the
// exit code of the read past the end it is. Any other failed read is the run-time error stop.
void CheckConfigRead(int error, Where where = Where::current()) {
    if (error == dosOk) return;
    if (error != dosReadPastEnd) RunError(error, where);
    TextColor(7);
    ClrScr();
    WriteWrappedLine("KXCONFIG.DAT is beschadigd. Verwijder het om de instellingen opnieuw te kiezen.");
    WriteWrappedLine("KXCONFIG.DAT is damaged. Delete it to choose the settings again.");
    EndProgram(dosReadPastEnd);
}

std::uint8_t ReadConfigByte(DosFile& file) {
    std::uint8_t byte = 0;
    CheckConfigRead(DosReadExactly(file, &byte, 1));
    return byte;
}

std::string ReadConfigText(DosFile& file) {
    std::string text;
    CheckConfigRead(DosReadCounted(file, maxDosName, text));
    return text;
}

}  // namespace

bool ReadConfigFile() {
    DosFile file;
    // Only the setup writes the file: a read-only one is read like any other.
    if (DosOpen(file, configFileName, DosAccess::readOnly) != dosOk) return false;
    languageDriverName = ReadConfigText(file);
    LoadLanguageDriver(languageDriverName);
    colourMode = ReadConfigByte(file) != 0;
    keyboardHelp = ReadConfigByte(file) != 0;
    // The port is stored as it lies in memory: a length byte and always 4 character bytes.
    std::uint8_t port[1 + maxPortName];
    CheckConfigRead(DosReadExactly(file, port, sizeof port));
    printerPort.assign(reinterpret_cast<const char*>(port + 1),
                       port[0] < maxPortName ? port[0] : maxPortName);
    displayType = ReadConfigByte(file);
    browseByDescription = ReadConfigByte(file) != 0;
    deadKeys = ReadConfigByte(file) != 0;
    printerDriverPresent = ReadConfigByte(file) != 0;
    unloadedPrinterDriver.clear();
    if (printerDriverPresent) {
        const std::string name = ReadConfigText(file);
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
