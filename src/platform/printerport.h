// The printer ports behind DosOpenDevice: what the file services call to give a port back.
#pragma once

#include "platform/dosfiles.h"

// State
inline int printerStallMilliseconds = 30000;   // how long a port may take no byte before a write fails

// Waits until the port takes bytes again; false when it took none for printerStallMilliseconds.
// Ports are written without blocking, so a printer that stops taking bytes is a failed write
// (try again or stop) rather than a program that hangs.
bool WaitForPrinterRoom(int handle);
// Closes a port DosOpenDevice opened: a tty's modes restored, a command's end waited for (a
// command that failed is dosWriteFault), and whether the printout ended inside a line kept for
// the port's next printout.
int ClosePrinterPort(DosFile& file);
// Gives back every port still open (a program end, a test's fresh start): modes restored,
// handles closed, commands left to finish their input.
void ReleasePrinterPorts();
// The same, and what the ports printed before is forgotten (a test's fresh start).
void ResetPrinterPorts();
