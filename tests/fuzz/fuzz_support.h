// What every fuzz target shares: a private directory to read files in, a fresh program state
// for each input, and the outcomes that end a read normally (a run-time error stop, a program
// end, keys used up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/openfiles.h"
#include "platform/runerror.h"
#include "platform/scripted.h"

// Sets up the target's private directory (the current directory from now on, and HOME, so the
// C: drive stays inside it too). Called once per process, before the fuzzer reads its corpus:
// give a target absolute paths for its corpus and its artifacts.
void StartFuzzing();
// A fresh program state for one input: scripted screen, test messages, default settings, the
// released store, no faults, and an empty directory.
void StartFuzzInput();
// The directory StartFuzzing made.
const std::string& FuzzDirectory();
// A file of the current directory (or below it) with exactly these bytes.
void WriteFuzzFile(const std::string& name, std::string_view bytes);
std::string ReadFuzzFile(const std::string& name);
bool FuzzFileThere(const std::string& name);
// The fuzzer's bytes as a string.
inline std::string_view FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
// A broken promise of the code under test: reported as a crash, so the fuzzer keeps the input.
[[noreturn]] void FuzzFinding(const char* what);
#define FUZZ_CHECK(condition) \
    do { if (!(condition)) FuzzFinding(#condition); } while (false)

// Runs one read; a stop, a program end or the end of the queued keys is an expected outcome.
// Returns true when the read ran to its end, which leaves no file open.
template <typename Read>
bool RunFuzzRead(Read read) {
    try {
        read();
        if (!openDosHandles.empty()) FuzzFinding("a file left open after the read");
        return true;
    } catch (const ProgramEnd&) {
    } catch (const KeysExhausted&) {
    }
    return false;
}

// The bytes of a well-formed language driver with messages "M0".."M120" and the test key sets.
std::string FuzzLanguageDriverBytes();
// The bytes of a well-formed list file.
std::string FuzzListFileBytes(std::uint8_t language, std::string_view description, int pairs);
