// The installer: copies the files of INSTFI.DAT into the KWENDRIX directory of a chosen drive.
#include "tools/install/installer.h"

#include <string>
#include <vector>

#include "package/filelist.h"
#include "platform/dosfiles.h"
#include "platform/places.h"
#include "platform/runerror.h"
#include "platform/screen.h"

void CentredLine(std::string_view text) {
    int blanks = 40 - static_cast<int>((text.size() + 1) / 2);
    for (int i = 0; i < blanks; ++i) WriteChar(' ');
    WriteLine(text);
}

namespace {

// Clears the screen, writes both texts on lines of their own (then the hints in both languages,
// when there are any) and ends with exit code 1: the package was not installed, which whoever
// started the installer must be able to tell.
[[noreturn]] void FatalError(std::string_view dutch, std::string_view english, std::string_view dutchHint = {},
                             std::string_view englishHint = {}) {
    ClrScr();
    WriteLine(dutch);
    WriteLine(english);
    if (!dutchHint.empty()) WriteLine(dutchHint);
    if (!englishHint.empty()) WriteLine(englishHint);
    EndProgram(1);
}

// A drive letter that stands for no folder on this machine (KWENDRIX_DRIVE_X unset, or naming
// no folder; C: without a home directory). Other keys are no drive at all.
bool MapsNowhere(char drive) {
    if (drive < 'A' || drive > 'Z') return false;
    int error = dosOk;
    DiskPathOf(std::string(1, drive) + ":", error);
    return error == dosPathNotFound;
}

// Copies one file with the progress bar; a missing source or unwritable target is fatal. A
// target on a drive that maps nowhere says which variable would make it a folder.
void CopyFile(std::string_view source, std::string_view target, char drive) {
    CopyResult result = CopyWithProgressBar(source, target, false);
    if (result.error == dosOk) return;
    if (result.sourceFailed) {
        const std::string name(source);
        FatalError("Kan het bestand niet vinden: " + name, "Can't find file: " + name);
    }
    std::string dutchHint, englishHint;
    if (MapsNowhere(drive)) {
        const std::string letter(1, drive);
        dutchHint = "Drive " + letter + ": is hier geen map: zet KWENDRIX_DRIVE_" + letter + "=/een/map en start opnieuw.";
        englishHint = "Drive " + letter + ": is no folder here: set KWENDRIX_DRIVE_" + letter + "=/a/folder and start again.";
    }
    FatalError("Kan doelbestand niet schrijven", "Can't write destination file", dutchHint, englishHint);
}

void WriteBanner() {
    CentredLine("Kwendrix Installatie versie 2.0");
    CentredLine("Geschreven door het Kwendrix-team, uitgegeven als vrije software");
    CentredLine("Gedeelte van het Kwendrix pakket");
    WriteLine();
    CentredLine("Kwendrix Installation version 2.0");
    CentredLine("Written by the Kwendrix team, published as free software");
    CentredLine("Part of the Kwendrix package");
}

}  // namespace

void RunInstaller() {
    ClrScr();
    WriteBanner();
    DrawProgressFrame();

    // What the drive letters are on this machine, in the free rows above the file name.
    GotoXY(1, 9);
    CentredLine("C: is je thuismap; met KWENDRIX_DRIVE_X=/een/map is drive X: die map.");
    CentredLine("C: is your home folder; KWENDRIX_DRIVE_X=/a/folder makes drive X: that folder.");

    GotoXY(1, 15);
    WriteLine("Geef de drive waar Kwendrix geinstalleerd moet worden: ");
    WriteText("Enter drive to install Kwendrix to: ");
    int key = ReadKey();
    if (key == 0) ReadKey();   // an extended key: its scan code is no drive either
    char drive = static_cast<char>(key);
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    WriteChar(static_cast<std::uint8_t>(drive));
    WriteLine();

    std::string directory = std::string(1, drive) + ":\\kwendrix";
    DosMakeDir(directory);   // an existing directory or a missing drive is noticed later

    DosFile list;
    if (DosOpen(list, "instfi.dat", DosAccess::readOnly) != dosOk)
        FatalError("Kan instfi.dat niet openen", "Cannot open instfi.dat");
    // The names become paths in the target directory: a list naming anything but a plain
    // file there is refused before a single file is copied.
    if (!FileListNamesArePlain("instfi.dat"))
        FatalError("Ongeldige bestandsnaam in instfi.dat", "Invalid file name in instfi.dat");
    std::vector<std::string> keptLists;
    do {
        std::string name = ReadFileListRecord(list);
        GotoXY(1, 11);
        CentredLine("      " + name + "      ");
        const std::string target = directory + "\\" + name;
        if (IsWordListThere(target)) keptLists.push_back(name);
        else CopyFile(name, target, drive);
    } while (!DosEof(list));
    CloseOrStop(list);

    ClrScr();
    if (!keptLists.empty()) {
        WriteKeptWordLists(keptLists);
        WriteLine();
    }
    // The commands as the user's shell takes them, for the directory actually made.
    WriteLine("Kwendrix geinstalleerd. Om Kwendrix te starten, type: ");
    WriteLine("Kwendrix installed. To start Kwendrix, type: ");
    WriteLine("cd " + ShellPathOf(directory) + " && kwendrix");
    EndProgram(0);
}
