// Fuzz target: INSTFI.DAT read by the installer, which copies the files it names into the
// KWENDRIX directory of the chosen drive.
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/install/installer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    const std::string drive = FuzzDirectory() + "/target";
    std::filesystem::create_directories(drive);
    setenv("KWENDRIX_DRIVE_D", drive.c_str(), 1);
    WriteFuzzFile("instfi.dat", FuzzBytes(data, size));
    WriteFuzzFile("A.KXL", "driver");
    QueueKeys("d");
    RunFuzzRead([] { RunInstaller(); });
    // Only plain names are copied, so the target directory holds files and nothing else.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(drive, ignored)) {
        FUZZ_CHECK(entry.path().filename() == "kwendrix");
        for (const auto& copied : std::filesystem::directory_iterator(entry.path(), ignored))
            FUZZ_CHECK(copied.is_regular_file());
    }
    return 0;
}
