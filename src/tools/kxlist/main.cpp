// kxlist: word list files shown, exported to and imported from UTF-8 text.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/kxlist/kxlist.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = RunKxlist(arguments, std::cout, std::cerr);
    // Output that could not be written (a full disk, a closed pipe) is a failure, however far
    // the command got: the buffers are flushed and the stream closed here, and both checked.
    std::cout.flush();
    errno = 0;
    bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    int error = errno;
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    // A failure the command saw itself has been reported already.
    if (failed && status == 0) {
        std::cerr << "kxlist: standard output: " << (error != 0 ? std::strerror(error) : "could not write") << "\n";
        return 1;
    }
    return status;
}
