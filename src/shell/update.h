// Main menu item A: bringing a new set of program files in from another drive.
#pragma once

#include <string_view>

// Returns only when the update was declined or the drive's file list cannot be used; a
// complete update ends the program.
void UpdateFromDisk();
void CopyUpdateFile(char driveLetter, std::string_view fileName);
void ShowReadMe();
