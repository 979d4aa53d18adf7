// The language driver loader, the message table and the key sets.
#include <gtest/gtest.h>

#include "driver/messages.h"
#include "platform/runerror.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"

namespace {

// Feeds LoadLanguageDriver with drivers built in memory and checks what ends up in the message
// table, the key sets and the extension texts. These are global state that a load replaces, so
// several tests load over earlier contents. LoadStops turns the loader's program stop into a
// number that can be compared. The tests of the extension block reuse this through a derived
// fixture, appending different bytes to one complete driver.
class MessagesTest : public ScriptedTest {
protected:
    // Loads a driver and returns the exit code of the stop it caused, or -1 for none.
    int LoadStops(const std::string& name) {
        // Only ProgramEnd is caught; another exception would go on to the test framework and fail
        // the test.
        try {
            LoadLanguageDriver(name);
        } catch (const ProgramEnd& end) {
            return end.exitCode;
        }
        return -1;
    }
};

TEST_F(MessagesTest, ADriverFillsEveryMessageAndKeySet) {
    // Trailing bytes (an end-of-file character) are not read.
    WriteFile("ENGLISH.KXL", LanguageDriverBytes("English", NumberedMessages("E"), {"FT", "YN", "RS", "AT"}) + "\x1a");
    // Puts texts into the table beforehand, so that an entry the loader skipped would still show
    // its old text in the loop below.
    FillTestMessages();
    EXPECT_EQ(LoadStops("english.kxl"), -1);   // names are case-insensitive
    for (int n = 0; n < messageCount; ++n) EXPECT_EQ(Message(n), NumberedMessage("E", n));
    EXPECT_EQ(keySets, (std::array<std::string, 4>{"FT", "YN", "RS", "AT"}));
}

TEST_F(MessagesTest, EmptyMessagesAndShortKeySetsLoad) {
    // No messages are given, yet the key sets must still come out right, so an empty message has
    // to take up its place in the file. An empty key set is kept as empty too.
    WriteFile("EMPTY.KXL", LanguageDriverBytes("", {}, {"F", "", "RS", "A"}));
    EXPECT_EQ(LoadStops("EMPTY.KXL"), -1);
    for (int n = 0; n < messageCount; ++n) EXPECT_EQ(Message(n), "");
    EXPECT_EQ(keySets, (std::array<std::string, 4>{"F", "", "RS", "A"}));
}

TEST_F(MessagesTest, OversizedRecordsKeepWhatFitsAndTheRestInPlace) {
    // A long record inside the table, the one after it, and the last before the key sets.
    const int last = messageCount - 1;
    std::vector<std::string> messages = NumberedMessages("D");
    // A message keeps 80 characters, so the a's stay and the b's go. The loader must still read
    // past the 20 b's: if it stopped at 80, the next record would start at a b and take its code,
    // 98, as a length.
    messages[msgTriesLeftLabel] = std::string(80, 'a') + std::string(20, 'b');   // 100 characters
    // 255 is the longest record a single count byte can describe; the key sets come right after it
    // and would be misread if any of it were left over.
    messages[last] = std::string(255, 'z');
    WriteFile("BIG.KXL", LanguageDriverBytes("Big", messages, {"FTX", "JNO", "", "AT"}));
    EXPECT_EQ(LoadStops("BIG.KXL"), -1);
    EXPECT_EQ(Message(msgTriesLeftLabel), std::string(80, 'a'));
    EXPECT_EQ(Message(msgPassRightLabel), NumberedMessage("D", msgPassRightLabel));
    EXPECT_EQ(Message(last), std::string(80, 'z'));
    // A key set keeps two keys, so FTX becomes FT and JNO becomes JN.
    EXPECT_EQ(keySets, (std::array<std::string, 4>{"FT", "JN", "", "AT"}));
}

TEST_F(MessagesTest, AShortOrMissingDriverStopsTheProgram) {
    const std::string whole = LanguageDriverBytes("English", NumberedMessages("E"), {"FT", "YN", "RS", "AT"});
    struct Case {
        const char* what;
        std::size_t length;   // bytes of the whole driver kept; 0: no file at all
        int exitCode;
    };
    // A missing file stops with 2, one that ends early with 100. Each key set is a count byte and
    // two keys, so taking off 12 bytes removes all four, while taking off one leaves the last set
    // a key short of its count.
    const Case cases[] = {
        {"missing", 0, 2},
        {"signature only", 4, 100},
        {"last key set cut", whole.size() - 1, 100},
        {"no key sets", whole.size() - 12, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is shared by all cases, so the file goes before each one; length 0 then really
        // means no file.
        std::filesystem::remove(dir / "CUT.KXL");
        if (c.length > 0) WriteFile("CUT.KXL", whole.substr(0, c.length));
        EXPECT_EQ(LoadStops("CUT.KXL"), c.exitCode);
    }
}

TEST_F(MessagesTest, KeyGivesKeyOneOrTwoOfASet) {
    keySets = {"FT", "Y", "", "at"};
    struct Case {
        int set, which, key;
    };
    // The set counts from 0 and the key within it from 1. The answer is -1 for a key the set does
    // not have, such as the second of "Y", and for a set number outside 0 to 3. Letters come back
    // in the case they were stored in.
    const Case cases[] = {{0, 1, 'F'}, {0, 2, 'T'}, {1, 1, 'Y'}, {1, 2, -1}, {2, 1, -1},
                          {3, 1, 'a'}, {3, 2, 't'}, {4, 1, -1}, {-1, 1, -1}, {0, 3, -1}};
    for (const Case& c : cases) {
        // Qualified in full because plain Message is the driver's lookup function here.
        SCOPED_TRACE(::testing::Message() << c.set << "/" << c.which);
        EXPECT_EQ(Key(c.set, c.which), c.key);
    }
}

TEST_F(MessagesTest, MessageOutsideTheTablesIsEmpty) {
    EXPECT_EQ(Message(msgExtensionEnd), "");
    EXPECT_EQ(Message(-1), "");
    // The highest number of the fixed table still gives its text, which pins the limit from the
    // inside.
    EXPECT_EQ(Message(messageCount - 1), TestMessage(messageCount - 1));
}

class ExtensionBlockTest : public MessagesTest {
protected:
    // A complete driver that ends after its key sets; the tests append a block to it or load it as
    // it stands.
    const std::string fixedPart = LanguageDriverBytes("Test", NumberedMessages("T"), {"FT", "YN", "RS", "AT"});
};

TEST_F(ExtensionBlockTest, ADriverWithoutTheBlockShowsTheOlderTexts) {
    WriteFile("OLD.KXL", fixedPart);
    ASSERT_EQ(LoadStops("OLD.KXL"), -1);
    EXPECT_EQ(Message(msgVerdictRight), NumberedMessage("T", msgVerdictRight));
    EXPECT_FALSE(DriverCarries(msgMenuReview));
    // Numbers of the fixed table count as carried even when the driver has no block.
    EXPECT_TRUE(DriverCarries(msgUnused120));
    // Where an older screen had a text, it keeps it; a text no older screen had is English.
    EXPECT_EQ(MessageOr(msgDiskFull, msgWriteProtected), NumberedMessage("T", msgWriteProtected));
    // Message has no older text to fall back on, so it gives the built-in English one.
    EXPECT_EQ(Message(msgListLimit), "A list holds at most 16383 pairs.");
}

TEST_F(ExtensionBlockTest, TheDriversTextsStandInForTheBuiltInOnes) {
    struct Case {
        const char* what;
        std::string block;            // the bytes after the key sets
        const char* diskFull;         // what MessageOr(msgDiskFull, msgWriteProtected) gives
        bool carriesSecond;           // whether the driver carries msgNoWritePermission
    };
    // The cases keep bare pointers into these two strings, so both must stay alive and unchanged
    // until the loop ends.
    const std::string english = "Disk full: a save needs room for a second copy. Free space or use a new name.";
    const std::string older = NumberedMessage("T", msgWriteProtected);
    // The first text of a block belongs to msgDiskFull, the second to msgNoWritePermission. An
    // empty first text gives the built-in English, whereas a driver without a recognised block
    // gives its own older message. The cut at 12 bytes leaves signature 4, count 2, "Vol." with
    // its count 5, and then only the count byte of the second text: the first text stays usable
    // and the load does not stop, unlike a cut in the fixed part.
    const Case cases[] = {
        {"two texts", ExtensionBlockBytes({"Vol.", "Verboden."}), "Vol.", true},
        {"an empty text is no wording", ExtensionBlockBytes({"", "Verboden."}), english.c_str(), true},
        {"a block of one text", ExtensionBlockBytes({"Vol."}), "Vol.", false},
        {"cut inside the second text", ExtensionBlockBytes({"Vol.", "Verboden."}).substr(0, 12), "Vol.", false},
        {"an oversized text keeps 80", ExtensionBlockBytes({std::string(90, 'v'), "x"}), "", true},
        {"another signature is no block", "KXZ\n" + ExtensionBlockBytes({"Vol."}).substr(4), older.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("EXT.KXL", fixedPart + c.block);
        ASSERT_EQ(LoadStops("EXT.KXL"), -1);
        // An empty entry in the table stands for the oversized text, of which 80 of the 90
        // characters are kept.
        const std::string expected = *c.diskFull ? c.diskFull : std::string(80, 'v');
        EXPECT_EQ(MessageOr(msgDiskFull, msgWriteProtected), expected);
        EXPECT_EQ(DriverCarries(msgNoWritePermission), c.carriesSecond);
        if (!c.carriesSecond) {
            EXPECT_EQ(Message(msgNoWritePermission),
                      "You may not write here. Save in another folder or under another name.");
        }
        EXPECT_EQ(Message(msgVerdictRight), NumberedMessage("T", msgVerdictRight));   // the fixed part is untouched
        // No block here holds more than two texts, so a later number must not count as carried.
        EXPECT_FALSE(DriverCarries(msgReviewNoLeeches));
    }
}

TEST_F(ExtensionBlockTest, LoadingAnotherDriverForgetsTheFirstOnesTexts) {
    WriteFile("NEW.KXL", fixedPart + ExtensionBlockBytes({"Vol."}));
    WriteFile("OLD.KXL", fixedPart);
    ASSERT_EQ(LoadStops("NEW.KXL"), -1);
    // The order matters: the driver without a block comes second, so "Vol." would still show if
    // the load did not clear the earlier texts.
    ASSERT_EQ(LoadStops("OLD.KXL"), -1);
    EXPECT_FALSE(DriverCarries(msgDiskFull));
    EXPECT_EQ(MessageOr(msgDiskFull, msgWriteProtected), NumberedMessage("T", msgWriteProtected));
}

}  // namespace
