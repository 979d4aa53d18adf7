// A test fixture that resets the program-wide state and runs each test in a fresh directory
// with the scripted screen and keyboard.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "driver/messages.h"
#include "lists/store.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/program_state.h"

// An error line as the trainer writes it: the message, a blank and the request for a key.
inline std::string ErrorLine(MessageNumber error) { return Message(error) + " " + Message(msgPressAKey); }

class ScriptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        oldDir = std::filesystem::current_path();
        std::random_device unique;
        dir = std::filesystem::temp_directory_path() /
              ("kwtest-" + std::to_string(unique()) + std::to_string(unique()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(dir);
    }

    // A file of the test directory, written or read as raw bytes.
    void WriteFile(const std::string& name, std::string_view bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool FileThere(const std::string& name) { return std::filesystem::exists(dir / name); }
    // The first of rows 1 to 24 that shows exactly `line` (trailing blanks aside), 0 for none.
    int RowOf(const std::string& line) {
        for (int y = 1; y <= 24; ++y)
            if (RowTrimmed(y) == line) return y;
        return 0;
    }
    // Names below the test directory that start with a dot: what an unfinished save leaves.
    std::vector<std::string> HiddenFiles() {
        std::vector<std::string> hidden;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name[0] == '.') hidden.push_back(name);
        }
        return hidden;
    }

    // Screen row y (1..25) as 80 characters, or its first `width` characters.
    std::string Row(int y, int width = screenWidth) { return ScreenRowText(y).substr(0, width); }
    // Row y with trailing blanks removed.
    std::string RowTrimmed(int y) {
        std::string row = ScreenRowText(y);
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }

    // The first of rows 1 to 24 that starts with `start`, 0 for none.
    int RowStarting(const std::string& start) {
        for (int y = 1; y <= 24; ++y)
            if (ScreenRowText(y).rfind(start, 0) == 0) return y;
        return 0;
    }
    // The rows of 1 to 24 that show exactly `text` (trailing blanks aside).
    int RowsWith(const std::string& text) {
        int rows = 0;
        for (int y = 1; y <= 24; ++y) rows += RowTrimmed(y) == text ? 1 : 0;
        return rows;
    }
    // Runs an action that must end by itself, not through the run-time error stop.
    void RunToTheEnd(void (*run)()) {
        try {
            run();
        } catch (const ProgramEnd& end) {
            FAIL() << "the program stopped: " << end.line;
        }
    }
    // Rows first to last, trailing blanks removed, joined with one blank: a text broken into
    // rows at its blanks reads as it was written; one broken inside a word does not.
    std::string RowsJoined(int first, int last) {
        std::string text;
        for (int y = first; y <= last; ++y) text += (y == first ? "" : " ") + RowTrimmed(y);
        return text;
    }

    std::filesystem::path dir;
    std::filesystem::path oldDir;
};

// A scripted test whose word list store has its first block, released again afterwards.
class StoreFixtureTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        AllocateFirstBlock();
        entryCount = 0;
    }
    void TearDown() override {
        ReleaseList();
        ScriptedTest::TearDown();
    }
};
