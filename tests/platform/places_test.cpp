// Where the programs find their files: the trainer's program directory from any start
// directory, the installer's package folder, and a directory written for the user's shell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dosfiles.h"
#include "platform/places.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for one test and puts it back afterwards.
class ScopedVariable {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // no longer hold after setenv. An empty optional unsets the variable, which is not the same as
    // setting it to an empty text.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // A variable that did not exist before is removed again instead of being left empty, so later
    // tests see the environment as it was. Objects in one scope are undone in reverse order.
    ~ScopedVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Stays empty when the variable was not set, which tells the destructor to unset it.
    std::optional<std::string> old_;
};

// Builds directory trees below the fixture's test directory, so that the searches run on made-up
// places instead of the user's own.
class PlacesTest : public ScriptedTest {
protected:
    // The directory is made first, since the files go into it. It may exist already, as "other"
    // and "empty" do from the second row on. NOTES.TXT is written in both cases, so a directory
    // without a driver is still not an empty one.
    void MakeDirectory(const std::string& name, bool withDriver) {
        fs::create_directories(dir / name);
        if (withDriver) WriteFile(name + "/english.kxl", "KXL\n");
        WriteFile(name + "/NOTES.TXT", "x");
    }
};

// One arrangement of directories and variables, with the directory the search must end in. When
// found is false, expected is the start directory, because a failed search must not move the
// program.
struct ProgramDirectoryCase {
    const char* what;
    bool startHasDriver;
    std::optional<std::string> kwendrixHome;   // relative to the test directory
    // Whether kwendrix below the home directory holds a driver. It is true in the two "not passed
    // over" rows, so a search that wrongly went on to it would succeed and be noticed.
    bool homeKwendrixHasDriver;
    const char* expected;                      // where the trainer ends up, relative to it
    bool found;
};

// The order is the start directory, then KWENDRIX_HOME if it is set, and ~/kwendrix only if it is
// not. In the row with "empty" the home directory does hold a driver, yet the search fails and
// stays in start.
const ProgramDirectoryCase programDirectoryCases[] = {
    {"the start directory holds a driver", true, "other", true, "start", true},
    {"KWENDRIX_HOME", false, "other", true, "other", true},
    {"KWENDRIX_HOME unset: ~/kwendrix", false, std::nullopt, true, "home/kwendrix", true},
    {"KWENDRIX_HOME set but without a driver: not passed over", false, "empty", true, "start", false},
    {"a missing KWENDRIX_HOME: not passed over", false, "missing", true, "start", false},
    {"none holds one: the start directory stays", false, std::nullopt, false, "start", false},
};

TEST_F(PlacesTest, TheProgramDirectoryIsTheFirstThatHoldsALanguageDriver) {
    for (const ProgramDirectoryCase& c : programDirectoryCases) {
        SCOPED_TRACE(c.what);
        // Both trees differ from row to row and must go first: the driver the first row puts into
        // start would otherwise be found in the second row too.
        fs::remove_all(dir / "start");
        fs::remove_all(dir / "home");
        MakeDirectory("start", c.startHasDriver);
        MakeDirectory("other", true);
        MakeDirectory("empty", false);
        MakeDirectory("home/kwendrix", c.homeKwendrixHasDriver);
        // HOME points into the test directory, so a kwendrix directory in the real home cannot
        // change the result. Both variables are put back at the end of each pass.
        ScopedVariable home("HOME", (dir / "home").string());
        ScopedVariable kwendrixHome("KWENDRIX_HOME",
                                    c.kwendrixHome ? std::optional<std::string>((dir / *c.kwendrixHome).string())
                                                   : std::nullopt);
        fs::current_path(dir / "start");
        EXPECT_EQ(EnterProgramDirectory(), c.found);
        // The expected path is made canonical because the current directory is reported with
        // symbolic links resolved; a test directory reached through a link would otherwise compare
        // unequal.
        EXPECT_EQ(fs::current_path(), fs::canonical(dir / c.expected));
        // Steps out of the row's directory before the next pass removes start.
        fs::current_path(dir);
    }
}

// KWENDRIX_HOME is set here, so ~/kwendrix is not searched and must not appear in the list either.
TEST_F(PlacesTest, WhenNoneHoldsADriverTheDirectoriesLookedInAreNamed) {
    MakeDirectory("start", false);
    MakeDirectory("empty", false);
    ScopedVariable home("HOME", (dir / "home").string());
    ScopedVariable kwendrixHome("KWENDRIX_HOME", (dir / "empty").string());
    fs::current_path(dir / "start");
    EXPECT_FALSE(EnterProgramDirectory());
    // Read after the failed search, which has left the program in start, and in the form the
    // system reports it.
    const std::string start = fs::current_path().string();
    EXPECT_EQ(programDirectoriesLookedIn, start + ", " + (dir / "empty").string());
    // Found at the next start: nothing is left named.
    WriteFile("start/english.kxl", "KXL\n");
    // The current directory is still start, which now holds a driver, so the second search
    // succeeds at its first place and must empty the list left by the first.
    EXPECT_TRUE(EnterProgramDirectory());
    EXPECT_EQ(programDirectoriesLookedIn, "");
}

// INSTFI.DAT marks a package folder. The first call finds none in start and moves to the given
// folder; the second starts where the file is and ignores its argument.
TEST_F(PlacesTest, ThePackageFolderIsTheCurrentDirectoryOrTheInstalledOne) {
    MakeDirectory("start", false);
    MakeDirectory("package", false);
    WriteFile("package/INSTFI.DAT", "x");
    fs::current_path(dir / "start");
    EXPECT_TRUE(EnterPackageFolder((dir / "package").string()));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "package"));
    // A folder that holds its own file list is used as it is.
    EXPECT_TRUE(EnterPackageFolder((dir / "start").string()));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "package"));
    // Back to a folder without the list, since the package folder would satisfy the next call
    // whatever its argument. A folder that does not exist then gives false and leaves the current
    // directory alone.
    fs::current_path(dir / "start");
    EXPECT_FALSE(EnterPackageFolder((dir / "nowhere").string()));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "start"));
}

// A DOS directory name, the home directory in force and the text that the shell must be able to
// read back as one path.
struct ShellPathCase {
    const char* dosName;
    const char* home;       // the home directory, under the test directory
    const char* expected;   // "<dir>" stands for the test directory
};

// The tilde stays outside the quotes, as a shell does not expand it inside them: ~/'my words'. A
// quotation mark in a name closes the quoted text, is written with a backslash and opens it again,
// so it's becomes it'\''s. A directory below the home is shortened first: with "my disk" as the
// home, no blank is left to quote.
const ShellPathCase shellPathCases[] = {
    {"C:\\kwendrix", "home", "~/kwendrix"},
    {"C:\\kwendrix", "home/", "~/kwendrix"},
    {"C:\\", "home", "~"},
    {"C:\\my words", "home", "~/'my words'"},
    {"D:\\kwendrix", "home", "<dir>/drive/kwendrix"},
    {"E:\\kwendrix", "home", "'<dir>/my disk/kwendrix'"},
    {"E:\\kwendrix", "my disk", "~/kwendrix"},
    {"F:\\kwendrix", "home", "'<dir>/it'\\''s/kwendrix'"},
};

TEST_F(PlacesTest, ADirectoryIsWrittenAsTheShellTakesIt) {
    for (const char* made : {"home/kwendrix", "home/my words", "drive", "my disk", "it's"})
        fs::create_directories(dir / made);
    ScopedVariable driveC("KWENDRIX_DRIVE_C", std::nullopt);
    ScopedVariable driveD("KWENDRIX_DRIVE_D", (dir / "drive").string());
    ScopedVariable driveE("KWENDRIX_DRIVE_E", (dir / "my disk").string());
    ScopedVariable driveF("KWENDRIX_DRIVE_F", (dir / "it's").string());
    for (const ShellPathCase& c : shellPathCases) {
        SCOPED_TRACE(std::string(c.dosName) + " with the home " + c.home);
        // Joined as plain text so that the slash at the end of "home/" reaches the code under
        // test.
        ScopedVariable home("HOME", dir.string() + "/" + c.home);
        std::string expected = c.expected;
        // Replaces the first mark, five characters long. The row for D: expects no quotes, so it
        // needs a test directory whose own path has nothing to quote.
        if (std::size_t at = expected.find("<dir>"); at != std::string::npos) expected.replace(at, 5, dir.string());
        EXPECT_EQ(ShellPathOf(c.dosName), expected);
    }
}

}  // namespace
