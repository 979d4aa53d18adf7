// The build-time tool KXDATA: readable sources that are not well-formed UTF-8 stop the build, and
// sample lists are read as kxlist reads tab-separated text.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/fixture.h"

namespace {

// Each test writes a small source into the test's folder, runs the built kxdata program on it
// through a shell, and checks the exit code, the message and the output file. File names are
// relative, so the tool has to run in the folder WriteFile uses. Run replaces err each time, so
// checks on the message belong right after the call they are about.
class KxdataTest : public ScriptedTest {
protected:
    // Runs kxdata with a shell command line's arguments; the exit code, stderr in err.
    int Run(const std::string& arguments) {
        // Standard output is joined to stderr, so the exact comparison of err below also fails
        // when the tool prints anything else.
        std::string command = std::string(KW_KXDATA) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return -1;
        err.clear();
        char chunk[256];
        while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) err.append(chunk, got);
        int status = pclose(pipe);
        // A tool killed by a signal gives -1, which matches neither the expected 0 nor 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err;
};

TEST_F(KxdataTest, TextThatIsNotWellFormedUtf8StopsTheBuild) {
    struct Case {
        const char* what;
        const char* line;
    };
    // The literal is split before "b" because b is a hex digit and would be taken into the escape.
    const Case cases[] = {
        {"overlong slash", "a\xC0\xAF" "b"},
        {"overlong, three bytes", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"above 10FFFF", "\xF4\x90\x80\x80"},
        {"cut short", "ab\xC3"},
        {"stray continuation", "\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("in.txt", std::string("first line\n") + c.line + "\n");
        EXPECT_EQ(Run("text in.txt out.txt"), 1);
        EXPECT_EQ(err, "kxdata: in.txt:2: not UTF-8\n");
        EXPECT_FALSE(FileThere("out.txt"));
    }
    // The two UTF-8 bytes of Ü become the single code page 437 byte 9A, and each LF becomes CR LF.
    WriteFile("in.txt", "first line\n\xC3\x9C" "bung\n");
    EXPECT_EQ(Run("text in.txt out.txt"), 0) << err;
    EXPECT_EQ(ReadFile("out.txt"), "first line\r\n\x9A" "bung\r\n");
}

TEST_F(KxdataTest, ASampleListIsKxlistsTabSeparatedText) {
    const std::string head = "# a comment\n# file: DTEST!1.B1\n# language: de (German)\n# description: Test\n";
    WriteFile("in.tsv", head + "das Haus\tthe house\n# a later comment\n\nT\xC3\xBCr\tdoor\n");
    ASSERT_EQ(Run("list in.tsv ."), 0) << err;
    // Language byte 1, then counted texts: 4 for "Test", 8 for "das Haus", 9 for "the house". Ü's
    // small form counts as one byte, and the later comment and empty line add no pair.
    EXPECT_EQ(ReadFile("DTEST!1.B1"), std::string("KX09\x01\x04Test\x08" "das Haus\x09the house\x03T\x81r\x04" "door"));

    struct Case {
        const char* what;
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"no file line", "# language: de\n# description: x\na\tb\n", "kxdata: in.tsv: needs \"# file:\""},
        {"an empty side", head + "a\tb\n\tc\n", "kxdata: in.tsv:6: an empty side ends input in the trainer"},
        {"one column", head + "a\n", "kxdata: in.tsv:5: expected two columns"},
        {"a name off the scheme", "# file: XTEST.B1\n# language: de\n# description: x\na\tb\n",
         "does not follow the name scheme"},
        {"no pairs", head, "kxdata: in.tsv: no pairs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The successful run above left this file; without removing it the last check would see
        // the old list.
        std::filesystem::remove(dir / "DTEST!1.B1");
        WriteFile("in.tsv", c.source);
        EXPECT_EQ(Run("list in.tsv ."), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(FileThere("DTEST!1.B1"));
    }
}

}  // namespace
