// List files: saving and loading the store, damaged files, the write-protected retry and a
// save that fails halfway.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/runerror.h"
#include "platform/scripted.h"
#include "support/fixture.h"
#include "support/list_bytes.h"

namespace {

// A word pair copied out of the store as plain strings, so a test can still compare it after the
// store has been released or refilled.
struct Pair {
    std::string foreign;
    std::string translation;
};

// The tests use the store's globals directly: FillStore sets entryCount and the slots, SaveList
// and LoadList work from listFileName, listLanguage and listDescription, and StorePairs copies the
// result out. What one step leaves in these globals is still there for the next, so several tests
// put stale values in them before a load.
class ListFileTest : public StoreFixtureTest {
protected:

    // Builds the list through AppendEntry, which raises entryCount and leaves currentBlock on the
    // new entry's block, where the two setters then write. A failed ASSERT_TRUE leaves only this
    // helper; the calling test runs on with a shorter list.
    void FillStore(const std::vector<Pair>& pairs) {
        ReleaseList();
        // ReleaseList leaves the count as it was, so without this line the new pairs would be
        // numbered after the old ones.
        entryCount = 0;
        for (const Pair& pair : pairs) {
            ASSERT_TRUE(AppendEntry());
            SetForeignWord(entryCount, pair.foreign);
            SetTranslation(entryCount, pair.translation);
        }
    }

    std::vector<Pair> StorePairs() {
        std::vector<Pair> pairs;
        for (std::uint16_t i = 1; i <= entryCount; ++i) {
            // An entry is read from its own block, so the seek comes first: entry 63 is the last
            // slot of block 0 and entry 64 is slot 0 of block 1. This moves currentBlock, so a
            // test that checks where a load left it must do so before calling StorePairs.
            SeekEntryBlock(i);
            pairs.push_back({ForeignWord(i), Translation(i)});
        }
        return pairs;
    }

    // Drops the outcome of LoadList; a test that needs it calls LoadList itself. The old
    // entryCount stays through the release, so the right count afterwards is the work of the load.
    void Load(const std::string& name) {
        ReleaseList();
        listFileName = name;
        LoadList();
    }

    // The names in the test directory, hidden ones included.
    std::vector<std::string> DirectoryNames() {
        std::vector<std::string> names;
        // The iterator promises no order, so a result of more than one name would have to be
        // sorted before it is compared.
        for (const auto& item : std::filesystem::directory_iterator(dir)) {
            names.push_back(item.path().filename().string());
        }
        return names;
    }
};

// With width 0 the texts stay short, "w1" and "v1". Otherwise both are padded to the width with a
// character that changes from pair to pair: for i = 1 and width 80, "w1" is followed by 78 times
// 'b' and "v1" by 78 bytes of 0xD2.
std::vector<Pair> NumberedPairs(int n, std::size_t width = 0) {
    std::vector<Pair> pairs;
    for (int i = 1; i <= n; ++i) {
        std::string f = "w" + std::to_string(i), t = "v" + std::to_string(i);
        if (width > 0) {
            f.resize(width, static_cast<char>('a' + i % 26));
            t.resize(width, static_cast<char>(0xD1 + i % 40));
        }
        pairs.push_back({f, t});
    }
    return pairs;
}

TEST_F(ListFileTest, SavedFileHasExactlyTheFormatsBytes) {
    listLanguage = 3;
    listDescription = "French verbs";
    // The pairs cover bytes above 0x7F, 0xFF among them, and an empty text on either side. An
    // empty text still takes its length byte in the record.
    FillStore({{"\x82t\x82", "summer"}, {"", "x"}, {"\xD1\xFF\x89", ""}});
    listFileName = "VERBS.KXL";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    // The expected bytes are put together by the test helpers and not read back with LoadList, so
    // a mistake made alike in saving and loading would still show.
    std::string expected = ListHeaderBytes(3, "French verbs") +
                           ListRecordBytes("\x82t\x82", "summer") + ListRecordBytes("", "x") +
                           ListRecordBytes("\xD1\xFF\x89", "");
    EXPECT_EQ(ReadFile("VERBS.KXL"), expected);
}

TEST_F(ListFileTest, EmptyListIsTheHeaderOnly) {
    listLanguage = 0;
    listDescription = "";
    FillStore({});
    listFileName = "EMPTY";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    EXPECT_EQ(ReadFile("EMPTY"), ListHeaderBytes(0, ""));
    // A wrong count, so that the 0 below can only come from the load.
    entryCount = 99;
    Load("EMPTY");
    EXPECT_EQ(entryCount, 0);
    EXPECT_EQ(currentBlock, firstBlock);
}

TEST_F(ListFileTest, SavedListLoadsBackEqual) {
    // lastBlock is the block of the last entry, pairs / 64: 63 pairs fit in block 0, where slot 0
    // is unused, 64 pairs need block 1, and 1000 pairs end in block 15.
    struct Case { int pairs; std::size_t width; int lastBlock; };
    const Case cases[] = {
        {1, 0, 0}, {63, 0, 0}, {64, 0, 1}, {128, 80, 2}, {1000, 80, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairs);
        std::vector<Pair> pairs = NumberedPairs(c.pairs, c.width);
        listLanguage = 4;
        // 65 characters is the longest description a load keeps, so this one has to come back
        // uncut.
        listDescription = std::string(65, '\xE5');
        FillStore(pairs);
        listFileName = "round.kxl";
        ASSERT_EQ(SaveList(), SaveOutcome::saved);
        // Language, description and store are all overwritten before the load, so values left over
        // from the save cannot pass for loaded ones.
        listLanguage = 0;
        listDescription.clear();
        FillStore({{"stale", "stale"}});
        Load("ROUND.KXL");   // names are case-insensitive
        EXPECT_EQ(entryCount, c.pairs);
        EXPECT_EQ(listLanguage, 4);
        EXPECT_EQ(listDescription, std::string(65, '\xE5'));
        ListBlock* last = firstBlock;
        for (int k = 0; k < c.lastBlock; ++k) last = last->next;
        // Checked before StorePairs, whose seeks would move currentBlock.
        EXPECT_EQ(currentBlock, last);
        std::vector<Pair> loaded = StorePairs();
        ASSERT_EQ(loaded.size(), pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_EQ(loaded[i].foreign, pairs[i].foreign) << i;
            EXPECT_EQ(loaded[i].translation, pairs[i].translation) << i;
        }
    }
}

TEST_F(ListFileTest, AListOfSeveralPiecesIsWrittenByteForByte) {
    // Texts of many lengths, so that the pieces the writer hands on end inside records.
    std::vector<Pair> pairs;
    // The foreign words run from 0 to 80 characters and the translations from 8 to 80. The two
    // cycles, 81 and 73 long, drift against each other, so the record lengths keep changing.
    for (int i = 0; i < 8000; ++i) {
        pairs.push_back({std::string(i % 81, static_cast<char>('a' + i % 26)),
                         std::string(80 - i % 73, static_cast<char>(0x80 + i % 100))});
    }
    listLanguage = 5;
    listDescription = "pieces";
    FillStore(pairs);
    listFileName = "PIECES";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    const std::string bytes = ReadFile("PIECES");
    // The test means something only while the file spans more than two pieces. If listPieceBytes
    // is raised far enough, this fails and the list above has to grow.
    ASSERT_GT(bytes.size(), 2 * listPieceBytes);
    // Compared inside EXPECT_TRUE, so a mismatch does not print both files, which are hundreds of
    // kilobytes long.
    EXPECT_TRUE(bytes == ListFileBytes(5, "pieces", pairs));
}

TEST_F(ListFileTest, SignatureIsNotCompared) {
    // The "d" stands in a literal of its own because it is a hex digit: "\x01d" would be the
    // single byte 0x1D. The six bytes before it are the signature, language 2 and description
    // length 1.
    WriteFile("OTHER", std::string("ABCD\x02\x01", 6) + "d" + ListRecordBytes("dog", "Hund"));
    Load("OTHER");
    EXPECT_EQ(listLanguage, 2);
    EXPECT_EQ(listDescription, "d");
    ASSERT_EQ(entryCount, 1);
    EXPECT_EQ(ForeignWord(1), "dog");
    EXPECT_EQ(Translation(1), "Hund");
}

// Cutting a text is not enough, the reader also has to step over the rest of it. Of the
// 90-character word it keeps 80 and passes 10, of the 255-character translation it passes 175. If
// it stopped early, the leftover letters would be taken for the next length byte and the later
// records would come out wrong.
TEST_F(ListFileTest, OversizedLengthsKeepWhatFitsAndTheRecordsAfter) {
    std::string longDescription(70, 'D');
    std::string longWord(90, 'F');
    std::string longTranslation(255, 'T');
    WriteFile("DAMAGED", std::string("KX09\x01", 5) + char(70) + longDescription +
                             ListRecordBytes(longWord, "one") + ListRecordBytes("two", longTranslation) +
                             ListRecordBytes("three", "3"));
    Load("DAMAGED");
    EXPECT_EQ(listDescription, std::string(65, 'D'));
    ASSERT_EQ(entryCount, 3);
    std::vector<Pair> pairs = StorePairs();
    EXPECT_EQ(pairs[0].foreign, std::string(80, 'F'));
    EXPECT_EQ(pairs[0].translation, "one");
    EXPECT_EQ(pairs[1].foreign, "two");
    EXPECT_EQ(pairs[1].translation, std::string(80, 'T'));
    EXPECT_EQ(pairs[2].foreign, "three");
    EXPECT_EQ(pairs[2].translation, "3");
}

TEST_F(ListFileTest, ALoadedListSavesOnlyTheTextsOfItsSlots) {
    // A slot takes a whole slot's bytes from the file, so beside a short text it holds the
    // bytes that followed it there; the save writes the texts alone. Full records after the
    // mixed ones make the file long enough for the reader's whole-record path.
    const std::string mixed = ListRecordBytes("a", "bc") + ListRecordBytes(std::string(90, 'F'), "one") +
                              ListRecordBytes("", std::string(255, 'T')) + ListRecordBytes("xyz", "");
    const std::string mixedCut = ListRecordBytes("a", "bc") + ListRecordBytes(std::string(80, 'F'), "one") +
                                 ListRecordBytes("", std::string(80, 'T')) + ListRecordBytes("xyz", "");
    std::string full;
    for (int i = 0; i < 8; ++i) full += ListRecordBytes(std::string(80, 'p'), std::string(80, 'q'));
    // The mixed records stand at both ends of the file. The closing "xyz" record is 5 bytes long,
    // so at the end of the file there are fewer bytes left than a slot has room for.
    WriteFile("MIXED", ListHeaderBytes(2, "mixed") + mixed + full + mixed);
    Load("MIXED");
    listFileName = "SAVED";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    EXPECT_EQ(ReadFile("SAVED"), ListHeaderBytes(2, "mixed") + mixedCut + full + mixedCut);
}

TEST_F(ListFileTest, ADamagedSlotLengthSavesAsAFullSlot) {
    FillStore({{"dog", "Hund"}, {"cat", "Katze"}});
    SeekEntryBlock(1);
    PairSlot& slot = currentBlock->foreign[1];
    // Fills the whole slot, so the 80 characters the save writes are known and not whatever lay
    // behind "dog".
    std::fill(std::begin(slot.chars), std::end(slot.chars), 'z');
    // A length beyond the 80 characters a slot holds. The save has to stop at 80, or it would
    // write memory from behind the slot, and the length byte it writes must be 80 too, so that the
    // next record is still found.
    slot.length = 200;
    listFileName = "DAMAGED";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    EXPECT_EQ(ReadFile("DAMAGED"), ListHeaderBytes(listLanguage, listDescription) +
                                       ListRecordBytes(std::string(80, 'z'), "Hund") + ListRecordBytes("cat", "Katze"));
}

TEST_F(ListFileTest, RecordsReadTheSameWhereverTheReadPiecesEnd) {
    // Texts of every length up to 96 and damaged ones of 255, so that the pieces the reader
    // takes from the file end inside length bytes, texts and records.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < 700; ++i) {
        pairs.emplace_back(std::string(i % 97, static_cast<char>('a' + i % 26)),
                           std::string(i % 7 == 0 ? 255 : i % 81, static_cast<char>('A' + i % 26)));
    }
    WriteFile("PIECES", ListFileBytes(2, "pieces", pairs));
    // With a piece of 1 every byte is a boundary; 511 and 513 lie on either side of a 512-byte
    // sector, so the boundaries shift against the records from piece to piece.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{100}, std::size_t{511},
                              std::size_t{513}, std::size_t{4096}, listPieceBytes}) {
        SCOPED_TRACE(piece);
        ReleaseList();
        // This test runs the reading steps without LoadList, so it empties the store and sets the
        // count itself.
        entryCount = 0;
        DosFile file;
        ASSERT_EQ(DosOpen(file, "PIECES", DosAccess::readWrite), dosOk);
        ListReader reader;
        reader.file = &file;
        // The piece size is set before the first read. The header and the records then go through
        // the same reader, in that order, because the records start where the header ended.
        reader.pieceBytes = piece;
        ListHeader header;
        ASSERT_EQ(ReadListFileHeader(reader, header), dosOk);
        EXPECT_TRUE(header.signatureOk);
        EXPECT_EQ(header.language, 2);
        EXPECT_EQ(header.description, "pieces");
        EXPECT_EQ(ReadListRecords(reader, false), ListLoad::whole);
        DosClose(file);
        ASSERT_EQ(entryCount, pairs.size());
        const std::vector<Pair> read = StorePairs();
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            // The store keeps 80 characters of a text, so the longer originals are cut the same
            // way before comparing.
            ASSERT_EQ(read[k].foreign, pairs[k].first.substr(0, 80)) << k;
            ASSERT_EQ(read[k].translation, pairs[k].second.substr(0, 80)) << k;
        }
    }
}

// A file that ends inside its header or a record, or whose length byte runs past its end: the
// whole records before the damage are loaded, the damage is told with a key, and the file is
// noted as held only in part.
TEST_F(ListFileTest, FileCutShortLoadsTheRecordsBeforeTheDamage) {
    const std::string header = ListHeaderBytes(2, "abc");
    const std::string cat = ListRecordBytes("cat", "Katze");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Pair> loaded;
        const char* description;
    };
    // Where a text follows a length byte, the literal is split, since in "\x05" "ca" the letters
    // would otherwise count as hex digits. The last case claims 200 characters where 4 are left,
    // and its 70 whole records reach into the second block.
    const Case cases[] = {
        {"empty", "", {}, ""},
        {"inside the signature", "KX0", {}, ""},
        {"before the description", "KX09\x02", {}, ""},
        {"inside the description", std::string("KX09\x02\x05", 6) + "ab", {}, ""},
        {"inside a foreign word", header + cat + "\x05" "ca", {{"cat", "Katze"}}, "abc"},
        {"before a translation", header + cat + "\x03" "dog", {{"cat", "Katze"}}, "abc"},
        {"inside a translation", header + "\x03" "dog" "\x04" "Hu", {}, "abc"},
        {"a length past the end after 70 records",
         ListFileBytes(2, "abc", std::vector<std::pair<std::string, std::string>>(70, {"w", "t"})) + "\xC8" "long",
         std::vector<Pair>(70, {"w", "t"}), "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen for each case, because the notice is looked for in row 1 every time.
        StartScriptedScreen();
        FillTestMessages();
        WriteFile("SHORT", c.bytes);
        listLanguage = 5;   // the language chosen, kept where the file ends before its own
        QueueKeys("k");
        listFileName = "SHORT";
        ASSERT_EQ(LoadList(), ListLoad::damaged);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(RowTrimmed(1), Message(msgListDamaged) + " " + Message(msgPressAKey));
        EXPECT_EQ(CellAttr(1, 1) & 0x0F, 4);
        std::vector<Pair> loaded = StorePairs();
        ASSERT_EQ(loaded.size(), c.loaded.size());
        for (std::size_t k = 0; k < loaded.size(); ++k) {
            EXPECT_EQ(loaded[k].foreign, c.loaded[k].foreign);
            EXPECT_EQ(loaded[k].translation, c.loaded[k].translation);
        }
        // The language is the fifth byte, after the four of the signature. Files of 0 and 3 bytes
        // keep the 5 set above, while the one of exactly 5 bytes already gives 2.
        EXPECT_EQ(listLanguage, c.bytes.size() >= 5 ? 2 : 5);
        // A description that is cut short is dropped whole: the case with "ab" out of 5 characters
        // expects an empty one.
        EXPECT_EQ(listDescription, c.description);
        EXPECT_EQ(partlyLoadedFiles, std::vector<std::string>{"SHORT"});
        // Loading a damaged file must leave its bytes on disk as they were.
        EXPECT_EQ(ReadFile("SHORT"), c.bytes);
        // The list is forgotten with the store.
        ReleaseList();
        EXPECT_TRUE(partlyLoadedFiles.empty());
    }
}

TEST_F(ListFileTest, TheDamageIsFoundWhereverTheReadPiecesEnd) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < 300; ++i) pairs.emplace_back(std::string(i % 90, 'f'), std::string(i % 83, 't'));
    const std::string whole = ListFileBytes(1, "pieces", pairs);
    // The last record has a word of 29 and a translation of 50 characters, 81 bytes with the
    // length bytes. Cuts of 1 and 2 fall in the translation; a cut of 60 leaves 21 bytes, so the
    // file ends inside the foreign word.
    for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{60}}) {
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{512}, listPieceBytes}) {
            SCOPED_TRACE("cut " + std::to_string(cut) + ", piece " + std::to_string(piece));
            ReleaseList();
            entryCount = 0;
            WriteFile("CUT", whole.substr(0, whole.size() - cut));
            DosFile file;
            ASSERT_EQ(DosOpen(file, "CUT", DosAccess::readOnly), dosOk);
            ListReader reader;
            reader.file = &file;
            reader.pieceBytes = piece;
            ListHeader header;
            ASSERT_EQ(ReadListFileHeader(reader, header), dosOk);
            EXPECT_EQ(ReadListRecords(reader, false), ListLoad::damaged);
            DosClose(file);
            // The last record is the one cut: every one before it is whole in the store.
            ASSERT_EQ(entryCount, pairs.size() - 1);
            const std::vector<Pair> read = StorePairs();
            // The pair before the cut one has texts of 28 and 49 characters, so it compares
            // without being shortened to 80.
            EXPECT_EQ(read.back().foreign, pairs[pairs.size() - 2].first);
            EXPECT_EQ(read.back().translation, pairs[pairs.size() - 2].second);
        }
    }
}

TEST_F(ListFileTest, MissingFileIsTheNotFoundStop) {
    try {
        Load("NOWHERE");
        // Reached only if the load returns. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << "loaded a missing file";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 2);
    }
}

TEST_F(ListFileTest, MemoryRunningOutWhileLoadingKeepsThePairsBefore) {
    listLanguage = 1;
    listDescription = "big";
    FillStore(NumberedPairs(200));
    listFileName = "BIG";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    ReleaseList();
    // The release above leaves only the first block in use, so the limit allows exactly one more.
    // The first block holds entries 1 to 63 and the second 64 to 127; entry 128 needs a third and
    // is refused.
    faults.heapLimitBytes = heapUsedBytes + static_cast<long>(sizeof(ListBlock));   // one more block
    QueueKeys("k");
    Load("BIG");
    EXPECT_EQ(entryCount, 127);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), ErrorLine(msgMemoryFull));
    // Saving afterwards writes only the pairs that were read.
    faults.heapLimitBytes = -1;
    listFileName = "KEPT";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    // Empties the store, so the 127 pairs checked below must come from the file KEPT.
    FillStore({});
    Load("KEPT");
    EXPECT_EQ(entryCount, 127);
    SeekEntryBlock(127);
    EXPECT_EQ(ForeignWord(127), "w127");
}

// The answer is whether the name can be opened for writing, not whether it is in the directory, so
// a folder and an empty name count as missing too.
TEST_F(ListFileTest, FileExistsOnlyForAFileThatOpensForWriting) {
    WriteFile("PLAIN.KXL", "x");
    WriteFile("LOCKED.KXL", "x");
    ASSERT_EQ(chmod((dir / "LOCKED.KXL").c_str(), 0444), 0);
    std::filesystem::create_directory(dir / "FOLDER");
    struct Case { const char* name; bool exists; };
    const Case cases[] = {
        {"PLAIN.KXL", true},
        {"plain.kxl", true},
        {"LOCKED.KXL", false},   // read-only counts as missing, also for root
        {"MISSING.KXL", false},
        {"FOLDER", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(c.name), c.exists);
    }
}

TEST_F(ListFileTest, WriteProtectedDiskIsReportedAndRetried) {
    messageTable[msgWriteProtected] = "Disk is write-protected.";
    messageTable[msgPressAKey] = "Press a key.";
    listDescription = "d";
    FillStore({{"a", "b"}});
    listFileName = "PROT.KXL";
    // The first two attempts to create the file fail and the third succeeds, which takes two keys
    // and leaves two notices on the screen.
    faults.createWriteProtected = 2;
    QueueKeys("1" + Scan(0x3B));   // any key, also an extended one, retries
    EXPECT_EQ(SaveList(), SaveOutcome::saved);
    // The extended key has to be taken whole; a second half left in the queue would be counted
    // here.
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), "Disk is write-protected. Press a key.");
    EXPECT_EQ(RowTrimmed(2), "Disk is write-protected. Press a key.");
    EXPECT_EQ(RowTrimmed(3), "");
    EXPECT_EQ(ReadFile("PROT.KXL"), ListFileBytes(0, "d", {{"a", "b"}}));
}

TEST_F(ListFileTest, ReadOnlyFileInTheWayIsReportedLikeAProtectedDisk) {
    messageTable[msgWriteProtected] = "Disk is write-protected.";
    messageTable[msgPressAKey] = "Press a key.";
    WriteFile("KEEP.KXL", "old bytes");
    std::filesystem::permissions(dir / "KEEP.KXL", std::filesystem::perms::owner_read);
    FillStore({{"a", "b"}});
    listFileName = "KEEP.KXL";
    QueueKeys("x");   // one retry, still read-only; then the test ends while the question waits
    // The first notice takes the "x" and the save tries again; the second finds the queue empty,
    // and the scripted keyboard throws. This is how the test leaves a loop that would go on as
    // long as keys other than Esc arrive.
    EXPECT_THROW(static_cast<void>(SaveList()), KeysExhausted);
    EXPECT_EQ(RowTrimmed(1), "Disk is write-protected. Press a key.");
    EXPECT_EQ(RowTrimmed(2), "Disk is write-protected. Press a key.");
    EXPECT_EQ(ReadFile("KEEP.KXL"), "old bytes");
    // Esc after the notice gives up the retry: the caller names another file.
    ClrScr();
    QueueKeys("\x1B");
    EXPECT_EQ(SaveList(), SaveOutcome::failed);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), "Disk is write-protected. Press a key.");
    EXPECT_EQ(RowTrimmed(2), "");
    EXPECT_EQ(ReadFile("KEEP.KXL"), "old bytes");
    std::filesystem::permissions(dir / "KEEP.KXL", std::filesystem::perms::owner_all);
}

TEST_F(ListFileTest, FailedWriteLeavesTheOldFileWholeAndNoHiddenFile) {
    listDescription = "old";
    FillStore(NumberedPairs(10));
    listFileName = "LIST.KXL";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    const std::string old = ReadFile("LIST.KXL");
    FillStore(NumberedPairs(3000, 80));
    // The 3000 pairs need 162 bytes each, 486000 in all, so the write breaks off after about a
    // fifth of the file. Unlike a file that cannot be created, this is not tried again: one
    // notice, one key, and SaveList returns failed.
    faults.writeBytesLeft = 100000;
    QueueKeys(" ");   // the key after the notice
    EXPECT_EQ(SaveList(), SaveOutcome::failed);
    faults.writeBytesLeft = -1;
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), ErrorLine(msgWriteProtected));
    EXPECT_EQ(entryCount, 3000);   // the store keeps every pair for another try
    EXPECT_EQ(ReadFile("LIST.KXL"), old);
    // The old list is the only name left, so the partly written new file has been removed.
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"LIST.KXL"});
}

TEST_F(ListFileTest, SaveKeepsTheReplacedFilesPermissionBits) {
    // The trainer's own new files get 0666 less the umask; a list the user has shut off from
    // others, or opened to a group, stays as it was.
    for (mode_t mode : {0600, 0640, 0604, 0660}) {
        SCOPED_TRACE(mode);
        WriteFile("MODE.KXL", ListFileBytes(0, "old"));
        // Set with chmod because the mode given when a file is created is reduced by the umask,
        // which could take away the group bits of 0660.
        ASSERT_EQ(chmod((dir / "MODE.KXL").c_str(), mode), 0);
        FillStore({{"a", "b"}});
        listFileName = "MODE.KXL";
        ASSERT_EQ(SaveList(), SaveOutcome::saved);
        EXPECT_EQ(ReadFile("MODE.KXL"), ListFileBytes(0, "", {{"a", "b"}}));
        // The word struct is needed, since the function stat hides the type of the same name.
        struct stat st {};
        ASSERT_EQ(stat((dir / "MODE.KXL").c_str(), &st), 0);
        // The mask drops the file type, which st_mode holds as well, and keeps the permission and
        // special bits.
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

TEST_F(ListFileTest, SaveSyncsTheNewFileBeforeItsRenameAndTheFolderAfterIt) {
    // A crash at any moment leaves the old list or the whole new one: the new file's bytes are
    // on disk before its name replaces the old one, and the new name is on disk before the
    // save counts as done. A kill cannot show a missing sync (the page cache outlives it), so
    // the order of the calls is what is checked. Runs of writes count as one step.
    struct Case {
        const char* what;
        std::vector<Pair> pairs;
    };
    const Case cases[] = {
        {"a new file of one piece", NumberedPairs(3)},
        {"a file of several pieces", NumberedPairs(4000, 80)},
    };
    const std::vector<std::string> expected = {"create", "write", "sync", "close", "rename", "sync directory"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillStore(c.pairs);
        listFileName = "ORDER.KXL";
        // Recording is on only during the save, so the calls of other steps stay out of the list.
        faults.recordFileCalls = true;
        faults.fileCalls.clear();
        ASSERT_EQ(SaveList(), SaveOutcome::saved);
        faults.recordFileCalls = false;
        std::vector<std::string> steps;
        for (const std::string& call : faults.fileCalls) {
            // A call is left out only if it and the last step kept are both "write": create,
            // write, write, sync becomes create, write, sync. A write after the sync would still
            // appear as a step of its own. The test for empty comes first because back() needs an
            // element.
            if (steps.empty() || call != "write" || steps.back() != "write") steps.push_back(call);
        }
        EXPECT_EQ(steps, expected);
        Load("ORDER.KXL");
        EXPECT_EQ(entryCount, c.pairs.size());
    }
}

TEST_F(ListFileTest, SaveReplacesAFileWhoseNameDiffersInCase) {
    WriteFile("words.kxl", "old content");
    listDescription = "";
    FillStore({{"x", "y"}});
    listFileName = "WORDS.KXL";
    ASSERT_EQ(SaveList(), SaveOutcome::saved);
    std::vector<std::string> names = DirectoryNames();
    // One name means the old file was replaced and no second one was put beside it on a file
    // system that tells case apart. Which spelling remains is left open, so the file is read by
    // the name found.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(ReadFile(names[0]), ListFileBytes(0, "", {{"x", "y"}}));
}

TEST_F(ListFileTest, ReportFileNotFoundRingsShowsTheLineAndWaits) {
    colourMode = true;
    // The bell count is compared with its value before the call, so earlier rings do not matter.
    int bells = scriptedBells;
    QueueKeys("q");
    ReportFileNotFound();
    EXPECT_EQ(scriptedBells, bells + 1);
    EXPECT_EQ(RowTrimmed(1), ErrorLine(msgFileNotFound));
    EXPECT_EQ(CellAttr(1, 1) & 0x0F, 4);
    EXPECT_EQ(KeysLeft(), 0u);
}

}  // namespace
