// The system errors of file calls as DOS error numbers.
#include "platform/doserrors.h"

#include <cerrno>

int DosErrorOf(int systemError) {
    switch (systemError) {
    case ENOENT: return dosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dosPathNotFound;   // no file can have this name
    case EROFS: return dosWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return dosWriteFault;
    case EMFILE:
    case ENFILE: return dosTooManyOpenFiles;
    default: return dosAccessDenied;
    }
}

FailureCause CauseOf(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return FailureCause::diskFull;
    case EACCES:
    case EPERM: return FailureCause::noPermission;
    case EROFS: return FailureCause::readOnlyDisk;
    default: return FailureCause::other;
    }
}
