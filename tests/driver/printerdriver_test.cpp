// Loading a printer driver into the table of printer sequences.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "driver/printerdriver.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/runerror.h"
#include "support/driver_bytes.h"
#include "support/fixture.h"

namespace {

// Checks how a printer driver file is turned into the global table that maps character codes 209
// to 255, without 225, to byte sequences. Each test builds a driver image in memory, writes it to
// the fixture's directory, loads it by name, then reads the table back by code. The table and the
// heap count outlive a single load, so several tests load twice or compare heap use before and
// after. A load that ends the program arrives as an exception, which the fixture turns into a
// number.
class PrinterDriverTest : public ScriptedTest {
protected:
    // -1 when the driver was loaded, 0 when it was not, the exit code of a stop otherwise.
    int LoadStops(const std::string& name) {
        try {
            return LoadPrinterDriver(name) ? -1 : 0;
        } catch (const ProgramEnd& end) {
            return end.exitCode;
        }
    }
};

TEST_F(PrinterDriverTest, CoveredCodesSkip225) {
    struct Case {
        int code, index;
    };
    // Below 225 the index is the code less 209, above it the code less 210: 224 gives 15, 226
    // gives 16, and 255 gives 45, the last of 46.
    const Case cases[] = {{208, -1}, {209, 0}, {224, 15}, {225, -1}, {226, 16}, {255, 45}, {'a', -1}, {0, -1}};
    for (const Case& c : cases) EXPECT_EQ(PrinterSequenceIndex(static_cast<std::uint8_t>(c.code)), c.index) << c.code;
}

TEST_F(PrinterDriverTest, OneByteSequencesLieWhereTheFormatSays) {
    std::vector<std::string> sequences;
    for (int i = 0; i < 46; ++i) sequences.push_back(std::string(1, static_cast<char>('!' + i)));
    const std::string bytes = PrinterDriverBytes("Plain", sequences) + "trailing bytes";
    // A 9-byte header and 46 records of 3 bytes (two length bytes, one character) make 147; the
    // text added behind them is 14 bytes, and the load must accept it.
    ASSERT_EQ(bytes.size(), 147u + 14u);
    // After the record of code 224 comes the length of the record of code 226.
    EXPECT_EQ(bytes.substr(9 + 16 * 3, 3), std::string("\x01\x00", 2) + static_cast<char>('!' + 16));
    // Written in capitals and loaded in small letters, so the name has to be found whatever its
    // case.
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
    // 300 is 0x012C, stored low byte first as 2C 01; a reader of the first byte alone would take
    // 44.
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

TEST_F(PrinterDriverTest, AShortMissingOrDamagedDriverIsNotLoaded) {
    const std::string whole = PrinterDriverBytes("Plain", std::vector<std::string>(46, "ab"));
    struct Case {
        const char* what;
        std::string bytes;   // empty: no file
    };
    // Each record is 4 bytes here, so dropping 1 leaves a text one byte short, and dropping 3
    // leaves half a length.
    const Case cases[] = {
        {"missing", ""},
        {"signature only", whole.substr(0, 3)},
        {"wrong signature", "KXL" + whole.substr(3)},
        {"last record cut", whole.substr(0, whole.size() - 1)},
        {"last length cut", whole.substr(0, whole.size() - 3)},
    };
    const long usedBefore = heapUsedBytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good driver goes in before every case, so that the failed load has sequences to clear.
        WriteFile("GOOD.KXD", PrinterDriverBytes("Good", std::vector<std::string>(46, "g")));
        ASSERT_EQ(LoadStops("GOOD.KXD"), -1);
        std::filesystem::remove(dir / "CUT.KXD");
        if (!c.bytes.empty()) WriteFile("CUT.KXD", c.bytes);
        EXPECT_EQ(LoadStops("CUT.KXD"), 0);
        // Nothing of the earlier driver nor of the cut one is left: letters print as themselves.
        EXPECT_EQ(PrinterSequenceOf(209), "");
        EXPECT_EQ(PrinterSequenceOf(255), "");
        // The cuts fall in the last record, so whatever was stored for the 45 before it must be
        // released too.
        EXPECT_EQ(heapUsedBytes, usedBefore);
    }
}

TEST_F(PrinterDriverTest, AReadOnlyDriverLoads) {
    WriteFile("LOCKED.KXD", PrinterDriverBytes("Locked", std::vector<std::string>(46, "r")));
    chmod((dir / "LOCKED.KXD").c_str(), 0444);
    EXPECT_EQ(LoadStops("LOCKED.KXD"), -1);
    EXPECT_EQ(PrinterSequenceOf(209), "r");
}

TEST_F(PrinterDriverTest, AnExhaustedHeapStops) {
    WriteFile("BIG.KXD", PrinterDriverBytes("Big", std::vector<std::string>(46, std::string(100, 'b'))));
    // The sequences need 4600 bytes, so at most ten of the 46 fit before the heap runs out.
    faults.heapLimitBytes = heapUsedBytes + 1000;
    EXPECT_EQ(LoadStops("BIG.KXD"), 203);
}

TEST_F(PrinterDriverTest, ADriverOfPrintableAsciiOnlyTransliterates) {
    struct Case {
        const char* what;
        std::vector<std::string> sequences;   // from code 209 on; the rest empty
        bool transliterates;
    };
    // One byte outside printable ASCII is enough for false, while empty sequences beside printable
    // ones do no harm; at least one sequence must have text.
    const Case cases[] = {
        {"Latin letters", {"a", "G", "Shch", "\"", "'"}, true},
        {"the UTF-8 of the letters", {"\xC3\xA3", "\xD0\x93"}, false},
        {"Latin letters and one byte of the printer's own set", {"a", "\xE5"}, false},
        {"an escape sequence", {"a", "\x1B" "t"}, false},
        {"every sequence empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("CASE.KXD", PrinterDriverBytes("Case", c.sequences));
        ASSERT_EQ(LoadStops("CASE.KXD"), -1);
        EXPECT_EQ(PrinterDriverTransliterates(), c.transliterates);
    }
    // Without a driver nothing is transliterated.
    ClearPrinterSequences();
    EXPECT_FALSE(PrinterDriverTransliterates());
}

}  // namespace
