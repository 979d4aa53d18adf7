// Fuzz target: INSTFI.DAT on the update drive, read by the update from disk, which copies the
// files it names into the program directory.
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shell/update.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzInput();
    const std::string drive = FuzzDirectory() + "/disk";
    std::filesystem::create_directories(drive);
    setenv("KWENDRIX_DRIVE_B", drive.c_str(), 1);
    WriteFuzzFile("disk/INSTFI.DAT", FuzzBytes(data, size));
    WriteFuzzFile("disk/A.KXL", "driver");
    WriteFuzzFile("disk/READ.ME", "new\r\n");
    WriteFuzzFile("KXCONFIG.DAT", "settings");
    // Yes, drive B, then Enter for the READ.ME and any notice.
    QueueKeys("YB\r\r");
    RunFuzzRead([] { UpdateFromDisk(); });
    // The update only reads the drive: whatever the list names, the files there stay.
    FUZZ_CHECK(ReadFuzzFile("disk/A.KXL") == "driver");
    FUZZ_CHECK(ReadFuzzFile("disk/INSTFI.DAT") == FuzzBytes(data, size));
    return 0;
}
