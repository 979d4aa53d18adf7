// A save killed at any moment leaves the old list or the new one, never a mixture, and the
// browser never offers what an unfinished save left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "chooser/choosefile.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/dosfiles.h"
#include "support/fixture.h"

namespace {

class KilledSaveTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        AllocateFirstBlock();
    }
    void TearDown() override {
        ReleaseList();
        ScriptedTest::TearDown();
    }
};

// The largest list, every text 80 characters of one letter, so that any mixture shows.
void FillStore(char letter) {
    ReleaseList();
    entryCount = 0;
    listLanguage = 2;
    listDescription = std::string(1, letter);
    const std::string text(80, letter);
    while (entryCount < maxListEntries) {
        ASSERT_TRUE(AppendEntry());
        SetForeignWord(entryCount, text);
        SetTranslation(entryCount, text);
    }
}

void Save(char letter, const std::string& name) {
    FillStore(letter);
    listFileName = name;
    static_cast<void>(SaveList());
}

TEST_F(KilledSaveTest, FileIsOldOrNewAfterAKill) {
    Save('a', "A.KXL");
    Save('b', "B.KXL");
    const std::string oldBytes = ReadFile("A.KXL");
    const std::string newBytes = ReadFile("B.KXL");
    ASSERT_EQ(oldBytes.size(), newBytes.size());
    Save('a', "LIST.KXL");

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(0, 60000);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two lists in turn until it is killed.
            try {
                for (;;) {
                    Save('b', "LIST.KXL");
                    Save('a', "LIST.KXL");
                }
            } catch (...) {
            }
            _exit(1);
        }
        if (round % 2 == 1) {
            // Every other round lets the child finish a save first, so kills also land on
            // later saves that replace a complete file.
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (ReadFile("LIST.KXL") != newBytes && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        const std::string now = ReadFile("LIST.KXL");
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "a mixed file of " << now.size() << " bytes";

        // Whatever the kill left behind is not offered: only the three lists are.
        listLanguage = 2;
        FileEntry* entries = ScanListFiles();
        std::set<std::string> offered;
        for (FileEntry* entry = entries; entry != nullptr; entry = entry->next) offered.insert(entry->name);
        FreeFileEntries(entries);
        EXPECT_EQ(offered, (std::set<std::string>{"A.KXL", "B.KXL", "LIST.KXL"}));
    }
}

}  // namespace
