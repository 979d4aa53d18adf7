// The largest list saved and loaded again, against a plain copy of the same bytes; the peak
// memory a load and a save of it take, against its size; the list browser's header scan of a
// big folder, against a plain C loop over the same folder; and the review state of a million
// answers built, against the largest list's load.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "chooser/choosefile.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "practice/reviewmemory.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own under the temp directory, made afresh, as the current directory.
fs::path EnterFreshFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("kwbench-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
    return folder;
}

// The largest list the trainer builds: 16383 pairs of 80-character texts (or fewer of them).
void FillLargestList(std::uint16_t pairs = maxListEntries) {
    AllocateFirstBlock();
    entryCount = 0;
    listLanguage = 2;
    listDescription = std::string(65, 'd');
    while (entryCount < pairs) {
        AppendEntry();
        SetForeignWord(entryCount, std::string(80, static_cast<char>('a' + entryCount % 26)));
        SetTranslation(entryCount, std::string(80, static_cast<char>(0xD1 + entryCount % 40)));
    }
}

void BM_ListSaveAndLoad(benchmark::State& state) {
    EnterFreshFolder("roundtrip");
    FillLargestList();
    listFileName = "LARGEST.KXL";
    for (auto _ : state) {
        if (SaveList() != SaveOutcome::saved) state.SkipWithError("the list could not be saved");
        ReleaseList();
        LoadList();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size("LARGEST.KXL")) * 2);
    ReleaseList();
}
BENCHMARK(BM_ListSaveAndLoad)->Unit(benchmark::kMillisecond);

// The same bytes read and written through the platform's file calls (the same safe replacement
// with its sync as SaveList), without any list work.
void BM_PlainCopyPlatform(benchmark::State& state) {
    EnterFreshFolder("plaincopy");
    FillLargestList();
    listFileName = "LARGEST.KXL";
    if (SaveList() != SaveOutcome::saved) state.SkipWithError("the list could not be saved");
    ReleaseList();
    std::string bytes;
    for (auto _ : state) {
        DosFile in;
        OpenOrStop(in, "LARGEST.KXL", DosAccess::readWrite);
        std::uint32_t size = 0;
        DosFileSize(in, size);
        bytes.resize(size);
        ReadOrStop(in, bytes.data(), bytes.size());
        CloseOrStop(in);
        DosFile out;
        CreateOrStop(out, "LARGEST.KXL");
        WriteOrStop(out, bytes.data(), bytes.size());
        CloseOrStop(out);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()) * 2);
}
BENCHMARK(BM_PlainCopyPlatform)->Unit(benchmark::kMillisecond);

// The same bytes through the standard streams: no sync, no replacement.
void BM_PlainCopyStreams(benchmark::State& state) {
    EnterFreshFolder("streamcopy");
    FillLargestList();
    listFileName = "LARGEST.KXL";
    if (SaveList() != SaveOutcome::saved) state.SkipWithError("the list could not be saved");
    ReleaseList();
    std::string bytes;
    for (auto _ : state) {
        {
            std::ifstream in("LARGEST.KXL", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream out("COPY.KXL", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()) * 2);
}
BENCHMARK(BM_PlainCopyStreams)->Unit(benchmark::kMillisecond);

// The largest list loaded alone: what building the review state is measured against.
void BM_ListLoad(benchmark::State& state) {
    EnterFreshFolder("listload");
    FillLargestList();
    listFileName = "LARGEST.KXL";
    if (SaveList() != SaveOutcome::saved) state.SkipWithError("the list could not be saved");
    for (auto _ : state) {
        ReleaseList();
        LoadList();
    }
    ReleaseList();
}
BENCHMARK(BM_ListLoad)->Unit(benchmark::kMillisecond);

// The review state of a learner who gave a million answers: 20,000 pairs over five years,
// about 550 answers a day, the file as the trainer leaves it (a snapshot, the answers of the
// last 30 days, and 499 answers since the snapshot, one short of the next one), read whole.
void BM_ReviewStateFromAMillionAnswers(benchmark::State& state) {
    EnterFreshFolder("review");
    constexpr int pairs = 20000, answers = 1000000, sinceSnapshot = 499, days = 1825;
    faults.clockScripted = true;
    faults.scriptedWallTime = DosTime{12, 0, 0, 0};
    ReviewMemory memory;
    memory.recording = false;
    std::uint32_t seed = 1;
    for (int n = 0; n < answers; ++n) {
        if (n == answers - sinceSnapshot) {
            // The trainer's snapshot, then the last answers appended one by one as it does.
            const std::string snapshot = ReviewSnapshotBytes(memory, ReviewDayNow());
            std::ofstream(std::string(reviewFileName), std::ios::binary).write(snapshot.data(), static_cast<std::streamsize>(snapshot.size()));
            LoadReviewMemory(memory);
        }
        const int day = static_cast<int>(static_cast<long long>(n) * days / answers);
        faults.scriptedDate = DosDate{2022 + day / 365, 1 + day % 365 / 31, 1 + day % 365 % 31 % 28, 1};
        seed = seed * 1664525u + 1013904223u;
        const int pair = static_cast<int>(seed >> 8) % pairs;
        const int grade = (seed >> 4) % 10 == 0 ? GradeAgain : GradeGood;
        RecordAnswer(memory, PairKeyOf(1, 1 + pair % 2, std::to_string(pair), "t"), grade, 3000, true);
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(std::string(reviewFileName))) / (1024 * 1024);
    std::size_t known = 0;
    for (auto _ : state) {
        ReviewMemory loaded;
        LoadReviewMemory(loaded);
        known = loaded.pairs.size();
        if (loaded.answersSinceSnapshot != sinceSnapshot) state.SkipWithError("the file is not as the trainer leaves it");
    }
    state.counters["pairs"] = static_cast<double>(known);
    ResetFaults();
}
BENCHMARK(BM_ReviewStateFromAMillionAnswers)->Unit(benchmark::kMillisecond);

// ---- Peak memory ----
//
// The peak is measured in a process of its own (this program started again with peakChildFlag),
// so that no memory an earlier benchmark freed, and the allocator kept, hides what a load takes.

constexpr std::string_view peakChildFlag = "--peak-of-load-and-save";
constexpr std::uint16_t peakListPairs = maxListEntries - 1;   // a list one pair short of full

// A "VmRSS:"-style line of /proc/self/status, in bytes.
long StatusBytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size()) * 1024;
    }
    return -1;
}

// Sets the peak resident size back to the present one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// In the child: LARGEST.KXL of the current folder loaded and saved; the rise of the peak above
// the resident size before, after the load and after the save, in bytes, to PEAK.TXT.
int MeasurePeakChild() {
    AllocateFirstBlock();
    listFileName = "LARGEST.KXL";
    const long before = StatusBytes("VmRSS:");
    ResetPeak();
    LoadList();
    const long afterLoad = StatusBytes("VmHWM:");
    const bool saved = SaveList() == SaveOutcome::saved;
    const long afterSave = StatusBytes("VmHWM:");
    ReleaseList();
    std::ofstream("PEAK.TXT") << afterLoad - before << ' ' << afterSave - before;
    return before < 0 || afterSave < 0 || !saved ? 1 : 0;
}

void BM_ListPeakMemory(benchmark::State& state) {
    EnterFreshFolder("peak");
    FillLargestList(peakListPairs);
    listFileName = "LARGEST.KXL";
    if (SaveList() != SaveOutcome::saved) state.SkipWithError("the list could not be saved");
    ReleaseList();
    const double fileBytes = static_cast<double>(fs::file_size("LARGEST.KXL"));
    const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "' " +
                                std::string(peakChildFlag);
    long loadRise = 0, saveRise = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        std::ifstream result("PEAK.TXT");
        long load = 0, save = 0;
        result >> load >> save;
        loadRise = std::max(loadRise, load);
        saveRise = std::max(saveRise, save);
    }
    state.counters["file_MiB"] = fileBytes / (1024 * 1024);
    state.counters["load_rise_MiB"] = static_cast<double>(loadRise) / (1024 * 1024);
    state.counters["load_save_rise_MiB"] = static_cast<double>(saveRise) / (1024 * 1024);
    // What the issue bounds: the rise of a load and a save against the file's size (at most 1.3).
    state.counters["rise_per_file_byte"] = static_cast<double>(saveRise) / fileBytes;
}
BENCHMARK(BM_ListPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// A folder of 2000 files for the browser's scan, as the current directory: 1000 lists of the
// chosen language (listLanguage 2), 500 of another, 500 other files.
void EnterScanFolder(const std::string& name) {
    fs::path folder = EnterFreshFolder(name);
    for (int i = 0; i < 2000; ++i) {
        std::string fileName = "F" + std::to_string(i) + (i % 4 == 3 ? ".TXT" : ".KXL");
        std::ofstream file(folder / fileName, std::ios::binary);
        std::string description = "List number " + std::to_string(i);
        if (i % 4 == 3) {
            file << "Some text that is not a list\r\n";
        } else {
            file << "KX09" << char(i % 4 == 2 ? 1 : 2) << char(description.size()) << description
                 << "\x03" "dog" "\x04" "Hund";
        }
    }
    listLanguage = 2;
}

void BM_ScanListFolder(benchmark::State& state) {
    EnterScanFolder("scan");
    std::int64_t offered = 0;
    for (auto _ : state) {
        FileEntry* entries = ScanListFiles();
        offered = 0;
        for (FileEntry* entry = entries; entry != nullptr; entry = entry->next) ++offered;
        FreeFileEntries(entries);
    }
    state.counters["offered"] = static_cast<double>(offered);
}
BENCHMARK(BM_ScanListFolder)->Unit(benchmark::kMillisecond);

// The same folder through a plain C loop, the least a scan can do: readdir, and per file one
// stat, open, one read of 72 bytes and close. No case folding, no order, no list kept.
void BM_ScanFolderPlainC(benchmark::State& state) {
    EnterScanFolder("scanc");
    std::int64_t offered = 0;
    for (auto _ : state) {
        offered = 0;
        DIR* folder = opendir(".");
        while (dirent* entry = readdir(folder)) {
            if (entry->d_name[0] == '.') continue;
            struct stat st{};
            if (stat(entry->d_name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
            int handle = open(entry->d_name, O_RDONLY | O_CLOEXEC);
            if (handle < 0) continue;
            char header[72];
            ssize_t got = read(handle, header, sizeof header);
            close(handle);
            if (got >= 5 && std::memcmp(header, "KX09", 4) == 0 && header[4] == listLanguage) ++offered;
        }
        closedir(folder);
    }
    state.counters["offered"] = static_cast<double>(offered);
}
BENCHMARK(BM_ScanFolderPlainC)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == peakChildFlag) return MeasurePeakChild();
    fs::path start = fs::current_path();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::current_path(start);
    for (const char* name : {"roundtrip", "plaincopy", "streamcopy", "scan", "scanc", "peak", "listload", "review"}) {
        fs::remove_all(fs::temp_directory_path() / (std::string("kwbench-") + name));
    }
    return 0;
}
