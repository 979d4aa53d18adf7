// The setup dialogue that asks every setting and writes KXCONFIG.DAT.
#pragma once

// Chooses and loads the language driver, asks the settings, writes KXCONFIG.DAT and loads the
// chosen printer driver. Ends the program (exit code 0) when no language driver is found.
void RunSetup();
