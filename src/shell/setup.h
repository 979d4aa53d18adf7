// The setup dialogue that asks every setting and writes KXCONFIG.DAT.
#pragma once

// Chooses and loads the language driver, asks the settings, writes KXCONFIG.DAT and loads the
// chosen printer driver. Ends the program when no language driver is found or KXCONFIG.DAT
// cannot be written in the directory (exit code 1 for both), before asking anything.
void RunSetup();
// When KXCONFIG.DAT cannot be written in the current directory, says so in Dutch and English,
// naming the directory, and returns true.
bool SayIfConfigUnwritable();
// Tells once, in Dutch and English, that the printer driver named in unloadedPrinterDriver
// could not be loaded, and waits for a key; nothing when every driver loaded.
void ReportUnloadedPrinterDriver();
