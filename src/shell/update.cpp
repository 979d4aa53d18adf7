// Main menu item A: bringing a new set of program files in from another drive.
#include "shell/update.h"

#include <string>
#include <vector>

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
#include "shell/trainer.h"

static void CopyUpdateFile(char driveLetter, std::string_view fileName, std::vector<std::string>& keptLists) {
    if (IsWordListThere(fileName)) {
        keptLists.emplace_back(fileName);
        return;
    }
    std::string source = std::string(1, driveLetter) + ":\\" + std::string(fileName);
    CopyResult result = CopyWithProgressBar(source, fileName, true);
    if (result.error != dosOk) RunError(result.error);
}

// Rows a line takes when written with its line end (a full row wraps by itself first).
static int RowsOfLine(std::size_t length) {
    return static_cast<int>(length / screenWidth) + 1;
}

static void ShowReadMe() {
    ClrScr();
    if (!FileExists("READ.ME")) return;
    DosFile readMe;
    OpenOrStop(readMe, "READ.ME", DosAccess::readOnly);
    // A window at a time: before a line would push unread rows off the top, any key turns
    // the page. The window's last row stays free for that request.
    const int pageRows = windowBottom - windowTop;
    int used = 0;
    auto makeRoom = [&used, pageRows](int rows) {
        if (used > 0 && used + rows > pageRows) {
            WriteText(Message(msgPressAKey));
            ReadWholeKey();
            ClrScr();
            used = 0;
        }
        used += rows;
    };
    while (!DosTextEnd(readMe)) {
        const std::string line = ReadTextLine(readMe);
        makeRoom(RowsOfLine(line.size()));
        WriteLine(line);
    }
    CloseOrStop(readMe);
    makeRoom(1 + RowsOfLine(Message(msgReadMeClosing).size()));
    WriteLine();
    WriteLine(Message(msgReadMeClosing));
    while (ReadWholeKey() != keyEnter) WriteChar(7);
    DeleteOrStop("READ.ME");
    ClrScr();
}

void UpdateFromDisk() {
    const bool statusLineCleared = ResetVideoMode();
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
        // Only read: a write-protected update disk must work.
        bool opened = DosOpen(list, listName, DosAccess::readOnly) == dosOk;
        // The list comes from outside: a name that is not a plain file of this directory
        // would let it write elsewhere, so such a list is refused like a missing one.
        if (opened && !FileListNamesArePlain(listName)) {
            DosClose(list);
            opened = false;
        }
        if (opened) {
            SetTextColour(7);
            DrawProgressFrame();
            bool readMeCopied = false;
            std::vector<std::string> keptLists;
            do {
                std::string name = ReadFileListRecord(list);
                GotoXY(1, 11);
                WriteCentredLine(name);
                CopyUpdateFile(drive, name, keptLists);
                readMeCopied = readMeCopied || DosSameName(name, "READ.ME");
            } while (!DosEof(list));
            CloseOrStop(list);
            DeleteOrStop("KXCONFIG.DAT");
            if (!keptLists.empty()) {
                ClrScr();
                WriteKeptWordLists(keptLists);
                WriteLine();
                WriteText(Message(msgPressAKey));
                ReadWholeKey();
            }
            // A READ.ME left from an earlier install is no news of this update.
            if (readMeCopied) ShowReadMe();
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
    if (statusLineCleared) DrawStatusLine();
}
