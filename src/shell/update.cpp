// Main menu item A: bringing a new set of program files in from another drive.
#include "shell/update.h"

#include <string>

#include "driver/messages.h"
#include "lists/listfile.h"
#include "package/filelist.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/font.h"
#include "screen/text.h"

void CopyUpdateFile(char driveLetter, std::string_view fileName) {
    std::string source = std::string(1, driveLetter) + ":\\" + std::string(fileName);
    CopyResult result = CopyWithProgressBar(source, fileName, true);
    if (result.error != dosOk) RunError(result.error);
}

void ShowReadMe() {
    ClrScr();
    if (!FileExists("READ.ME")) return;
    DosFile readMe;
    OpenOrStop(readMe, "READ.ME", DosAccess::readOnly);
    while (!DosTextEnd(readMe)) WriteLine(ReadTextLine(readMe));
    CloseOrStop(readMe);
    WriteLine();
    WriteLine(Message(msgReadMeClosing));
    while (ReadWholeKey() != keyEnter) WriteChar(7);
    DeleteOrStop("READ.ME");
    ClrScr();
}

void UpdateFromDisk() {
    ResetVideoMode();
    ClrScr();
    WritePrompt(msgUpdateQuestion);
    if (!AnsweredKey(yesNoKeys, 2)) {
        SetTextColour(3);
        WriteText(Message(msgDrivePrompt));
        WriteChar(' ');
        SetTextColour(14);
        char drive = static_cast<char>(ReadWholeKey());
        if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
        WriteChar(static_cast<std::uint8_t>(drive));
        WriteLine();

        std::string listName = std::string(1, drive) + ":\\INSTFI.DAT";
        DosFile list;
        bool opened = DosOpen(list, listName, DosAccess::readWrite) == dosOk;
        // The list comes from outside: a name that is not a plain file of this directory
        // would let it write elsewhere, so such a list is refused like a missing one.
        if (opened && !FileListNamesArePlain(listName)) {
            DosClose(list);
            opened = false;
        }
        if (opened) {
            SetTextColour(7);
            DrawProgressFrame();
            do {
                std::string name = ReadFileListRecord(list);
                GotoXY(1, 11);
                WriteCentredLine(name);
                CopyUpdateFile(drive, name);
            } while (!DosEof(list));
            CloseOrStop(list);
            DeleteOrStop("KXCONFIG.DAT");
            ShowReadMe();
            Window(1, 1, screenWidth, screenHeight);
            TextColor(7);
            ClrScr();
            ResetVideoMode();
            WriteLine(Message(msgUpdateDone));
            EndProgram(0);
        }
        TextColor(4);
        WriteChar(7);
        WriteText(Message(msgUpdateNoFileList));
        WriteChar(' ');
        WriteText(Message(msgPressAKey));
        TextColor(7);
        ReadWholeKey();
    }
    LoadScreenFont();
}
