// The printer ports LPT1-4 and COM1-4 on Linux: a device, a file, a pipe or a command, and the
// print spooler where a port's own device does not exist.
//
// Sections: where a port leads, commands, opening, closing.
#include "platform/printerport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/faults.h"

extern char** environ;

namespace {

// A port open now, with what its close must give back.
struct OpenPort {
    int handle = -1;
    pid_t command = 0;      // a command: its process, waited for at the close
    bool tty = false;       // a tty: put in raw mode, `modes` restored at the close
    termios modes{};
};

// State
std::vector<OpenPort> openPorts;              // every port opened and not yet closed
std::map<std::string, bool> cutPrintouts;     // devices and pipes whose last printout ended inside a line
std::vector<pid_t> runningCommands;           // commands still at work after their printout was closed

// How long a close waits for a command to take the rest of the printout and end.
constexpr int commandWaitMilliseconds = 10000;

// ---- Where a port leads ----

// The port's own variable (KWENDRIX_LPT1 ...) or its default device (/dev/lp0-3, /dev/ttyS0-3).
bool PortTarget(std::string_view port, std::string& target, bool& named) {
    std::string upper;
    for (char c : port) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    if (upper == "PRN") upper = "LPT1";
    if (upper == "AUX") upper = "COM1";
    if (upper.size() != 4 || upper[3] < '1' || upper[3] > '4') return false;
    std::string kind = upper.substr(0, 3);
    if (kind != "LPT" && kind != "COM") return false;
    std::string variable = "KWENDRIX_" + upper;
    if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
        target = value;
        named = true;
        return true;
    }
    target = (kind == "LPT" ? "/dev/lp" : "/dev/ttyS") + std::to_string(upper[3] - '1');
    named = false;
    return true;
}

// The print spooler's command on PATH, empty when none is installed.
std::string SpoolerPath() {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
        std::string candidate = (dir.empty() ? "." : dir) + "/lp";
        struct stat st{};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// ---- Commands ----

// Gathers the commands that have ended since; a command is never left a zombie for long.
void ReapCommands() {
    std::erase_if(runningCommands, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts the program with its standard input the write end handed back. Its output goes nowhere:
// the trainer's screen is the terminal. The signals the trainer ignores are the program's again.
int StartCommand(const char* program, char* const argv[], int& handle, pid_t& pid) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return dosAccessDenied;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int error = posix_spawn(&pid, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (error != 0) {
        close(ends[1]);
        return dosFileNotFound;
    }
    handle = ends[1];
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) | O_NONBLOCK);
    return dosOk;
}

// Waits a while for a command to end: dosOk when it ended well or is still at work (a slow
// spooler), dosWriteFault when it failed.
int WaitForCommand(pid_t pid) {
    for (int waited = 0;; waited += 10) {
        int status = 0;
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended < 0 && errno == EINTR) continue;
        if (ended < 0) return dosOk;   // gathered elsewhere: nothing more to know
        if (ended == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? dosOk : dosWriteFault;
        if (waited >= commandWaitMilliseconds) {
            runningCommands.push_back(pid);
            return dosOk;
        }
        timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

// ---- Opening ----

// A tty printer gets the bytes as they are: no CR added before LF, no other output or input
// processing. Its speed, character size, parity and flow control stay as the user set them.
void MakeRaw(OpenPort& port) {
    if (tcgetattr(port.handle, &port.modes) != 0) return;
    termios raw = port.modes;
    cfmakeraw(&raw);
    raw.c_cflag = port.modes.c_cflag;
    raw.c_iflag |= port.modes.c_iflag & (IXON | IXOFF);
    if (tcsetattr(port.handle, TCSANOW, &raw) == 0) port.tty = true;
}

// Whether the file's last byte is not a line end (an empty file has none). The port itself is
// open for writing only.
bool FileEndsInsideALine(const std::string& path, const struct stat& st) {
    if (st.st_size <= 0) return false;
    int handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return false;
    char last = '\n';
    bool inside = pread(handle, &last, 1, st.st_size - 1) == 1 && last != '\n';
    close(handle);
    return inside;
}

// The port's value after its "|", run by the shell: the user's own setting, as a shell line.
int OpenCommand(const std::string& command, OpenPort& port) {
    std::string shell = "sh", option = "-c", text = command;
    char* argv[] = {shell.data(), option.data(), text.data(), nullptr};
    return StartCommand("/bin/sh", argv, port.handle, port.command);
}

int OpenSpooler(const std::string& spooler, OpenPort& port) {
    std::string name = "lp";
    char* argv[] = {name.data(), nullptr};
    return StartCommand(spooler.c_str(), argv, port.handle, port.command);
}

// A device, a file or a FIFO named by the port. Opened and written without blocking (a FIFO with
// no reader or a serial line without carrier would wait for ever; see WaitForPrinterRoom).
// Only a path the user named may be made as a plain file; a missing default device is not made.
int OpenPath(const std::string& path, bool named, OpenPort& held, PrinterPort& port) {
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (named ? O_CREAT : 0);
    held.handle = open(path.c_str(), flags, 0666);
    if (held.handle < 0) {
        switch (errno) {
        case ENOENT: return dosFileNotFound;
        case ENOSPC: return dosWriteFault;
        case EROFS: return dosWriteProtected;
        default: return dosAccessDenied;   // ENXIO: a FIFO without a reader, a port without a device
        }
    }
    struct stat st{};
    fstat(held.handle, &st);
    port.text = !S_ISCHR(st.st_mode);
    if (S_ISREG(st.st_mode)) {
        port.lineOpen = FileEndsInsideALine(path, st);
    } else {
        auto cut = cutPrintouts.find(path);
        port.lineOpen = cut != cutPrintouts.end() && cut->second;
    }
    if (isatty(held.handle)) MakeRaw(held);
    return dosOk;
}

}  // namespace

int OpenPrinterPort(std::string_view portName, PrinterPort& port) {
    port = PrinterPort{};
    std::string target;
    bool named = false;
    if (!PortTarget(portName, target, named)) return dosFileNotFound;
    if (faults.openDeviceFailures > 0) {
        --faults.openDeviceFailures;
        return dosAccessDenied;
    }
    // A printer pipe whose reader goes away must not end the program: the write fails instead
    // and is reported as a printer failure.
    signal(SIGPIPE, SIG_IGN);
    ReapCommands();
    OpenPort held;
    int error = dosOk;
    std::string spooler;
    struct stat st{};
    if (named && target[0] == '|') {
        error = OpenCommand(target.substr(1), held);
        port.text = true;
    } else if (!named && stat(target.c_str(), &st) != 0 && errno == ENOENT && !(spooler = SpoolerPath()).empty()) {
        error = OpenSpooler(spooler, held);
        target = spooler;
        port.text = true;
    } else {
        error = OpenPath(target, named, held, port);
    }
    if (error != dosOk) {
        port = PrinterPort{};
        return error;
    }
    port.handle = held.handle;
    port.target = target;
    openPorts.push_back(held);
    return dosOk;
}

bool WaitForPrinterRoom(int handle) {
    pollfd port{handle, POLLOUT, 0};
    for (;;) {
        int ready = poll(&port, 1, printerStallMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        // An error or hang-up is ready too: the write that follows reports it.
        return ready > 0;
    }
}

int ClosePrinterPort(int handle, const std::string& target, bool lineOpen) {
    auto found = std::find_if(openPorts.begin(), openPorts.end(),
                              [&](const OpenPort& port) { return port.handle == handle; });
    if (found == openPorts.end()) return dosFileNotOpen;
    OpenPort port = *found;
    openPorts.erase(found);
    if (port.tty) tcsetattr(port.handle, TCSANOW, &port.modes);
    int result = close(port.handle) == 0 ? dosOk : dosWriteFault;
    if (port.command != 0) {
        int ended = WaitForCommand(port.command);
        if (result == dosOk) result = ended;
    } else {
        cutPrintouts[target] = lineOpen;
    }
    return result;
}

void ResetPrinterPorts() {
    ReleasePrinterPorts();
    cutPrintouts.clear();
}

void ReleasePrinterPorts() {
    for (OpenPort& port : openPorts) {
        if (port.tty) tcsetattr(port.handle, TCSANOW, &port.modes);
        close(port.handle);
        // The command gets the end of its input and finishes on its own.
        if (port.command != 0) runningCommands.push_back(port.command);
    }
    openPorts.clear();
    ReapCommands();
}
