// Every action that saves a list, as the end-to-end tests of saving run it: what it finds in the
// folder, its keys up to the save, the file it writes and what that file then holds.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/maintenance_lists_test.h"
#include "lists/import.h"
#include "maintenance/editlist.h"
#include "maintenance/merge.h"
#include "maintenance/newlist.h"
#include "practice/review.h"
#include "practice/reviewmemory.h"
#include "practice/singlepass.h"
#include "support/program_state.h"

// The failure lines of a save as the tests read them: message 20, message 37, message 59.
inline void SetSaveFailureTexts() {
    messageTable[msgWriteProtected] = "protected";
    messageTable[msgPressAKey] = "key";
    messageTable[msgNoFileName] = "give a name";
}

inline void Put(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<TestPair> With(std::vector<TestPair> pairs, const std::vector<TestPair>& more) {
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

// A review file in which the pair "no" = "nope" has been forgotten often enough to be a leech.
inline std::string ReviewFileWithALeech() {
    ReviewMemory memory;
    PairMemory pair;
    pair.key = PairKeyOf(0, 1, "no", "nope");
    pair.stability = 1.0;
    pair.difficulty = 9.0;
    pair.lastDay = ReviewDayNow() - 1;
    pair.dueDay = ReviewDayNow() + 1;
    pair.lapses = leechLapses;
    pair.answers = 20;
    pair.lastGrade = 1;
    memory.pairs.push_back(pair);
    return ReviewSnapshotBytes(memory, ReviewDayNow());
}

inline const std::string oldList = ListFileBytes(0, "old", NumberedPairs(3, "old"));

struct SaveCase {
    const char* what;
    void (*prepare)();
    void (*run)();
    std::string keys;
    const char* file;
    std::string saved;
    const char* overwrite;   // the answer that lets the name typed again replace the file
    const char* after = "";  // the keys that end the action after its save
};

// A single pass over two pairs asking the foreign words: the first right, the second wrong, and
// the wrong one saved (over an existing WRONG.KXL).
inline const std::string passKeys =
    "1" + Typed("LIST.KXL") + "1" + Typed("ok") + Typed("ok") + "Y" + Typed("WRONG.KXL") + Typed("to do") + "Y";

inline const SaveCase saveCases[] = {
    {"a new list", [] {}, NewList, "1" + Typed("new") + Typed("pair") + Typed("") + Typed("NEW.KX") + Typed("typed"),
     "NEW.KX", ListFileBytes(0, "typed", {{"new", "pair"}}), ""},
    {"pairs appended", [] { Put("L.KX", oldList); }, AppendToList, PickList("L.KX") + Typed("new") + Typed("pair") + Typed(""),
     "L.KX", ListFileBytes(0, "old", With(NumberedPairs(3, "old"), {{"new", "pair"}})), "Y"},
    {"an edited list", [] { Put("L.KX", oldList); }, EditList, PickList("L.KX") + "Y" + Typed("new") + Typed("pair") + "NN",
     "L.KX", ListFileBytes(0, "old", With({{"new", "pair"}}, {{"oldw2", "oldt2"}, {"oldw3", "oldt3"}})), "Y"},
    {"a search and edit", [] { Put("L.KX", oldList); }, SearchAndEdit,
     PickList("L.KX") + "F" + Typed("oldw2") + Typed("new") + Typed("pair") + "N", "L.KX",
     ListFileBytes(0, "old", {{"oldw1", "oldt1"}, {"new", "pair"}, {"oldw3", "oldt3"}}), "Y"},
    {"a merged list",
     [] {
         Put("A.KX", ListFileBytes(0, "a", NumberedPairs(2, "a")));
         Put("B.KX", ListFileBytes(0, "b", NumberedPairs(2, "b")));
     },
     MergeLists, PickList("A.KX") + Typed("B.KX") + "N" + Typed("M.KX") + Typed("merged"), "M.KX",
     ListFileBytes(0, "merged", With(NumberedPairs(2, "a"), NumberedPairs(2, "b"))), ""},
    {"the list of wrong answers",
     [] {
         Put("LIST.KXL", ListFileBytes(0, "two", {{"ok", "x"}, {"no", "nope"}}));
         Put("WRONG.KXL", oldList);
         Put("TOTGOED.DAT", std::string(8, '\0'));   // not created under the full disk
     },
     SinglePassTest, passKeys, "WRONG.KXL", ListFileBytes(0, "to do", {{"no", "nope"}}), "Y", "N"},
    {"an imported list", [] { Put("OLD", ListFileBytes(0, "", NumberedPairs(4)).substr(6)); }, ImportOldList,
     "61" + Typed("OLD") + Typed("NEW.KX"), "NEW.KX",
     ListFileBytes(0, TestMessage(msgNoLanguageName), NumberedPairs(4)), ""},
};

// The review's list of leeches, saved the way the single pass saves its wrong answers; the
// overview is shown again after the save, and item 5 leaves it.
inline const SaveCase leechCase = {
    "the review's leeches",
    [] {
        Put("LIST.KXL", ListFileBytes(0, "two", {{"ok", "x"}, {"no", "nope"}}));
        Put("KXREVIEW.DAT", ReviewFileWithALeech());
        Put("TOTGOED.DAT", std::string(8, '\0'));
    },
    ReviewDuePairs, "1" + Typed("LIST.KXL") + "4" + Typed("LEECH.KX") + Typed("hard"), "LEECH.KX",
    ListFileBytes(0, "hard", {{"no", "nope"}}), "", "5"};

