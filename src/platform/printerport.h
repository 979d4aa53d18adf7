// The printer ports behind DosOpenDevice and DosClose, by their handles: opening what a port
// names, waiting for it to take bytes, and giving it back.
#pragma once

#include <string>
#include <string_view>

#include "platform/doserrors.h"

// State
inline int printerStallMilliseconds = 30000;   // how long a port may take no byte before a write fails

// A port as it was opened.
struct PrinterPort {
    int handle = -1;
    bool text = false;       // takes UTF-8 text: a file, a pipe or a command (a character device
                             // takes the printer driver's bytes as they are)
    bool lineOpen = false;   // what it last printed ended inside a line
    std::string target;      // the file, device or spooler it leads to
};

// "LPT1" ... "COM4" (PRN and AUX too) opened for writing without blocking; a tty is put in raw
// mode until the close. dosFileNotFound for a name that is no port.
int OpenPrinterPort(std::string_view portName, PrinterPort& port);
// Waits until the port takes bytes again; false when it took none for printerStallMilliseconds.
// Ports are written without blocking, so a printer that stops taking bytes is a failed write
// (try again or stop) rather than a program that hangs.
bool WaitForPrinterRoom(int handle);
// Closes a port OpenPrinterPort opened: a tty's modes restored, a command's end waited for (a
// command that failed is dosWriteFault), and whether the printout ended inside a line kept for
// the target's next printout.
int ClosePrinterPort(int handle, const std::string& target, bool lineOpen);
// Gives back every port still open (a program end, a test's fresh start): modes restored,
// handles closed, commands left to finish their input.
void ReleasePrinterPorts();
// The same, and what the ports printed before is forgotten (a test's fresh start).
void ResetPrinterPorts();
