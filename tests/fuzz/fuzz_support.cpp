// The shared set-up of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "driver/messages.h"
#include "lists/store.h"
#include "platform/dosfiles.h"
#include "support/list_bytes.h"
#include "support/program_state.h"

namespace {

// Gives a fuzz target a temporary directory to work in and a fresh program state for each input.
// StartFuzzing comes first and makes that directory the current one, so the file helpers can use
// relative names. StartFuzzInput then opens each input by checking what the previous one left and
// clearing it away. A failed check goes to FuzzFinding, which aborts so that the fuzzer records
// the input.
std::string fuzzDirectory;   // set once by StartFuzzing

void CheckNoHiddenFileLeft() {
    // A stop or an end gives up its unfinished replacements: the only hidden files may be those
    // of a save still open (the keys ran out while it was under way).
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fuzzDirectory, ignored)) {
        if (entry.path().filename().string()[0] != '.') continue;
        bool open = false;
        for (const OpenDosHandle& handle : openDosHandles)
            open = open || std::filesystem::equivalent(handle.hiddenPath, entry.path(), ignored);
        if (!open) FuzzFinding("a hidden file left behind");
    }
}

}  // namespace

void StartFuzzing() {
    if (!fuzzDirectory.empty()) return;
    std::random_device unique;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kwfuzz-" + std::to_string(unique()) + std::to_string(unique()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    fuzzDirectory = dir.string();
    setenv("HOME", fuzzDirectory.c_str(), 1);
    // A directory left by a killed fuzzer is small; a normal end removes it.
    std::atexit([] {
        std::error_code ignored;
        // Leaves the directory before deleting it. An abort skips this handler, so the files of a
        // finding stay on disk.
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(fuzzDirectory, ignored);
    });
    ResetProgramState();
    AllocateFirstBlock();
}

void StartFuzzInput() {
    // Has to run before the reset and the clearing, since it needs the previous input's open
    // handles and files.
    CheckNoHiddenFileLeft();
    ResetProgramState();
    AllocateFirstBlock();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzDirectory, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

const std::string& FuzzDirectory() { return fuzzDirectory; }

void WriteFuzzFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFuzzFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FuzzFileThere(const std::string& name) { return std::filesystem::exists(name); }

void FuzzFinding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

std::string FuzzLanguageDriverBytes() {
    std::string bytes = "KXL\x0A";
    // Writes a length byte and then the text, so Fuzzish becomes a 7 and seven letters; one byte
    // can count no more than 255.
    auto counted = [&bytes](std::string_view text) {
        bytes.push_back(static_cast<char>(text.size()));
        bytes.append(text);
    };
    counted("Fuzzish");
    for (int n = 0; n < messageCount; ++n) counted(TestMessage(n));
    for (const char* keys : {"FT", "YN", "RS", "AT"}) counted(keys);
    return bytes;
}

std::string FuzzListFileBytes(std::uint8_t language, std::string_view description, int pairs) {
    return ListFileBytes(language, description, WordPairs(pairs));
}
