// The back end of the browser build: the cell screen handed to the page, keys from the page.
#pragma once

// Installs the back end; the page has made the program directory the current directory.
void StartWebScreen();
