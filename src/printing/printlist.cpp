// Printing a list (menu item 9): a header, one line per pair, every write step tested.
#include "printing/printlist.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "chooser/choosefile.h"
#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

const std::string lineEnd = "\r\n";

// Sends one write step, as often as the user asks after a failure. False when the user stops.
bool SendStep(DosFile& printer, std::string_view bytes) {
    for (;;) {
        lastPrinterWrite = DosWrite(printer, bytes.data(), bytes.size());
        PrinterOutcome outcome = TestPrinterWrite();
        if (outcome == PrinterOutcome::success) return true;
        if (outcome == PrinterOutcome::stop) return false;
    }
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
// write step; every other character is one step as itself.
bool SendForeignWord(DosFile& printer, const std::string& word) {
    for (char c : word) {
        auto code = static_cast<std::uint8_t>(c);
        if (PrinterSequenceIndex(code) < 0) {
            if (!SendStep(printer, std::string_view(&c, 1))) return false;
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
    if (!SendStep(printer, listFileName + " " + IntToText(date.day) + "-" + IntToText(date.month) +
                               "-" + IntToText(date.year) + " " + IntToText(time.hour) + ":") ||
        !SendStep(printer, minute + lineEnd) || !SendStep(printer, lineEnd)) {
        return false;
    }
    for (std::uint16_t i = 0; NextEntry(i);) {
        if (!SendStep(printer, NumberField(i)) || !SendForeignWord(printer, ForeignWord(i)) ||
            !SendStep(printer, " - " + Translation(i) + lineEnd)) {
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
    DosFile printer;
    if (!OpenPrinter(printer)) {
        ReleaseList();
        return;
    }
    bool complete = SendList(printer);
    // What went out stays on paper; the port is let go either way.
    DosClose(printer);
    if (complete) {
        WriteText(ExpandTemplate(Message(msgPrintedCount), IntToText(entryCount), "", ""));
        WriteLine();
    }
    ReleaseList();
}
