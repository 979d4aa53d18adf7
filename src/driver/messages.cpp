// The language driver loader and the access to its message table and answer-key sets.
#include "driver/messages.h"

#include <iterator>

#include "platform/counted.h"
#include "platform/dosfiles.h"

namespace {

// The English wording of every extension text, for a driver that lacks it.
// ORDER: msgDiskFull ... in driver/messages.h.
constexpr const char* builtInExtensionTexts[] = {
    "Disk full: a save needs room for a second copy. Free space or use a new name.",
    "You may not write here. Save in another folder or under another name.",
    "This disk is read-only: nothing can be saved on it.",
    "This list file is read-only. Save it under another name.",
    "This list file is damaged: only the pairs before the damage were loaded.",
    "This list was loaded only in part. Save it under another name.",
    "A list holds at most 16383 pairs.",
    "Your pairs were saved in #1",
    "Your pairs could not be saved anywhere, not even in a rescue file.",
    "The practice totals cannot be kept in this folder.",
    "TOTGOED.DAT was damaged: it is kept as TOTGOED.BAK.",
    "Review the pairs that are due",
    "Pairs due now:",
    "New pairs left today:",
    "Due in the next 7 days:",
    "Remembered when due (last 30 days): #1, desired #2",
    "Pairs with 8 or more lapses: #1",
    "Start the review",
    "Desired retention: #1%",
    "New pairs per day: #1",
    "Save the pairs with 8 or more lapses as a list",
    "Desired retention in percent (70 to 97):",
    "New pairs per day (0 to 999):",
    "Nothing is due now and no new pairs are left for today.",
    "Nearly right:",
    "only the capitals differ.",
    "only the accents differ.",
    "only the article differs.",
    "one letter differs.",
    "Right answer:",
    "You typed:",
    "Review done: #1 answered, #2 right, #3 nearly right",
    "The review file was damaged: it is kept as #1, a new one is started.",
    "Answers cannot be recorded here; practice goes on without them.",
    "No pair has 8 or more lapses.",
};
static_assert(std::size(builtInExtensionTexts) == extensionCount);

// The extension block, when the driver has one after its key sets. A block cut short keeps
// the texts that are whole: the driver's fixed part has loaded, and a missing text has its
// built-in wording, so a damaged block never stops the program.
void LoadExtensionBlock(DosFile& file) {
    char signature[4] = {};
    if (DosReadExactly(file, signature, sizeof signature) != dosOk ||
        std::string_view(signature, sizeof signature) != extensionBlockSignature)
        return;
    std::uint8_t count[2] = {};
    if (DosReadExactly(file, count, sizeof count) != dosOk) return;
    driverHasExtensions = true;
    const int texts = count[0] | count[1] << 8;
    std::string text;
    for (int n = 0; n < texts && DosReadCounted(file, maxMessage, text) == dosOk; ++n)
        extensionTable.push_back(text);
}

}  // namespace

void LoadLanguageDriver(std::string_view fileName) {
    DosFile file;
    OpenOrStop(file, fileName, DosAccess::readOnly);   // a read-only driver is a driver too
    std::uint8_t signature[4];
    ReadOrStop(file, signature, sizeof signature);   // tested by the setup's list, not here
    ReadCountedOrStop(file, maxText);                 // the language name is not kept
    // An oversized record is read whole, so that the records after it stay in place, and
    // keeps what fits its slot.
    for (std::string& message : messageTable) message = ReadCountedOrStop(file, maxMessage);
    for (std::string& keySet : keySets) keySet = ReadCountedOrStop(file, maxKeySet);
    driverHasExtensions = false;
    extensionTable.clear();
    LoadExtensionBlock(file);
    CloseOrStop(file);
}

bool LanguageDriverIsWhole(std::string_view fileName, std::string& languageName) {
    DosFile file;
    if (DosOpen(file, fileName, DosAccess::readOnly) != dosOk) return false;
    char signature[4] = {};
    bool whole = DosReadExactly(file, signature, sizeof signature) == dosOk &&
                 std::string_view(signature, sizeof signature) == languageDriverSignature &&
                 DosReadCounted(file, maxText, languageName) == dosOk;
    std::string record;
    for (int n = 0; whole && n < messageCount + keySetCount; ++n)
        whole = DosReadCounted(file, maxText, record) == dosOk;
    DosClose(file);
    return whole;
}

const std::string& Message(int n) {
    static const std::string none;
    if (n < 0 || n >= msgExtensionEnd) return none;
    if (n < messageCount) return messageTable[static_cast<std::size_t>(n)];
    if (DriverCarries(n)) return extensionTable[static_cast<std::size_t>(n - messageCount)];
    static const std::array<std::string, extensionCount> builtIn = [] {
        std::array<std::string, extensionCount> texts;
        for (int i = 0; i < extensionCount; ++i) texts[static_cast<std::size_t>(i)] = builtInExtensionTexts[i];
        return texts;
    }();
    return builtIn[static_cast<std::size_t>(n - messageCount)];
}

bool DriverCarries(int n) {
    if (n < 0) return false;
    if (n < messageCount) return true;
    // An empty line of a driver's source is no wording: the built-in one stands in.
    const auto index = static_cast<std::size_t>(n - messageCount);
    return index < extensionTable.size() && !extensionTable[index].empty();
}

const std::string& MessageOr(int extension, int older) {
    return driverHasExtensions ? Message(extension) : Message(older);
}

int Key(int keySet, int which) {
    if (keySet < 0 || keySet >= keySetCount || which < 1) return -1;
    const std::string& set = keySets[static_cast<std::size_t>(keySet)];
    if (static_cast<std::size_t>(which) > set.size()) return -1;
    return static_cast<std::uint8_t>(set[static_cast<std::size_t>(which) - 1]);
}
