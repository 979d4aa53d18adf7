// The terminal back end on ncursesw: draws the cell screen, turns keys into DOS key codes and
// gives the terminal back in its normal mode on every way out.
#include "platform/terminal.h"

#include <curses.h>

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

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

const char fallbackTerm[] = "xterm-256color";   // the description used where TERM's is missing

const char enlargeRequest[] = "Please make the terminal at least 80 x 24 (now %d x %d); 80 x 25 shows the status line too.";

// Ask xterm for Alt as an Esc prefix (metaSendsEscape); without it a stock xterm sends Alt+A
// as the character á. The mode is put back at the end as the terminal reported it at the start
// (DECRQM), and left alone where it gave no report. Plain set and reset only: xterm's save and
// restore of a mode (CSI ? Pm s, CSI ? Pm r) is read as a scrolling region by terminals and
// emulators that do not know it, and some of them fail on it.
constexpr int altAsEscMode = 1036;
const char altAsEscOn[] = "\033[?1036h";
// The question for the mode, then the device attributes, which every terminal answers after
// what was asked before: a terminal that does not know DECRQM is not waited for.
const char altAsEscQuestion[] = "\033[?1036$p\033[c";
constexpr int answerWaitMs = 500;   // the longest a terminal (over a slow line) may take to answer

// How one code of the cell screen is drawn: the character, and the line-drawing attribute
// where an 8-bit terminal draws it from its line-drawing set.
struct Glyph {
    wchar_t ch = L' ';
    attr_t extra = A_NORMAL;
};

// State
bool cursesActive = false;            // between StartTerminalScreen and restore
bool restoreRegistered = false;       // the atexit handler is in place
ColourKind colourKind = ColourKind::none;
int pairCache[128] = {};              // colour pair of an attribute without blink, -1 not yet made
bool wideOutput = true;               // curses runs with a UTF-8 character type: Unicode is drawn
bool inputEightBit = false;           // the locale names an 8-bit character set: bytes are its characters
EightBitCharset narrowCharset{};      // the characters of the locale's bytes, without wideOutput
Glyph glyphs[2][256];                 // each code drawn without and with the font's letters
std::string altAsEscRestore;          // what puts the user's Alt mode back at the end, often nothing
bool alternateScreen = false;         // the terminal keeps the shell's screen aside while we draw
std::string inputBytes;               // bytes read that do not form a whole key yet
std::deque<int> pendingKeys;          // events decoded, not yet delivered
bool screenReaderCursor = false;      // KWENDRIX_SCREENREADER: the cursor follows the bar, never hidden
int shownWidth = -1;                  // terminal size at the last drawing
int shownHeight = -1;
bool screenTooSmall = false;          // the last drawing was the request to enlarge
bool haveShellModes = false;          // shellModes holds the terminal's modes from before
struct termios shellModes{};
char exitSequence[512] = "";          // what a signal handler writes to leave the screen mode
std::size_t exitSequenceLength = 0;

void AppendExit(const char* text) {
    std::size_t length = std::strlen(text);
    if (exitSequenceLength + length >= sizeof exitSequence) return;
    std::memcpy(exitSequence + exitSequenceLength, text, length);
    exitSequenceLength += length;
    exitSequence[exitSequenceLength] = '\0';
}

const char* Capability(const char* name) {
    char* cap = tigetstr(name);
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return nullptr;
    return cap;
}

void AppendCapability(const char* name) {
    if (const char* cap = Capability(name)) AppendExit(cap);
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
    // Broken at blanks into the rows there are: a narrow terminal shows the whole request.
    const std::vector<std::string> rows = WrapAtBlanks(line, static_cast<std::size_t>(width));
    for (int y = 0; y < height && y < static_cast<int>(rows.size()); ++y) mvaddstr(y, 0, rows[y].c_str());
    curs_set(screenReaderCursor ? 1 : 0);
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
            const Glyph& glyph = glyphs[fontLettersShown ? 1 : 0][cell.ch];
            wchar_t text[2] = {glyph.ch, L'\0'};
            attr_t attrs = A_NORMAL;
            int pair = 0;
            CellLook(cell.attr, attrs, pair);
            cchar_t shown;
            setcchar(&shown, text, attrs | glyph.extra, 0, &pair);
            mvadd_wch(y, x, &shown);
        }
    }
    // Braille displays and screen readers follow the cursor, not the colours: for them it stands
    // on the bar of a menu or of the list browser while the bar waits for a key.
    int x = cursorX, y = cursorY;
    if (screenReaderCursor && highlightY > 0) {
        x = highlightX;
        y = highlightY;
    }
    // The PC draws its cursor in the foreground colour of the cell under it: on a cell whose
    // foreground equals its background (the list browser's row) it cannot be seen.
    if (y >= 1 && y <= rows && x >= 1 && x <= screenWidth) {
        move(y - 1, x - 1);
        curs_set(screenReaderCursor || CursorVisibleIn(screenCells[(y - 1) * screenWidth + x - 1]) ? 1 : 0);
    } else {
        curs_set(screenReaderCursor ? 1 : 0);
    }
    refresh();
}

void EndOnHangup() {
    RestoreTerminal();
    std::_Exit(128 + SIGHUP);
}

// Decodes the bytes read so far into pendingKeys. more: the rest of a key may still come.
void DecodeInput(bool more) {
    std::vector<int> events;
    KeyInput how{inputEightBit ? &narrowCharset : nullptr, fontLettersShown};
    std::size_t used = DecodeKeys(inputBytes, more, how, events);
    inputBytes.erase(0, used);
    pendingKeys.insert(pendingKeys.end(), events.begin(), events.end());
}

int WaitTerminalKey() {
    if (!cursesActive) {
        // Drawing again after the terminal was given back.
        cursesActive = true;
        refresh();
    }
    int failures = 0;
    for (;;) {
        if (!pendingKeys.empty()) {
            int event = pendingKeys.front();
            pendingKeys.pop_front();
            // Keys typed while the screen cannot be seen are not taken as answers.
            if (screenTooSmall) continue;
            if (event == keyRefused) {
                beep();
                continue;
            }
            return event;
        }
        // The first byte of a key is waited for as long as it takes, the rest of it only for
        // the escape delay: what has not come by then is not part of it.
        timeout(inputBytes.empty() ? -1 : get_escdelay());
        errno = 0;
        int byte = getch();
        if (byte == KEY_RESIZE) {
            UpdateTerminal();
            continue;
        }
        if (byte == ERR) {
            if (!inputBytes.empty()) {
                DecodeInput(false);
                continue;
            }
            if (errno != EINTR && ++failures >= errorsBeforeHangup) EndOnHangup();
            continue;
        }
        failures = 0;
        if (byte < 0 || byte > 0xFF) continue;
        inputBytes += static_cast<char>(byte);
        DecodeInput(true);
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
    if (haveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes);
    std::fputs(altAsEscRestore.c_str(), stdout);
    // What the program leaves on the screen stays readable after it ends: the drawing was on
    // the terminal's alternate screen, which endwin has just put away. A terminal without one
    // (the Linux console) still shows the last drawing: it is cleared first.
    if (!alternateScreen) {
        if (const char* clear = Capability("clear")) std::fputs(clear, stdout);
    }
    const int colours = colourKind == ColourKind::none ? 0 : colourKind == ColourKind::eight ? 8 : 16;
    std::string text = ScreenAsText(screenCells, fontLettersShown, wideOutput ? nullptr : &narrowCharset, colours);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

bool CodesetIs(std::initializer_list<const char*> names) {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr) return false;
    for (const char* name : names)
        if (strcasecmp(codeset, name) == 0) return true;
    return false;
}

// The character type curses works with. The user's own when it is UTF-8 or names an 8-bit
// character set (then the terminal is taken to use that set); a plain ASCII locale (C, POSIX,
// LANG unset, or a locale that is not installed) says nothing about the terminal, which is
// taken to be UTF-8, today's norm: a UTF-8 character type of the system is used instead.
void ChooseCharacterType() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C");
    wideOutput = CodesetIs({"UTF-8", "utf8"});
    const bool ascii = !wideOutput && CodesetIs({"ANSI_X3.4-1968", "ASCII", "US-ASCII", ""});
    if (ascii) {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
            if (std::setlocale(LC_CTYPE, name) != nullptr && CodesetIs({"UTF-8", "utf8"})) {
                wideOutput = true;
                break;
            }
        }
        if (!wideOutput) std::setlocale(LC_CTYPE, "C");
    }
    // Without a UTF-8 character type: the 8-bit set's bytes read as its characters; a plain
    // ASCII terminal's input is still read as UTF-8.
    inputEightBit = !wideOutput && !ascii;
    narrowCharset.fill(0);
    if (!wideOutput) {
        for (int byte = 0xA0; byte < 0x100; ++byte) {
            wint_t ch = btowc(byte);
            if (ch != WEOF) narrowCharset[static_cast<std::size_t>(byte)] = static_cast<char32_t>(ch);
        }
    }
}

// How each code is drawn: as its Unicode character, or on an 8-bit terminal as the character
// of its set, a line-drawing piece, or an ASCII look-alike.
void PrepareGlyphs() {
    for (int font = 0; font < 2; ++font) {
        for (int code = 0; code < 256; ++code) {
            char32_t ch = UnicodeFromCp437(static_cast<std::uint8_t>(code), font == 1);
            Glyph& glyph = glyphs[font][code];
            glyph = Glyph{static_cast<wchar_t>(ch), A_NORMAL};
            if (wideOutput || ch < 0x80) continue;
            if (ch >= 0xA0 && wctob(static_cast<wint_t>(ch)) != EOF) continue;
            if (char letter = LineDrawingLetter(ch); letter != 0) {
                chtype drawn = NCURSES_ACS(letter);
                if ((drawn & A_CHARTEXT) != 0) {
                    glyph = Glyph{static_cast<wchar_t>(drawn & A_CHARTEXT), static_cast<attr_t>(drawn & A_ALTCHARSET)};
                    continue;
                }
            }
            glyph = Glyph{static_cast<wchar_t>(AsciiLookAlike(ch)), A_NORMAL};
        }
    }
}

// xterm is the terminal that can be asked for Alt as an Esc prefix; others give it so already
// or would take the request for something else.
bool AskAltAsEsc() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strncmp(term, "xterm", 5) == 0;
}

// Milliseconds since start on the monotonic clock.
long long MillisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1'000'000;
}

// Asks the terminal how its Alt mode is set before the trainer sets it, and waits a short while
// for the answers. Keys typed meanwhile are appended to typed: they are the user's first keys.
ModeReport AskAltAsEscMode(std::string& typed) {
    std::fputs(altAsEscQuestion, stdout);
    std::fflush(stdout);
    timespec asked{};
    clock_gettime(CLOCK_MONOTONIC, &asked);
    TerminalAnswers answers;
    std::string input;
    while (!answers.attributes) {
        const long long left = answerWaitMs - MillisecondsSince(asked);
        if (left <= 0) break;
        pollfd terminal{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&terminal, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        input.append(chunk, static_cast<std::size_t>(got));
        TakeTerminalAnswers(input, altAsEscMode, answers);
    }
    typed += input;
    return answers.mode;
}

const ScreenBackend terminalBackend = {UpdateTerminal, WaitTerminalKey, RingBell, RestoreTerminal};

}  // namespace

void StartTerminalScreen() {
    if (cursesActive) return;
    ChooseCharacterType();
    haveShellModes = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &shellModes) == 0;
    // A terminal this system has no description of (kitty, foot or alacritty reached over ssh,
    // a TERM left unset) is drawn on as an xterm: the keys do not depend on TERM, and those
    // terminals all understand xterm's screen sequences.
    const bool described = newterm(nullptr, stdout, stdin) != nullptr || newterm(fallbackTerm, stdout, stdin) != nullptr;
    // A description without cursor addressing (TERM=dumb) cannot show a screen of cells.
    if (!described || Capability("cup") == nullptr) {
        if (described) endwin();
        const char* term = std::getenv("TERM");
        std::fprintf(stderr, "Cannot use this terminal (TERM=%s).\n", term ? term : "");
        std::exit(1);
    }
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(escDelayMs);
    const char* screenReader = std::getenv("KWENDRIX_SCREENREADER");
    screenReaderCursor = screenReader != nullptr && *screenReader != '\0' && std::strcmp(screenReader, "0") != 0;
    raw();   // no signals, no flow control, no literal-next: Ctrl+C, S, Q, Z, O, V are keys
    noecho();
    nonl();  // Enter stays 13 and Ctrl+J 10
    // The keys are decoded from the bytes the terminal sends, the same way under every TERM:
    // no keypad transmit mode, and no meta mode (which xterm takes as a request to send Alt
    // as a high bit, a setting no way out could put back).
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    timeout(-1);
    SetUpColours();
    PrepareGlyphs();
    alternateScreen = Capability("smcup") != nullptr && Capability("rmcup") != nullptr;
    altAsEscRestore.clear();
    std::string typed;
    if (AskAltAsEsc()) {
        // Straight to the terminal: curses keeps its own output apart from stdout's buffer. Raw
        // mode is on already, so the answers are neither echoed nor held back for a line end.
        altAsEscRestore = ModeRestoreSequence(altAsEscMode, AskAltAsEscMode(typed));
        std::fputs(altAsEscOn, stdout);
        std::fflush(stdout);
    }
    exitSequenceLength = 0;
    AppendCapability("sgr0");
    AppendCapability("op");
    if (colourKind == ColourKind::exact) AppendCapability("oc");
    AppendCapability("cnorm");
    AppendCapability(alternateScreen ? "rmcup" : "clear");
    AppendExit(altAsEscRestore.c_str());
    pendingKeys.clear();
    inputBytes = typed;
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
