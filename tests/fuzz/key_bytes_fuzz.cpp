// Fuzz target: the bytes a terminal sends for its keys. Whatever comes, the decoder takes it
// all in the end, gives only key events, and gives the same events read byte by byte (as they
// arrive at the terminal) as read all at once.
#include <array>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/backend.h"
#include "platform/termio.h"

namespace {

bool IsEvent(int event) {
    if (event == keyRefused) return true;
    if (event & keyScanFlag) return (event & ~(keyScanFlag | 0xFF)) == 0;
    return (event & ~keyFinishedFlag) >= 1 && (event & ~keyFinishedFlag) <= 0xFF;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = FuzzBytes(data, size);
    // The first byte picks how bytes above 127 are read: UTF-8, or an 8-bit set like Latin-1.
    EightBitCharset latin1{};
    for (std::size_t byte = 0xA0; byte < latin1.size(); ++byte) latin1[byte] = static_cast<char32_t>(byte);
    KeyInput how{};
    if (!bytes.empty()) {
        how.eightBit = (bytes[0] & 1) ? &latin1 : nullptr;
        how.fontLetters = (bytes[0] & 2) != 0;
    }

    std::vector<int> whole;
    FUZZ_CHECK(DecodeKeys(bytes, false, how, whole) == bytes.size());
    for (int event : whole) FUZZ_CHECK(IsEvent(event));

    std::vector<int> bit;
    std::string pending;
    for (char byte : bytes) {
        pending += byte;
        std::size_t used = DecodeKeys(pending, true, how, bit);
        FUZZ_CHECK(used <= pending.size());
        pending.erase(0, used);
    }
    FUZZ_CHECK(DecodeKeys(pending, false, how, bit) == pending.size());
    FUZZ_CHECK(bit == whole);
    return 0;
}
