// The language driver loader and the access to its message table and answer-key sets.
#include "driver/messages.h"

#include "platform/counted.h"
#include "platform/dosfiles.h"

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
    if (n < 0 || n >= messageCount) return none;
    return messageTable[static_cast<std::size_t>(n)];
}

int Key(int keySet, int which) {
    if (keySet < 0 || keySet >= keySetCount || which < 1) return -1;
    const std::string& set = keySets[static_cast<std::size_t>(keySet)];
    if (static_cast<std::size_t>(which) > set.size()) return -1;
    return static_cast<std::uint8_t>(set[static_cast<std::size_t>(which) - 1]);
}
