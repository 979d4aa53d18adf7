// The language-driver compiler SRC2KXL: the driver bytes it writes, its lines, its failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/runerror.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"
#include "tools/src2kxl/compile.h"

namespace {

const std::string secondAndThirdLines =
    "Part of the Kwendrix package\nProgramming started at June 19th 1996\n";

// A driver file as the trainer reads it: the signature and 126 counted fields; the fields not
// named are empty.
std::string Driver(const std::map<int, std::string>& fields) {
    std::string bytes = "KXL\x0A";
    for (int n = 0; n < sourceDataLines; ++n) {
        auto it = fields.find(n);
        std::string text = it == fields.end() ? "" : it->second;
        bytes += static_cast<char>(text.size());
        bytes += text;
    }
    return bytes;
}

class Src2kxlTest : public ScriptedTest {
protected:
    // Runs the compiler; returns what it wrote and checks the exit code: 0 for a written
    // driver, 1 after a reported failure.
    std::string Run(const std::vector<std::string>& args, int exitCode) {
        std::ostringstream out;
        EXPECT_EQ(RunSrc2kxl(args, out), exitCode);
        return out.str();
    }
    // The lines after the three opening lines, which every run writes first.
    std::string RunAfterOpening(const std::vector<std::string>& args, int exitCode = 0) {
        std::string out = Run(args, exitCode);
        std::size_t first = out.find('\n');
        EXPECT_EQ(out.rfind("Source to KXL - ", 0), 0u) << out;
        EXPECT_EQ(out.compare(first + 1, secondAndThirdLines.size(), secondAndThirdLines), 0) << out;
        return out.substr(first + 1 + secondAndThirdLines.size());
    }
    std::vector<std::string> FilesHere() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

struct LineCase {
    const char* what;
    std::string source;
    std::map<int, std::string> fields;
};

const LineCase lineCases[] = {
    {"comments skipped, CR LF line ends", "; name\r\nEnglish\r\n; 0\r\nFirst\r\n;; 1\r\nSecond\r\n",
     {{0, "English"}, {1, "First"}, {2, "Second"}}},
    {"a CR alone ends a line, the last line needs no line end", "Lang\rA\rB", {{0, "Lang"}, {1, "A"}, {2, "B"}}},
    {"with a CR in the source a bare LF is a character of the line", "Lang\nA\r\nB\r\n", {{0, "Lang\nA"}, {1, "B"}}},
    {"a source without any CR has LF line ends", "; name\nLang\n; 0\nA\n\nC\n", {{0, "Lang"}, {1, "A"}, {2, ""}, {3, "C"}}},
    {"only one LF after a CR is skipped", "L\r\n\nA\r\n", {{0, "L"}, {1, "\nA"}}},
    {"Ctrl-Z ends the text, also within a line", "L\r\nA\x1A" "B\r\nC\r\n", {{0, "L"}, {1, "A"}}},
    {"an empty line after a comment is an empty message", "L\r\n; c\r\n\r\nB\r\n", {{0, "L"}, {1, ""}, {2, "B"}}},
    {"a blank before ';' makes a data line", "L\r\n ;x\r\n", {{0, "L"}, {1, " ;x"}}},
    {"blanks and placeholders are kept as they are", "  L  \r\n#1 \\n %s \r\n", {{0, "  L  "}, {1, "#1 \\n %s "}}},
    {"bytes above 127 are taken as they are", "L\r\n\x89\xD1\xFF\r\n", {{0, "L"}, {1, "\x89\xD1\xFF"}}},
    {"a language name of 300 characters keeps 255", std::string(300, 'x') + "\r\nA\r\n",
     {{0, std::string(255, 'x')}, {1, "A"}}},
    {"a message of 300 characters is written as 255", "L\r\n" + std::string(300, 'm') + "\r\nB\r\n",
     {{0, "L"}, {1, std::string(255, 'm')}, {2, "B"}}},
    {"a key set of three letters is written whole", std::string(125, '\r') + "YNX\r\n",
     {{125, "YNX"}}},
    {"a source of comments only gives empty fields", "; a\r\n; b\r\n", {}},
    {"an empty source gives empty fields", "", {}},
};

TEST_F(Src2kxlTest, WritesEachDataLineAsTheNextField) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.what);
        WriteFile("IN.SRC", c.source);
        EXPECT_EQ(RunAfterOpening({"IN.SRC", "OUT.KXL"}), "");
        EXPECT_EQ(ReadFile("OUT.KXL"), Driver(c.fields));
    }
}

// A source of the 126 fixed data lines with a comment before each message, and its fields.
std::string FixedSource(std::map<int, std::string>& fields) {
    std::string source = "; Test driver\r\nTest language\r\n";
    fields = {{0, "Test language"}};
    for (int n = 0; n < 121; ++n) {
        source += "; message " + std::to_string(n) + "\r\n";
        source += "Message " + std::to_string(n) + " #1\r\n";
        fields[1 + n] = "Message " + std::to_string(n) + " #1";
    }
    const char* keys[] = {"FT", "YN", "RS", "AT"};
    for (int k = 0; k < 4; ++k) {
        source += std::string(keys[k]) + "\r\n";
        fields[122 + k] = keys[k];
    }
    return source;
}

TEST_F(Src2kxlTest, FullSourceFillsEveryFieldAndNothingMore) {
    // Comments after the last key set add nothing: the driver is byte for byte the fixed part.
    std::map<int, std::string> fields;
    WriteFile("FULL.SRC", FixedSource(fields) + "; the end\r\n;\r\n");
    EXPECT_EQ(RunAfterOpening({"full.src", "full.kxl"}), "");   // names ignore case
    EXPECT_TRUE(FileThere("full.kxl"));
    EXPECT_EQ(ReadFile("full.kxl"), Driver(fields));
}

TEST_F(Src2kxlTest, DataLinesAfterTheKeySetsBecomeTheExtensionBlock) {
    struct Case {
        const char* what;
        std::string tail;                 // the source after its 126 fixed data lines
        std::vector<std::string> texts;   // the extension texts compiled from it
    };
    const Case cases[] = {
        {"lines, comments and an empty line", "extra 1\r\n; a note\r\nextra 2\r\n\r\nextra 3\r\n",
         {"extra 1", "extra 2", "", "extra 3"}},
        {"a last line without a line end", "only\r\nlast", {"only", "last"}},
        {"a Ctrl-Z ends the text", "before\r\n\x1a" "after\r\n", {"before"}},
        {"a line of 300 characters", std::string(300, 'x') + "\r\n", {std::string(255, 'x')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<int, std::string> fields;
        WriteFile("EXT.SRC", FixedSource(fields) + c.tail);
        EXPECT_EQ(RunAfterOpening({"EXT.SRC", "EXT.KXL"}), "");
        EXPECT_EQ(ReadFile("EXT.KXL"), Driver(fields) + ExtensionBlockBytes(c.texts));
    }
}

TEST_F(Src2kxlTest, WrongArgumentCountShowsTheSyntaxAndCreatesNothing) {
    WriteFile("IN.SRC", "L\r\n");
    const std::vector<std::string> argumentLists[] = {{}, {"IN.SRC"}, {"IN.SRC", "OUT.KXL", "MORE"}};
    for (const auto& args : argumentLists) {
        SCOPED_TRACE(args.size());
        EXPECT_EQ(RunAfterOpening(args, 1), "Syntax: SRC2KXL [FILENAME.SRC] [FILENAME.KXL]\n");
        EXPECT_EQ(FilesHere(), std::vector<std::string>{"IN.SRC"});
    }
}

TEST_F(Src2kxlTest, SourceThatCannotBeOpenedLeavesNoTarget) {
    std::filesystem::create_directory(dir / "FOLDER.SRC");
    for (const char* source : {"MISSING.SRC", "FOLDER.SRC"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(RunAfterOpening({source, "OUT.KXL"}, 1), "Cannot open the source\n");
        EXPECT_FALSE(FileThere("OUT.KXL"));
    }
}

TEST_F(Src2kxlTest, TargetThatCannotBeCreatedIsReported) {
    WriteFile("IN.SRC", "L\r\n");
    std::filesystem::create_directory(dir / "FOLDER.KXL");
    for (const char* target : {"NODIR\\OUT.KXL", "FOLDER.KXL"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(RunAfterOpening({"IN.SRC", target}, 1), "Cannot open the target\n");
    }
    EXPECT_EQ(ReadFile("IN.SRC"), "L\r\n");
}

TEST_F(Src2kxlTest, ReplacesAnExistingTarget) {
    WriteFile("IN.SRC", "New\r\n");
    WriteFile("OUT.KXL", std::string(1000, 'o'));
    EXPECT_EQ(RunAfterOpening({"IN.SRC", "OUT.KXL"}), "");
    EXPECT_EQ(ReadFile("OUT.KXL"), Driver({{0, "New"}}));
}

TEST_F(Src2kxlTest, UnicodeNamesOnTheCommandLineFindTheirFiles) {
    // Names inside the trainer are code page 437; a UTF-8 argument names the same file.
    WriteFile("\xC3\x9C" "BUNG.SRC", "\xDC" "bung\r\n");   // the file ÜBUNG.SRC on disk
    EXPECT_EQ(RunAfterOpening({"\xC3\x9C" "BUNG.SRC", "\xC3\x9C" "BUNG.KXL"}), "");
    EXPECT_EQ(ReadFile("\xC3\x9C" "BUNG.KXL"), Driver({{0, "\xDC" "bung"}}));
}

TEST_F(Src2kxlTest, ArgumentsThatAreNotWellFormedUtf8AreTakenAsTheyStand) {
    // Decoded loosely, C0 AF would be "/" and the name would reach into the folder SUB.
    std::filesystem::create_directory(dir / "SUB");
    WriteFile("SUB/IN.SRC", "L\r\n");
    for (const char* source : {"SUB\xC0\xAFIN.SRC", "SUB\xE0\x80\xAFIN.SRC", "SUB\xF0\x80\x80\xAFIN.SRC"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(RunAfterOpening({source, "OUT.KXL"}, 1), "Cannot open the source\n");
    }
    // A surrogate or a code point above 10FFFF is not a character either: the bytes are the name.
    WriteFile("\xED\xA0\x80.SRC", "L\r\n");
    WriteFile("\xF4\x90\x80\x80.SRC", "L\r\n");
    for (const char* source : {"\xED\xA0\x80.SRC", "\xF4\x90\x80\x80.SRC"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(RunAfterOpening({source, "OUT.KXL"}, 1), "Cannot open the source\n");
    }
    EXPECT_FALSE(FileThere("OUT.KXL"));
}

TEST_F(Src2kxlTest, WriteFailureIsARunTimeErrorThatKeepsTheOldTarget) {
    WriteFile("IN.SRC", "Language\r\nMessage\r\n");
    WriteFile("OUT.KXL", "old driver");
    faults.writeBytesLeft = 6;   // the signature and part of the language name
    std::ostringstream out;
    try {
        RunSrc2kxl({"IN.SRC", "OUT.KXL"}, out);
        ADD_FAILURE() << "the write failure was not reported";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 101);
        EXPECT_EQ(end.line.rfind("Runtime error 101 at ", 0), 0u) << end.line;
    }
    faults.writeBytesLeft = -1;
    EXPECT_EQ(ReadFile("OUT.KXL"), "old driver");
    EXPECT_EQ(FilesHere().size(), 2u) << "a half-written file was left behind";
}

// The last steps of putting the new driver in place (the sync, the close, the rename) failing:
// the run-time error stop with the DOS number of the failure, and the old driver as it was.
TEST_F(Src2kxlTest, ALastStepOfTheReplacementFailingKeepsTheOldTarget) {
    struct StepCase {
        const char* what;
        int FaultSwitches::*step;
        int error;
        int exitCode;
    };
    const StepCase cases[] = {
        {"the sync: no room", &FaultSwitches::syncFailsWith, ENOSPC, 101},
        {"the close: the disk fails", &FaultSwitches::closeFailsWith, EIO, 101},
        {"the rename: a sticky folder", &FaultSwitches::renameFailsWith, EPERM, 5},
        {"the rename: a read-only disk", &FaultSwitches::renameFailsWith, EROFS, 150},
    };
    WriteFile("IN.SRC", "Language\r\nMessage\r\n");
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("OUT.KXL", "old driver");
        faults.*c.step = c.error;
        std::ostringstream out;
        try {
            RunSrc2kxl({"IN.SRC", "OUT.KXL"}, out);
            ADD_FAILURE() << "the failure was not reported";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exitCode, c.exitCode);
            EXPECT_EQ(end.line.rfind("Runtime error " + std::to_string(c.exitCode) + " at ", 0), 0u) << end.line;
        }
        ResetFaults();
        EXPECT_EQ(ReadFile("OUT.KXL"), "old driver");
        EXPECT_EQ(FilesHere().size(), 2u) << "the new file was left beside the old one";
    }
}

}  // namespace
