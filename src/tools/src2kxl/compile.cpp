// The language-driver compiler: takes the data lines of a source, in order, for the fields of
// the driver file.
#include "tools/src2kxl/compile.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "driver/messages.h"

#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"

namespace {

constexpr char signature[4] = {'K', 'X', 'L', '\x0A'};

// The next line that is not a comment; past the end of the source, empty lines.
std::string ReadDataLine(DosFile& source) {
    std::string line;
    do {
        line = ReadTextLine(source);
    } while (!line.empty() && line[0] == ';');
    return line;
}

// Names inside the program are code page 437 bytes; the command line gives UTF-8. A name that
// is not well-formed UTF-8, or holds a character without a byte, is taken as it stands.
std::string DosNameOf(const std::string& argument) {
    std::string name;
    return TrainerBytesFromUtf8(argument, name) ? name : argument;
}

// The data lines after the fixed ones, to the end of the source (comments skipped).
std::vector<std::string> ReadExtensionLines(DosFile& source) {
    std::vector<std::string> lines;
    while (!DosTextEnd(source)) {
        std::string line = ReadTextLine(source);
        if (line.empty() || line[0] != ';') lines.push_back(CutText(line, maxText));
    }
    return lines;
}

// The extension block from the data lines after the fixed ones; a source without such lines
// gives a driver without a block, byte for byte what it always gave.
void WriteExtensionBlock(DosFile& source, DosFile& target) {
    const std::vector<std::string> lines = ReadExtensionLines(source);
    if (lines.empty()) return;
    const std::size_t count = std::min<std::size_t>(lines.size(), 0xFFFF);
    WriteOrStop(target, extensionBlockSignature.data(), extensionBlockSignature.size());
    const std::uint8_t countBytes[2] = {static_cast<std::uint8_t>(count & 0xFF),
                                        static_cast<std::uint8_t>(count >> 8)};
    WriteOrStop(target, countBytes, sizeof countBytes);
    for (std::size_t n = 0; n < count; ++n) WriteCountedOrStop(target, lines[n]);
}

}  // namespace

int RunSrc2kxl(const std::vector<std::string>& args, std::ostream& out) {
    out << "Source to KXL - written by the Kwendrix authors, published with the Kwendrix trainer\n"
        << "Part of the Kwendrix package\n"
        << "Programming started at June 19th 1996\n";
    if (args.size() != 2) {
        out << "Syntax: SRC2KXL [FILENAME.SRC] [FILENAME.KXL]" << std::endl;
        return 1;
    }
    DosFile source;
    if (DosOpen(source, DosNameOf(args[0]), DosAccess::readOnly) != dosOk) {
        out << "Cannot open the source" << std::endl;
        return 1;
    }
    DosFile target;
    if (DosCreate(target, DosNameOf(args[1])) != dosOk) {
        DosClose(source);
        out << "Cannot open the target" << std::endl;
        return 1;
    }
    out.flush();   // a run-time error stop below must not lose the opening lines

    WriteOrStop(target, signature, sizeof signature);
    // Each line goes out as it was read (a line holds at most 255 characters). A message or key
    // set longer than its slot is still written whole: the trainer's loader reads every byte of a
    // record and keeps what fits, so the driver stays in step.
    for (int dataLine = 0; dataLine < sourceDataLines; ++dataLine)
        WriteCountedOrStop(target, CutText(ReadDataLine(source), maxText));
    WriteExtensionBlock(source, target);
    DosClose(source);
    CloseOrStop(target);
    return 0;
}
