// KXDATA: the build-time tool that turns the readable package sources in data/ into the
// package's files (driver sources in code page 437, font files, printer drivers, list files,
// the INSTFI.DAT file list). Any fault in a source stops the build with a message naming it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/messages.h"
#include "lists/languages.h"
#include "lists/listfile.h"
#include "platform/counted.h"
#include "platform/keys.h"
#include "tools/kxlist/reader.h"

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::cerr << "kxdata: " << where << ": " << what << "\n";
    std::exit(1);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Fail(path, "cannot write");
}

// The source's lines without their line ends (LF or CR LF).
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A UTF-8 line turned into the trainer's bytes; a character without a byte stops the build.
std::string TrainerText(std::string_view utf8, const std::string& where) {
    std::string bytes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::int32_t decoded = NextUtf8(utf8, i);
        if (decoded < 0) Fail(where, "not UTF-8");
        auto ch = static_cast<char32_t>(decoded);
        if (ch < 0x20 || ch == 0x7F) Fail(where, "control character in text");
        int byte = ch < 0x7F ? static_cast<int>(ch) : TrainerByteFromUnicode(ch);
        if (byte < 0) {
            std::ostringstream code;
            code << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(ch);
            Fail(where, "character " + code.str() + " has no byte in the trainer's character set");
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string Where(const std::string& path, std::size_t lineIndex) {
    return path + ":" + std::to_string(lineIndex + 1);
}

// text IN OUT [MAXLINE]: a UTF-8 text file into the trainer's bytes with CR LF line ends
// (a driver source, READ.ME). MAXLINE limits the bytes of a line.
int MakeText(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) Fail("text", "usage: text IN OUT [MAXLINE]");
    std::size_t maxLine = args.size() == 3 ? std::stoul(args[2]) : maxText;
    std::vector<std::string> lines = SplitLines(ReadWholeFile(args[0]));
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = TrainerText(lines[i], Where(args[0], i));
        if (line.size() > maxLine)
            Fail(Where(args[0], i), "line longer than " + std::to_string(maxLine) + " characters");
        out += line + "\r\n";
    }
    WriteWholeFile(args[1], out);
    return 0;
}

// font GLY VGA EGA: 47 glyphs of 16 rows for the codes 209-255, each a header line "XX letter"
// (the code in hex) and 16 rows of 8 '#' or '.'. Rows 15 and 16 must stay empty, so the EGA's
// 14-row cell shows the whole glyph and both files carry the same glyphs.
int MakeFont(const std::vector<std::string>& args) {
    if (args.size() != 3) Fail("font", "usage: font GLY VGA EGA");
    std::vector<std::string> lines = SplitLines(ReadWholeFile(args[0]));
    std::string glyphs;
    int code = 209;
    std::size_t i = 0;
    while (i < lines.size()) {
        if (lines[i].empty() || lines[i][0] == ';') {
            ++i;
            continue;
        }
        if (code > 255) Fail(Where(args[0], i), "more than 47 glyphs");
        unsigned long header = std::strtoul(lines[i].substr(0, 2).c_str(), nullptr, 16);
        if (header != static_cast<unsigned long>(code))
            Fail(Where(args[0], i), "expected the glyph of code " + std::to_string(code));
        for (int row = 0; row < 16; ++row) {
            std::size_t at = i + 1 + row;
            if (at >= lines.size()) Fail(Where(args[0], i), "glyph cut short");
            const std::string& art = lines[at];
            if (art.size() != 8) Fail(Where(args[0], at), "a row has 8 columns");
            unsigned bits = 0;
            for (char cell : art) {
                if (cell != '#' && cell != '.') Fail(Where(args[0], at), "a row holds only '#' and '.'");
                bits = (bits << 1) | (cell == '#' ? 1U : 0U);
            }
            if (row >= 14 && bits != 0) Fail(Where(args[0], at), "rows 15 and 16 stay empty");
            glyphs += static_cast<char>(bits);
        }
        i += 17;
        ++code;
    }
    if (code != 256) Fail(args[0], "47 glyphs needed, found " + std::to_string(code - 209));
    WriteWholeFile(args[1], glyphs);
    WriteWholeFile(args[2], glyphs);
    return 0;
}

// A quoted printer sequence: "text" with \" \\ and \xNN.
std::string ParseSequence(std::string_view quoted, const std::string& where) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        Fail(where, "the sequence is a quoted text");
    std::string bytes;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            // A run of plain characters, converted whole (a letter may take several bytes).
            std::size_t end = std::min(quoted.find('\\', i), quoted.size() - 1);
            bytes += TrainerText(quoted.substr(i, end - i), where);
            i = end - 1;
            continue;
        }
        if (i + 2 >= quoted.size()) Fail(where, "a backslash ends the sequence");
        char next = quoted[++i];
        if (next == '"' || next == '\\') {
            bytes += next;
        } else if (next == 'x' && i + 3 < quoted.size()) {
            std::string hex(quoted.substr(i + 1, 2));
            char* end = nullptr;
            unsigned long value = std::strtoul(hex.c_str(), &end, 16);
            if (end != hex.c_str() + 2) Fail(where, "\\x needs two hex digits");
            bytes += static_cast<char>(value);
            i += 2;
        } else {
            Fail(where, "unknown escape");
        }
    }
    if (bytes.size() > 0xFFFF) Fail(where, "sequence too long");
    return bytes;
}

// printer KPS KXD: a line "name TEXT", then one line "XX \"sequence\"" for each code
// 209-224 and 226-255 in ascending order (XX the code in hex); ';' starts a comment line.
int MakePrinterDriver(const std::vector<std::string>& args) {
    if (args.size() != 2) Fail("printer", "usage: printer KPS KXD");
    std::vector<std::string> lines = SplitLines(ReadWholeFile(args[0]));
    std::string out = {'K', 'X', static_cast<char>(0xA0)};
    bool named = false;
    int code = 209;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == ';') continue;
        std::string where = Where(args[0], i);
        if (!named) {
            if (line.rfind("name ", 0) != 0) Fail(where, "the driver's name comes first");
            std::string name = TrainerText(line.substr(5), where);
            if (name.size() > 75) Fail(where, "a name longer than 75 characters gets no dots in the setup");
            out += static_cast<char>(name.size());
            out += name;
            named = true;
            continue;
        }
        if (code > 255) Fail(where, "more sequences than covered codes");
        std::size_t blank = line.find(' ');
        if (blank == std::string::npos) Fail(where, "expected: code, blank, quoted sequence");
        unsigned long lineCode = std::strtoul(line.substr(0, blank).c_str(), nullptr, 16);
        if (lineCode != static_cast<unsigned long>(code))
            Fail(where, "expected the sequence of code " + std::to_string(code));
        std::string bytes = ParseSequence(line.substr(blank + 1), where);
        out += static_cast<char>(bytes.size() & 0xFF);
        out += static_cast<char>(bytes.size() >> 8);
        out += bytes;
        code = code == 224 ? 226 : code + 1;   // code 225 is always printed as itself
    }
    if (!named || code != 256) Fail(args[0], "needs a name and the 46 sequences of codes 209-224, 226-255");
    WriteWholeFile(args[1], out);
    return 0;
}

// Whether a name follows the trainer's name scheme for the language: prefix, first part, "!",
// second part, ".B", extension part; first and second part at most 6 together, extension at
// most 2.
bool FollowsNameScheme(const std::string& name, int language) {
    std::string_view rest(name);
    std::string_view prefix = listLanguages[static_cast<std::size_t>(language)].prefix;
    if (rest.substr(0, prefix.size()) != prefix) return false;
    rest.remove_prefix(prefix.size());
    std::size_t bang = rest.find('!');
    std::size_t dot = rest.find(".B");
    if (bang == std::string_view::npos || dot == std::string_view::npos || dot < bang) return false;
    std::size_t parts = bang + (dot - bang - 1);
    std::size_t extension = rest.size() - dot - 2;
    if (parts > 6 || extension > 2) return false;
    for (char c : rest)
        if (c == ' ' || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?') return false;
    return true;
}

// list TSV OUTDIR: a word list from kxlist's tab-separated text: "# file:", "# language:" and
// "# description:" lines, then one pair a line, foreign word TAB translation. It is read by
// kxlist's own reader, so a sample source is exactly what "kxlist import" takes.
int MakeList(const std::vector<std::string>& args) {
    if (args.size() != 2) Fail("list", "usage: list TSV OUTDIR");
    const std::string& source = args[0];
    ReadOptions options;
    options.delimiter = '\t';
    ParsedText parsed = ParseTextList(ReadWholeFile(source), options);
    if (parsed.syntaxError)
        Fail(parsed.syntaxError->line == 0 ? source : Where(source, parsed.syntaxError->line - 1),
             parsed.syntaxError->message);
    if (!parsed.problems.empty()) Fail(Where(source, parsed.problems[0].line - 1), parsed.problems[0].message);
    if (!parsed.fileName || !parsed.language || !parsed.description || parsed.description->empty())
        Fail(source, "needs \"# file:\", \"# language:\" and \"# description:\" lines");
    if (parsed.description->size() > maxDescription) Fail(source, "a description has at most 65 characters");
    const std::string& name = *parsed.fileName;
    if (name.size() > maxDosName || !FollowsNameScheme(name, *parsed.language))
        Fail(source, "the name " + name + " does not follow the name scheme of its language");
    if (parsed.pairs.empty()) Fail(source, "no pairs");
    ListFileContents list;
    list.language = *parsed.language;
    list.description = *parsed.description;
    for (const TextPair& pair : parsed.pairs) {
        if (pair.foreign.empty() || pair.translation.empty())
            Fail(Where(source, pair.line - 1), "an empty side ends input in the trainer");
        list.pairs.emplace_back(pair.foreign, pair.translation);
    }
    WriteWholeFile(args[1] + "/" + name, ListToBytes(list));
    return 0;
}

// instfi OUT NAME...: the file list, one 13-byte record per name (length byte, the name,
// zero bytes to 12).
int MakeFileList(const std::vector<std::string>& args) {
    if (args.size() < 2) Fail("instfi", "usage: instfi OUT NAME...");
    std::string out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& name = args[i];
        std::size_t dot = name.find('.');
        std::size_t base = dot == std::string::npos ? name.size() : dot;
        std::size_t extension = dot == std::string::npos ? 0 : name.size() - dot - 1;
        if (name.empty() || base > 8 || extension > 3 || name.size() > maxDosName ||
            name.find_first_of("/\\: ") != std::string::npos)
            Fail("instfi", name + " is not a plain DOS file name");
        std::string record(13, '\0');
        record[0] = static_cast<char>(name.size());
        record.replace(1, name.size(), name);
        out += record;
    }
    WriteWholeFile(args[0], out);
    return 0;
}

// checkdriver KXL: the driver SRC2KXL wrote holds its 126 fields within their limits, key sets
// of two distinct capitals, and an extension block with every extension text (SRC2KXL ends with exit code 0 even when it failed).
int CheckDriver(const std::vector<std::string>& args) {
    if (args.size() != 1) Fail("checkdriver", "usage: checkdriver KXL");
    std::string bytes = ReadWholeFile(args[0]);
    if (bytes.compare(0, 4, "KXL\x0A") != 0) Fail(args[0], "no driver signature");
    std::size_t at = 4;
    for (int field = 0; field < 126; ++field) {
        if (at >= bytes.size()) Fail(args[0], "ends before field " + std::to_string(field));
        std::size_t length = static_cast<unsigned char>(bytes[at]);
        if (at + 1 + length > bytes.size()) Fail(args[0], "field cut short");
        std::string text = bytes.substr(at + 1, length);
        at += 1 + length;
        if (field == 0 && text.empty()) Fail(args[0], "no language name");
        if (field >= 122) {
            if (text.size() != 2 || text[0] == text[1] || text[0] < 'A' || text[0] > 'Z' ||
                text[1] < 'A' || text[1] > 'Z')
                Fail(args[0], "key set " + std::to_string(field - 122) + " needs two distinct capitals");
        }
    }
    // The shipped drivers carry every extension text, each a message within its limit.
    if (bytes.compare(at, extensionBlockSignature.size(), extensionBlockSignature) != 0)
        Fail(args[0], "no extension block after the last key set");
    at += extensionBlockSignature.size();
    if (at + 2 > bytes.size()) Fail(args[0], "extension block cut short");
    const int count = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    at += 2;
    if (count != extensionCount)
        Fail(args[0], std::to_string(count) + " extension texts, not " + std::to_string(extensionCount));
    for (int n = 0; n < count; ++n) {
        if (at >= bytes.size()) Fail(args[0], "ends before extension text " + std::to_string(messageCount + n));
        std::size_t length = static_cast<unsigned char>(bytes[at]);
        if (at + 1 + length > bytes.size()) Fail(args[0], "extension text cut short");
        if (length == 0 || length > maxMessage)
            Fail(args[0], "extension text " + std::to_string(messageCount + n) + " empty or over 80 characters");
        at += 1 + length;
    }
    if (at != bytes.size()) Fail(args[0], "bytes after the extension block");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) Fail("kxdata", "usage: kxdata text|font|printer|list|instfi|checkdriver ...");
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "text") return MakeText(args);
    if (command == "font") return MakeFont(args);
    if (command == "printer") return MakePrinterDriver(args);
    if (command == "list") return MakeList(args);
    if (command == "instfi") return MakeFileList(args);
    if (command == "checkdriver") return CheckDriver(args);
    Fail("kxdata", "unknown command " + command);
}
