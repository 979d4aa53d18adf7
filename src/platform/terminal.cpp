// The terminal back end on ncursesw: draws the cell screen, turns keys into DOS key codes and
// gives the terminal back in its normal mode on every way out.
#include "platform/terminal.h"

#include <curses.h>

#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/termio.h"

namespace {

// How the PC's 16 text colours reach the terminal.
enum class ColourKind {
    none,       // no colours: light backgrounds as reverse video, bright as bold
    eight,      // 8 colours: bright foregrounds as bold
    sixteen,    // the terminal's own 16 colours, in ANSI order
    exact,      // the same, with the terminal's palette set to the exact PC colours
};

// The PC text palette, RGB.
constexpr unsigned pcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr int escDelayMs = 25;   // Esc versus Alt+letter, unless the user's ESCDELAY says otherwise
constexpr int errorsBeforeHangup = 50;   // reads failing in a row: the terminal is gone

const char enlargeRequest[] = "Please make the terminal at least 80 x 25 (now %d x %d).";

// State
bool cursesActive = false;            // between StartTerminalScreen and restore
bool restoreRegistered = false;       // the atexit handler is in place
ColourKind colourKind = ColourKind::none;
int pairCache[128] = {};              // colour pair of an attribute without blink, -1 not yet made
ExtraKeyCodes extraKeys{};            // Ctrl+Left and friends as this terminal reports them
bool bytesAreMeta = false;            // the locale is plain ASCII: bytes above 127 come with Alt
std::deque<int> pendingKeys;          // events decoded together (Esc and the key after it)
int shownWidth = -1;                  // terminal size at the last drawing
int shownHeight = -1;
bool screenTooSmall = false;          // the last drawing was the request to enlarge
bool haveShellModes = false;          // shellModes holds the terminal's modes from before
struct termios shellModes{};
char exitSequence[256] = "";          // what a signal handler writes to leave the screen mode
std::size_t exitSequenceLength = 0;

void AppendCapability(const char* name) {
    char* cap = tigetstr(name);
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
    std::size_t length = std::strlen(cap);
    if (exitSequenceLength + length >= sizeof exitSequence) return;
    std::memcpy(exitSequence + exitSequenceLength, cap, length);
    exitSequenceLength += length;
    exitSequence[exitSequenceLength] = '\0';
}

// Only async-signal-safe calls: the terminal is mid-drawing when the signal comes.
extern "C" void EndOnSignal(int sig) {
    if (exitSequenceLength > 0) {
        ssize_t written = write(STDOUT_FILENO, exitSequence, exitSequenceLength);
        (void)written;
    }
    if (haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
    _exit(128 + sig);
}

void RestoreTerminal();

extern "C" void RestoreAtExit() { RestoreTerminal(); }

void InstallSignalHandling() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, nullptr);
    sigaction(SIGQUIT, &ignore, nullptr);
    struct sigaction end{};
    end.sa_handler = EndOnSignal;
    sigfillset(&end.sa_mask);
    sigaction(SIGTERM, &end, nullptr);
    sigaction(SIGHUP, &end, nullptr);
}

// A colour channel 0..255 in curses' 0..1000, rounded up: terminals scale it back down by
// truncating, and 0xAA must arrive as 0xAA.
int Permille(unsigned channel) { return static_cast<int>((channel * 1000 + 254) / 255); }

void SetUpColours() {
    for (int& pair : pairCache) pair = -1;
    colourKind = ColourKind::none;
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && can_change_color()) {
        // The ANSI entries get the PC's shades, so a terminal that ignores the change still
        // shows the right colours nearly; the terminal's own are put back when the program ends.
        bool ok = true;
        for (int pc = 0; pc < 16; ++pc) {
            unsigned rgb = pcPalette[pc];
            int r = Permille((rgb >> 16) & 0xFF);
            int g = Permille((rgb >> 8) & 0xFF);
            int b = Permille(rgb & 0xFF);
            if (init_extended_color(AnsiColourOfPc(pc), r, g, b) == ERR) ok = false;
        }
        if (ok) {
            colourKind = ColourKind::exact;
            return;
        }
    }
    colourKind = COLORS >= 16 ? ColourKind::sixteen : COLORS >= 8 ? ColourKind::eight : ColourKind::none;
}

// The curses attributes and colour pair of a PC attribute byte.
void CellLook(std::uint8_t pcAttr, attr_t& attrs, int& pair) {
    int fg = pcAttr & 0x0F;
    int bg = (pcAttr >> 4) & 0x07;
    attrs = (pcAttr & 0x80) ? A_BLINK : A_NORMAL;
    pair = 0;
    if (colourKind == ColourKind::none) {
        if (bg != 0) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        return;
    }
    int key = pcAttr & 0x7F;
    if (colourKind == ColourKind::eight && (fg & 8)) attrs |= A_BOLD;
    if (pairCache[key] < 0) {
        int termFg = 0, termBg = 0;
        switch (colourKind) {
        case ColourKind::exact:
        case ColourKind::sixteen: termFg = AnsiColourOfPc(fg); termBg = AnsiColourOfPc(bg); break;
        default: termFg = AnsiColourOfPc(fg & 7); termBg = AnsiColourOfPc(bg); break;
        }
        int made = alloc_pair(termFg, termBg);
        pairCache[key] = made < 0 ? 0 : made;
    }
    pair = pairCache[key];
}

void DrawEnlargeRequest(int width, int height) {
    erase();
    char line[128];
    std::snprintf(line, sizeof line, enlargeRequest, width, height);
    mvaddnstr(0, 0, line, width);
    curs_set(0);
    refresh();
}

void UpdateTerminal() {
    if (!cursesActive) return;
    int height = 0, width = 0;
    getmaxyx(stdscr, height, width);
    if (width != shownWidth || height != shownHeight) {
        erase();
        shownWidth = width;
        shownHeight = height;
    }
    screenTooSmall = width < screenWidth || height < screenHeight - 1;
    if (screenTooSmall) {
        DrawEnlargeRequest(width, height);
        return;
    }
    // Exactly 24 rows: the status line of row 25 is left out.
    int rows = height >= screenHeight ? screenHeight : screenHeight - 1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const ScreenCell& cell = screenCells[y * screenWidth + x];
            wchar_t text[2] = {static_cast<wchar_t>(UnicodeFromCp437(cell.ch, fontLettersShown)), L'\0'};
            attr_t attrs = A_NORMAL;
            int pair = 0;
            CellLook(cell.attr, attrs, pair);
            cchar_t shown;
            setcchar(&shown, text, attrs, 0, &pair);
            mvadd_wch(y, x, &shown);
        }
    }
    if (cursorY >= 1 && cursorY <= rows && cursorX >= 1 && cursorX <= screenWidth) {
        move(cursorY - 1, cursorX - 1);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

// The characters that arrive at once after an Esc; a function key or a new Esc among them is
// left for the next read.
std::u32string ReadAfterEscape() {
    std::u32string rest;
    timeout(get_escdelay());
    while (!EscapeSequenceComplete(rest)) {
        wint_t key = 0;
        int status = get_wch(&key);
        if (status == ERR) break;
        if (status == KEY_CODE_YES) {
            ungetch(static_cast<int>(key));
            break;
        }
        if (key == keyEscape) {
            unget_wch(static_cast<wchar_t>(key));
            break;
        }
        rest += static_cast<char32_t>(key);
    }
    timeout(-1);
    return rest;
}

void EndOnHangup() {
    RestoreTerminal();
    std::_Exit(128 + SIGHUP);
}

int WaitTerminalKey() {
    if (!cursesActive) {
        // Drawing again after the terminal was given back.
        cursesActive = true;
        refresh();
    }
    int failures = 0;
    for (;;) {
        int event = keyIgnored;
        if (!pendingKeys.empty()) {
            event = pendingKeys.front();
            pendingKeys.pop_front();
        } else {
            wint_t key = 0;
            errno = 0;
            int status = get_wch(&key);
            if (status == ERR) {
                if (errno != EINTR && ++failures >= errorsBeforeHangup) EndOnHangup();
                continue;
            }
            failures = 0;
            event = DosKeyFromCurses(status == KEY_CODE_YES, static_cast<std::uint32_t>(key),
                                     extraKeys, bytesAreMeta);
        }
        if (event == keyResize) {
            UpdateTerminal();
            continue;
        }
        if (event == keyEscapeStart) {
            for (int key : DosKeysFromEscape(ReadAfterEscape())) pendingKeys.push_back(key);
            continue;
        }
        // Keys typed while the screen cannot be seen are not taken as answers.
        if (event == keyIgnored || screenTooSmall) continue;
        return event;
    }
}

void RingBell() {
    if (cursesActive) beep();
}

void RestoreTerminal() {
    if (!cursesActive) return;
    cursesActive = false;
    curs_set(1);
    endwin();
    // What the program leaves on the screen stays readable after it ends: the drawing was on
    // the terminal's alternate screen, which endwin has just put away.
    std::string text = ScreenAsUtf8(screenCells, fontLettersShown);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Keys without a fixed curses code, found by their terminal description names and, where the
// description lacks them, by the sequences xterm sends.
void FindExtraKeys() {
    struct Named {
        const char* capability;
        const char* fallback;
        std::uint8_t scan;
    };
    const Named named[] = {
        {"kLFT5", "\033[1;5D", scanCtrlLeft},
        {"kRIT5", "\033[1;5C", scanCtrlRight},
        {"kHOM5", nullptr, 0x77},
        {"kEND5", nullptr, 0x75},
        {"kPRV5", nullptr, 0x84},
        {"kNXT5", nullptr, 0x76},
    };
    extraKeys = {};
    int nextOwnCode = KEY_MAX + 1;
    for (const Named& key : named) {
        const char* sequence = tigetstr(key.capability);
        if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) sequence = key.fallback;
        if (sequence == nullptr) continue;
        int code = key_defined(sequence);
        if (code == 0 && define_key(sequence, nextOwnCode) == OK) code = nextOwnCode++;
        if (code > 0 && extraKeys.count < maxExtraKeys)
            extraKeys.keys[extraKeys.count++] = ExtraKey{code, key.scan};
    }
}

const ScreenBackend terminalBackend = {UpdateTerminal, WaitTerminalKey, RingBell, RestoreTerminal};

}  // namespace

void StartTerminalScreen() {
    if (cursesActive) return;
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    bytesAreMeta = MB_CUR_MAX == 1 && codeset != nullptr &&
                   (std::strcmp(codeset, "ANSI_X3.4-1968") == 0 || std::strcmp(codeset, "ASCII") == 0);
    haveShellModes = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &shellModes) == 0;
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        const char* term = std::getenv("TERM");
        std::fprintf(stderr, "Cannot use this terminal (TERM=%s).\n", term ? term : "");
        std::exit(1);
    }
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(escDelayMs);
    raw();   // no signals, no flow control, no literal-next: Ctrl+C, S, Q, Z, O, V are keys
    noecho();
    nonl();  // Enter stays 13 and Ctrl+J 10
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    timeout(-1);
    SetUpColours();
    FindExtraKeys();
    exitSequenceLength = 0;
    AppendCapability("sgr0");
    if (colourKind == ColourKind::exact) AppendCapability("oc");
    AppendCapability("cnorm");
    AppendCapability("rmcup");
    pendingKeys.clear();
    shownWidth = shownHeight = -1;
    screenTooSmall = false;
    cursesActive = true;
    InstallSignalHandling();
    if (!restoreRegistered) {
        std::atexit(RestoreAtExit);
        restoreRegistered = true;
    }
    screenBackend = &terminalBackend;
    UpdateTerminal();
}
