// Loading a printer driver into the table of printer sequences.
#include <gtest/gtest.h>

#include "driver/printerdriver.h"
#include "platform/heap.h"
#include "platform/runerror.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"

namespace {

class PrinterDriverTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        ClearPrinterSequences();
    }
    void TearDown() override {
        ClearPrinterSequences();
        ScriptedTest::TearDown();
    }
    int LoadStops(const std::string& name) {
        try {
            LoadPrinterDriver(name);
        } catch (const ProgramEnd& end) {
            return end.exitCode;
        }
        return -1;
    }
};

TEST_F(PrinterDriverTest, CoveredCodesSkip225) {
    struct Case {
        int code, index;
    };
    const Case cases[] = {{208, -1}, {209, 0}, {224, 15}, {225, -1}, {226, 16}, {255, 45}, {'a', -1}, {0, -1}};
    for (const Case& c : cases) EXPECT_EQ(PrinterSequenceIndex(static_cast<std::uint8_t>(c.code)), c.index) << c.code;
}

TEST_F(PrinterDriverTest, OneByteSequencesLieWhereTheFormatSays) {
    std::vector<std::string> sequences;
    for (int i = 0; i < 46; ++i) sequences.push_back(std::string(1, static_cast<char>('!' + i)));
    const std::string bytes = PrinterDriverBytes("Plain", sequences) + "trailing bytes";
    ASSERT_EQ(bytes.size(), 147u + 14u);
    // After the record of code 224 comes the length of the record of code 226.
    EXPECT_EQ(bytes.substr(9 + 16 * 3, 3), std::string("\x01\x00", 2) + static_cast<char>('!' + 16));
    WriteFile("PLAIN.KXD", bytes);
    EXPECT_EQ(LoadStops("plain.kxd"), -1);
    for (int code = 209; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const int index = PrinterSequenceIndex(static_cast<std::uint8_t>(code));
        EXPECT_EQ(PrinterSequenceOf(static_cast<std::uint8_t>(code)),
                  index < 0 ? "" : std::string(1, static_cast<char>('!' + index)));
    }
}

TEST_F(PrinterDriverTest, LongEmptyAndReplacedSequences) {
    std::vector<std::string> first(46, "old");
    WriteFile("FIRST.KXD", PrinterDriverBytes("First", first));
    ASSERT_EQ(LoadStops("FIRST.KXD"), -1);
    const long usedByFirst = heapUsedBytes;

    std::vector<std::string> second(46, "");
    second[1] = std::string(300, 'x');   // a length above 255 uses both length bytes
    second[45] = "\x1b(0\x61\x1b(B";
    WriteFile("SECOND.KXD", PrinterDriverBytes("Second", second));
    ASSERT_EQ(LoadStops("SECOND.KXD"), -1);
    EXPECT_EQ(PrinterSequenceOf(209), "");
    EXPECT_EQ(PrinterSequenceOf(210), std::string(300, 'x'));
    EXPECT_EQ(PrinterSequenceOf(255), "\x1b(0\x61\x1b(B");
    // The first driver's blocks went back to the heap.
    EXPECT_EQ(heapUsedBytes, usedByFirst - 46 * 3 + 300 + 7);
}

TEST_F(PrinterDriverTest, AShortOrMissingDriverStops) {
    const std::string whole = PrinterDriverBytes("Plain", std::vector<std::string>(46, "ab"));
    struct Case {
        const char* what;
        std::size_t length;   // 0: no file
        int exitCode;
    };
    const Case cases[] = {
        {"missing", 0, 2},
        {"signature only", 3, 100},
        {"last record cut", whole.size() - 1, 100},
        {"last length cut", whole.size() - 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "CUT.KXD");
        if (c.length > 0) WriteFile("CUT.KXD", whole.substr(0, c.length));
        EXPECT_EQ(LoadStops("CUT.KXD"), c.exitCode);
    }
}

TEST_F(PrinterDriverTest, AnExhaustedHeapStops) {
    WriteFile("BIG.KXD", PrinterDriverBytes("Big", std::vector<std::string>(46, std::string(100, 'b'))));
    heapLimitBytes = heapUsedBytes + 1000;
    EXPECT_EQ(LoadStops("BIG.KXD"), 203);
}

}  // namespace
