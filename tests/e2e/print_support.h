// The fixture of the printing tests: a list, a printer port and a printer driver made by the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "driver/printerdriver.h"
#include "e2e/maintenance_lists_test.h"
#include "platform/screen.h"
#include "printing/printlist.h"
#include "support/fixture.h"

class PrintTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
        messageTable[msgPrintedCount] = "#1 entries printed.";
        messageTable[msgPrinterFailure] = "Printer not ready.";
        messageTable[msgPrinterRetryQuestion] = "R = retry, S = stop: ";
        UsePrinter((dir / "PRINTER.OUT").string());
    }
    void TearDown() override {
        unsetenv("KWENDRIX_LPT1");
        ScriptedTest::TearDown();
    }
    void UsePrinter(const std::string& path) { setenv("KWENDRIX_LPT1", path.c_str(), 1); }
    // From `row` down: the printer failed, was tried again (R), failed again and was given up (S);
    // and no line reports the entries printed.
    void ExpectTriedAgainThenStopped(int row, const std::string& printedReport) {
        ASSERT_GT(row, 0) << "no printer failure on the screen";
        EXPECT_EQ(RowTrimmed(row), "Printer not ready.");
        EXPECT_EQ(RowTrimmed(row + 1), "R = retry, S = stop: R");
        EXPECT_EQ(RowTrimmed(row + 2), "Printer not ready.");
        EXPECT_EQ(RowTrimmed(row + 3), "R = retry, S = stop: S");
        EXPECT_EQ(RowOf(printedReport), 0);
    }
    std::string Printout() { return ReadFile("PRINTER.OUT"); }

    // A printer driver with the given sequences (every other covered code empty), loaded.
    void LoadDriver(const std::map<int, std::string>& sequences) {
        std::string bytes = "KX\xA0";
        bytes += '\x04';
        bytes += "test";
        for (int code = 209; code <= 255; ++code) {
            if (code == 225) continue;
            auto found = sequences.find(code);
            std::string sequence = found == sequences.end() ? "" : found->second;
            bytes += static_cast<char>(sequence.size() & 0xFF);
            bytes += static_cast<char>(sequence.size() >> 8);
            bytes += sequence;
        }
        WriteFile("TEST.KXD", bytes);
        LoadPrinterDriver("TEST.KXD");
    }
};

// A pseudo-terminal standing in for a serial printer: the trainer opens its terminal side as the
// printer device, the test reads what arrives at the other side. Set up as Linux sets up a serial
// line: 9600 baud, output processing on (an LF would go out as CR LF).
struct PrinterPty {
    int master = -1;
    int terminal = -1;   // held open by the test, so its modes can be read at any time
    std::string path;

    PrinterPty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        path = ptsname(master);
        terminal = open(path.c_str(), O_RDWR | O_NOCTTY);
        termios modes{};
        tcgetattr(terminal, &modes);
        modes.c_oflag |= OPOST | ONLCR;
        cfsetispeed(&modes, B9600);
        cfsetospeed(&modes, B9600);
        tcsetattr(terminal, TCSANOW, &modes);
    }
    ~PrinterPty() {
        if (terminal >= 0) close(terminal);
        if (master >= 0) close(master);
    }
    PrinterPty(const PrinterPty&) = delete;
    PrinterPty& operator=(const PrinterPty&) = delete;

    // Everything that has arrived (until nothing more comes for a moment).
    std::string Received() {
        std::string got;
        char chunk[4096];
        pollfd ready{master, POLLIN, 0};
        while (poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN) != 0) {
            ssize_t n = read(master, chunk, sizeof chunk);
            if (n <= 0) break;
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }
    termios Modes() const {
        termios modes{};
        tcgetattr(terminal, &modes);
        return modes;
    }
};
