// The highlight-bar menu choice and the answer-key reader.
#include "screen/choose.h"

#include <algorithm>
#include <new>

#include "driver/config.h"
#include "driver/messages.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "screen/text.h"

namespace {

constexpr std::uint8_t plainAttr = 0x07;
constexpr std::uint8_t colourBarAttr = 0x1F;
constexpr std::uint8_t monoBarAttr = 0x70;

void SetRowAttr(int screenRow, std::uint8_t attr) {
    if (screenRow < 1 || screenRow > screenHeight) return;
    for (int x = 1; x <= screenWidth; ++x) SetCellAttr(x, screenRow, attr);
}

// The arrows mark the window row in its first and last column; direct cell writes, so that
// a bar on the window's last row cannot scroll it.
void SetArrows(int windowRow, std::uint8_t left, std::uint8_t right) {
    const int y = windowTop + windowRow - 1;
    if (y < 1 || y > screenHeight) return;
    SetCellChar(windowLeft, y, left);
    SetCellChar(std::min(windowLeft + screenWidth - 1, screenWidth), y, right);
}

char ItemKey(int n) {
    return n <= 9 ? static_cast<char>('0' + n) : static_cast<char>('A' + n - 10);
}

// The item a typed character picks, 0 when it picks none.
int ItemOfKey(int key, int count) {
    int value = 0;
    if (key >= '1' && key <= '9') value = key - '0';
    else if (key >= 'A' && key <= 'Z') value = key - 'A' + 10;
    else if (key >= 'a' && key <= 'z') value = key - 'a' + 10;
    return value <= count ? value : 0;
}

std::uint8_t UpperAscii(int c) {
    return static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

std::uint8_t ChooseMenuItem(std::uint8_t count, std::uint8_t rowOffset) {
    const DosTime now = GetTime();
    const std::uint32_t low = static_cast<std::uint32_t>(now.hour * 256 + now.minute) & 0xFFFF;
    const std::uint32_t high = static_cast<std::uint32_t>(now.second * 256 + now.hundredths) & 0xFFFF;
    RandSeed(low | (high << 16));

    const int promptX = WhereX();
    const int promptY = WhereY();
    SetTextColour(4);
    int n = 1;
    bool chosen = false;
    while (!chosen) {
        SetArrows(rowOffset + n, 26, 27);
        GotoXY(promptX, promptY);
        const int barRow = rowOffset + n + reservedTopLines;
        SetRowAttr(barRow, colourMode ? colourBarAttr : monoBarAttr);
        MarkHighlightedLine(windowLeft, barRow);

        const int key = ReadKey();

        MarkHighlightedLine(0, 0);
        SetArrows(rowOffset + n, ' ', ' ');
        SetRowAttr(barRow, plainAttr);

        if (key == 0) {
            const int scan = ReadKey();
            if (scan == scanDown) n = n == count ? 1 : n + 1;
            else if (scan == scanUp) n = n == 1 ? count : n - 1;
        } else if (key == keyEnter) {
            chosen = true;
        } else if (const int picked = ItemOfKey(key, count); picked != 0) {
            n = picked;
            chosen = true;
        }
    }
    GotoXY(promptX, promptY);
    SetTextColour(14);
    WriteChar(static_cast<std::uint8_t>(ItemKey(n)));
    WriteLine();
    return static_cast<std::uint8_t>(n);
}

// The answer-key reader; with endAnswers End is an answer too, 0 and not echoed.
static std::uint8_t ReadAnswer(std::string_view keySet, bool endAnswers) {
    std::uint8_t answer = 0;
    for (bool accepted = false; !accepted;) {
        const int key = ReadKey();
        if (key == 0) {
            // An extended key is no answer, whatever character its scan code would be: F7 is
            // not 'A', Shift+F6 not 'Y'.
            if (ReadKey() == scanEnd && endAnswers) return 0;
            continue;
        }
        answer = UpperAscii(key);
        // A driver with an empty key set would otherwise leave the question unanswerable:
        // Enter goes on, and matches neither key of the set.
        if (keySet.empty()) accepted = answer == keyEnter;
        for (char c : keySet) {
            if (UpperAscii(static_cast<std::uint8_t>(c)) == answer) accepted = true;
        }
    }
    SetTextColour(14);
    if (answer != keyEnter) WriteChar(answer);
    WriteLine();
    return answer;
}

std::uint8_t ReadAnswerKey(std::string_view keySet) { return ReadAnswer(keySet, false); }

std::uint8_t ReadAnswerKeyOrEnd(std::string_view keySet) { return ReadAnswer(keySet, true); }

void WritePrompt(int message) {
    SetTextColour(3);
    WriteText(Message(message));
    WriteText(" ");
}

bool AnsweredKey(int keySet, int which) {
    return ReadAnswerKey(keySets[keySet]) == Key(keySet, which);
}

bool AskYes(int message) {
    WritePrompt(message);
    return AnsweredKey(yesNoKeys, 1);
}

int ReadWholeKey() {
    const int key = ReadKey();
    if (key == 0) ReadKey();
    return key;
}

void WriteKeyRequestLine(std::string_view text) {
    // The request for a key stays whole: on the text's row when it fits there, else below it.
    const std::string& request = Message(msgPressAKey);
    if (text.size() + 1 + request.size() < screenWidth) {
        WriteLine(std::string(text) + " " + request);
    } else {
        WriteWrappedLine(text);
        WriteLine(request);
    }
}

void ReportFailureLine(std::string_view text) {
    TextColor(4);
    WriteKeyRequestLine(text);
    TextColor(7);
    ReadWholeKey();
}

ScreenImage* TakeScreenCopy() {
    void* block = HeapGet(sizeof(ScreenImage));
    ScreenImage* copy = new (block) ScreenImage;
    SaveScreen(*copy);
    return copy;
}

void FreeScreenCopy(ScreenImage* copy) { HeapFree(copy); }

bool ReadLineUnlessStopped(std::string& line) {
    while (ReadLineOrEnd(line) == LineInputEnd::endKey) {
        if (AskStop()) {
            WriteLine();
            return false;
        }
    }
    return true;
}

bool AskStop() {
    constexpr int inputColour = 14;
    ScreenImage* copy = TakeScreenCopy();
    const int x = WhereX();
    const int y = WhereY();
    ClrScr();
    const bool stop = AskYes(msgStopQuestion);
    RestoreScreen(*copy);
    GotoXY(x, y);
    SetTextColour(inputColour);
    FreeScreenCopy(copy);
    return stop;
}

bool AskYesOrStop(int message, bool& stopped) {
    WritePrompt(message);
    for (;;) {
        const std::uint8_t answer = ReadAnswerKeyOrEnd(keySets[yesNoKeys]);
        if (answer != 0) return answer == Key(yesNoKeys, 1);
        stopped = AskStop();
        if (stopped) return false;
    }
}
