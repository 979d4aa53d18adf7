// Main menu item A: bringing a new set of program files in from another drive.
#pragma once

// Returns only when the update was declined or the drive's file list cannot be used; a
// complete update ends the program.
void UpdateFromDisk();
