// DOS error numbers, as the run-time error stop reports them, and the system errors they stand for.
#pragma once

inline constexpr int dosOk = 0;
inline constexpr int dosFileNotFound = 2;
inline constexpr int dosPathNotFound = 3;
inline constexpr int dosTooManyOpenFiles = 4;
inline constexpr int dosAccessDenied = 5;
inline constexpr int dosReadPastEnd = 100;
inline constexpr int dosWriteFault = 101;      // disk full and other write failures
inline constexpr int dosWriteProtected = 150;  // a read-only file system
inline constexpr int dosFileNotOpen = 103;
inline constexpr int dosHeapExhausted = 203;

// Why a write failed, finer than its DOS number (which stays what the run-time error stop
// reports): what the user is told to do about a failed save.
enum class FailureCause {
    other,          // nothing finer than the DOS number
    diskFull,       // no room left, or the user's quota used up (ENOSPC, EDQUOT)
    noPermission,   // the folder or the file is not the user's to write (EACCES, EPERM)
    readOnlyDisk,   // a read-only file system (EROFS)
    readOnlyFile,   // the file has the read-only attribute
};

// The DOS error number of a system error (errno) of a file call. What DOS has no number for is
// access denied, as a DOS program would be told.
int DosErrorOf(int systemError);
// The cause of a system error (errno) of a file call.
FailureCause CauseOf(int systemError);
