// What the commands of kxlist read and write: list files, and output to a file or standard output.
#include "tools/kxlist/files.h"

#include <ostream>

#include "platform/dosfiles.h"
#include "platform/places.h"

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
    // A bare name not found here is looked for where the trainer keeps its lists, as the
    // trainer finds that folder: "kxlist show 'DBASIS!1.B1'" works from any directory.
    std::string source = path;
    if (path != "-" && path.find('/') == std::string::npos && !HostFileExists(path)) {
        std::string lookedIn;
        const std::string folder = FindProgramDirectory(lookedIn);
        if (!folder.empty() && folder != "." && HostFileExists(folder + "/" + path)) {
            source = folder + "/" + path;
            err << "kxlist: " << path << " is not in the current folder; reading " << source
                << " from the trainer's program folder\n";
        }
    }
    std::string bytes, problem;
    if (!ReadHostFile(source, bytes, problem, maxListFileBytes)) {
        err << "kxlist: " << source << ": " << problem << "\n";
        return false;
    }
    switch (ListFromBytes(bytes, list)) {
    case ListBytesFault::none: return true;
    case ListBytesFault::noSignature:
        err << "kxlist: " << source << ": not a Kwendrix list file (it does not start with \"" << listSignature
            << "\"); \"kxlist import\" reads text\n";
        return false;
    case ListBytesFault::cutShort:
        err << "kxlist: " << source << ": the list file is damaged: it ends inside a record\n";
        return false;
    }
    return false;
}
