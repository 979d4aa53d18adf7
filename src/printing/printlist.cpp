// Printing a list (menu item 9): a header, one line per pair, every write step tested.
#include "printing/printlist.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "chooser/choosefile.h"
#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "keyboard/chartables.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/languages.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

const std::string lineEnd = "\r\n";

// What a printer gets for the trainer's bytes: a device the bytes themselves, a file, a pipe or a
// command UTF-8 text, each byte as the character it shows (the font's letters for 209-255).
std::string ForPrinter(const DosFile& printer, std::string_view bytes) {
    if (!printer.text) return std::string(bytes);
    std::string utf8;
    for (char byte : bytes) AppendUtf8(utf8, CharacterInWord(static_cast<std::uint8_t>(byte), false));
    return utf8;
}

// Sends one write step, as often as the user asks after a failure. False when the user stops.
bool SendStep(DosFile& printer, std::string_view bytes) {
    for (;;) {
        lastPrinterWrite = DosWrite(printer, bytes.data(), bytes.size());
        PrinterOutcome outcome = TestPrinterWrite();
        if (outcome == PrinterOutcome::success) return true;
        if (outcome == PrinterOutcome::stop) return false;
    }
}

// A step of the trainer's text followed by the raw bytes of a line end (or nothing).
bool SendText(DosFile& printer, std::string_view text, std::string_view end = {}) {
    return SendStep(printer, ForPrinter(printer, text) + std::string(end));
}

// Opens the printer port. Without a printer attached the open fails; that is answered like a
// failed write, with try again or stop. False when the user stops.
bool OpenPrinter(DosFile& printer) {
    for (;;) {
        lastPrinterWrite = DosOpenDevice(printer, printerPort);
        PrinterOutcome outcome = TestPrinterWrite();
        if (outcome == PrinterOutcome::success) return true;
        if (outcome == PrinterOutcome::stop) return false;
    }
}

// The number field of entry i: the number right-aligned in 3 columns at every fifth entry.
std::string NumberField(int i) {
    if (i % 5 != 0) return "    ";
    std::string number = IntToText(i);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    return number + " ";
}

// The codes the screen font redraws go out as the printer driver's sequences, one byte per
// write step; every other character is one step as itself. For text, a Latin look-alike in a
// word of a Russian list that holds a letter only Russian has is that Russian letter, unless
// the driver transliterates: then the word is all Latin letters, to every target, as the
// driver writes it.
bool SendForeignWord(DosFile& printer, const std::string& word) {
    const bool russianList = listLanguage == russianLanguage && !PrinterDriverTransliterates();
    bool russianWord = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (i == 0 || word[i - 1] == ' ') {
            std::size_t end = word.find(' ', i);
            russianWord = russianList && HoldsRussianOnlyLetter(std::string_view(word).substr(i, end - i));
        }
        char c = word[i];
        auto code = static_cast<std::uint8_t>(c);
        if (PrinterSequenceIndex(code) < 0) {
            std::string step(1, c);
            if (printer.text) {
                step.clear();
                AppendUtf8(step, CharacterInWord(code, russianWord));
            }
            if (!SendStep(printer, step)) return false;
            continue;
        }
        for (char byte : PrinterSequenceOf(code)) {
            if (!SendStep(printer, std::string_view(&byte, 1))) return false;
        }
    }
    return true;
}

bool SendList(DosFile& printer) {
    // The date and time are read once, so a retried header shows the same moment.
    DosDate date = GetDate();
    DosTime time = GetTime();
    std::string minute = (time.minute < 10 ? "0" : "") + IntToText(time.minute);
    // A printout the user stopped inside a line is not continued by this one's header.
    if (printer.lineOpen && !SendStep(printer, lineEnd)) return false;
    if (!SendText(printer, listFileName + " " + IntToText(date.day) + "-" + IntToText(date.month) + "-" +
                               IntToText(date.year) + " " + IntToText(time.hour) + ":") ||
        !SendText(printer, minute, lineEnd) || !SendStep(printer, lineEnd)) {
        return false;
    }
    for (std::uint16_t i = 0; NextEntry(i);) {
        if (!SendStep(printer, NumberField(i)) || !SendForeignWord(printer, ForeignWord(i)) ||
            !SendText(printer, " - " + Translation(i), lineEnd)) {
            return false;
        }
    }
    return SendStep(printer, lineEnd);
}

}  // namespace

PrinterOutcome TestPrinterWrite() {
    int result = lastPrinterWrite;
    lastPrinterWrite = dosOk;
    if (result == dosOk) return PrinterOutcome::success;
    // Set directly: a printer failure shows in red and yellow on a monochrome screen too.
    TextColor(4);
    WriteText(Message(msgPrinterFailure));
    WriteLine();
    TextColor(14);
    WriteText(Message(msgPrinterRetryQuestion));
    return AnsweredKey(printerKeys, 1) ? PrinterOutcome::retry : PrinterOutcome::stop;
}

void PrintList() {
    ChooseListLanguage(false, true);
    if (abortFlag) return;
    if (!ChooseAndLoadList(true)) return;
    for (;;) {
        DosFile printer;
        if (!OpenPrinter(printer)) break;
        bool complete = SendList(printer);
        // What went out stays on paper; the port is let go either way. A command that fails
        // (a spooler that refuses the job) printed nothing: the whole printout may be tried again.
        int closed = DosClose(printer);
        if (!complete) break;
        lastPrinterWrite = closed;
        PrinterOutcome outcome = TestPrinterWrite();
        if (outcome == PrinterOutcome::stop) break;
        if (outcome == PrinterOutcome::success) {
            WriteText(ExpandTemplate(Message(msgPrintedCount), IntToText(entryCount), "", ""));
            WriteLine();
            break;
        }
    }
    ReleaseList();
}
