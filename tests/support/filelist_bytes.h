// Records of the package's file list INSTFI.DAT as bytes, for tests that write such lists.
#pragma once

#include <string>
#include <string_view>

#include "package/filelist.h"

// One 13-byte record: the length byte and the name, filled with zeros.
inline std::string FileListRecord(std::string_view name) {
    std::string record(1, static_cast<char>(name.size()));
    record.append(name);
    record.resize(fileListRecordSize, '\0');
    return record;
}
