// What the commands of kxlist read and write: list files, and output to a file or standard output.
#include "tools/kxlist/files.h"

#include <ostream>

#include "platform/dosfiles.h"

namespace {

// The meaning of a DOS error number for a user of the command line.
std::string ErrorText(int error) {
    switch (error) {
    case dosFileNotFound: return "no such file";
    case dosPathNotFound: return "no such directory";
    case dosAccessDenied: return "not a writable regular file, or read-only";
    case dosWriteFault: return "could not write (disk full?)";
    case dosWriteProtected: return "the file system is read-only";
    default: return "error " + std::to_string(error);
    }
}

// The most kxlist reads of a list file: one of the most pairs with texts of 80 characters is
// under 3 MB (a damaged one may be longer).
constexpr std::size_t maxListFileBytes = 16u << 20;

}  // namespace

bool Print(std::ostream& out, const std::string& text, std::ostream& err) {
    out << text;
    out.flush();
    if (out) return true;
    err << "kxlist: standard output: could not write\n";
    return false;
}

bool WriteOutput(const std::string& path, const std::string& bytes, bool force, std::ostream& out,
                 std::ostream& err) {
    if (path == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            err << "kxlist: standard output: could not write\n";
            return false;
        }
        return true;
    }
    if (!force && HostFileExists(path)) {
        err << "kxlist: " << path << " exists; --force replaces it\n";
        return false;
    }
    DosFile file;
    int error = HostCreate(file, path);
    if (error == dosOk) error = DosWrite(file, bytes.data(), bytes.size());
    if (error == dosOk) {
        error = DosClose(file);
    } else {
        DosDiscard(file);
    }
    if (error != dosOk) {
        err << "kxlist: " << path << ": " << ErrorText(error) << "; nothing written\n";
        return false;
    }
    return true;
}

bool ReadList(const std::string& path, ListFileContents& list, std::ostream& err) {
    std::string bytes, problem;
    if (!ReadHostFile(path, bytes, problem, maxListFileBytes)) {
        err << "kxlist: " << path << ": " << problem << "\n";
        return false;
    }
    switch (ListFromBytes(bytes, list)) {
    case ListBytesFault::none: return true;
    case ListBytesFault::noSignature:
        err << "kxlist: " << path << ": not a Kwendrix list file (it does not start with \"" << listSignature
            << "\"); \"kxlist import\" reads text\n";
        return false;
    case ListBytesFault::cutShort:
        err << "kxlist: " << path << ": the list file is damaged: it ends inside a record\n";
        return false;
    }
    return false;
}
