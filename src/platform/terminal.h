// The terminal back end on ncursesw: the product's way of showing the cell screen.
#pragma once

// Puts the terminal in raw mode, installs the back end and the signal handling
// (SIGINT and SIGQUIT ignored, SIGTERM and SIGHUP restore the terminal and end).
void StartTerminalScreen();
