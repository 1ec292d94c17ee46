// Pak archive costs against what they stand in for:
// - opening a packed entry of 16 KiB, 256 KiB and 4 MiB through a mounted archive (the mount walk,
//   the entry lookup, reading the packed bytes from the archive file and inflating them into a
//   memory file) against zlib's one-shot raw inflate of the same packed bytes from memory into a
//   new buffer (target: at least 0.85 of zlib's throughput);
// - looking an entry up by name in an archive of 5,000 entries against a plain loop over the
//   entries comparing names without case.
#include "files/FileSystemX86.h"
#include "files/PakArchive.h"
#include "tools/pak/PakWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLookupEntries = 5000;
constexpr int64_t kSizes[] = {16 << 10, 256 << 10, 4 << 20};

// Text-like data that deflates about as well as the game's scripts and tables.
std::string SampleData(size_t size) {
    static const char* const kWords[] = {"ship ",    "plane ",    "torpedo ", "radar ",          "island ",
                                         "carrier ", "squadron ", "1942 ",    "{x=12.5, y=-3} ", "\n"};
    std::string text;
    uint32_t state = 12345;
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        text += kWords[(state >> 16) % 10];
        if ((state & 0xF) == 0) text += std::to_string(state % 100000);
    }
    text.resize(size);
    return text;
}

std::string EntryName(int64_t size) {
    return "data/entry_" + std::to_string(size) + ".bin";
}

std::string LookupName(int i) {
    char name[64];
    std::snprintf(name, sizeof(name), "models/units/ship_%04d/hull.mmod", i);
    return name;
}

// Two archives in a temporary program folder: one with the packed entries, one with many small
// entries.
class cBenchArchives {
public:
    cBenchArchives() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardeck-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root = pattern + "/";
        cPakWriter packed;
        for (int64_t size : kSizes) {
            const std::string deflated = cPakWriter::Deflate(SampleData(static_cast<size_t>(size)));
            packedBytes.push_back(deflated);
            packed.AddEntry(EntryName(size), static_cast<uint32_t>(deflated.size()), static_cast<uint32_t>(size), true,
                            {packed.AddData(deflated)});
        }
        packed.WriteTo(root + "packed.mpak");
        cPakWriter many;
        for (int i = 0; i < kLookupEntries; ++i)
            many.AddFile(LookupName(i), "x", false);
        many.WriteTo(root + "many.mpak");
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->AddDeviceFactory(cPakArchiveFactory::GetOrCreate());
        fileSystem->Mount(root.c_str(), ".", 0, true, -1);
        fileSystem->Mount("packed.mpak", ".", 101, false, -1);
        manyArchive = static_cast<cPakArchive*>(fileSystem->Mount("many.mpak", ".", 102, false, -1));
    }
    ~cBenchArchives() {
        fileSystem.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root;
    std::vector<std::string> packedBytes;
    std::unique_ptr<cFileSystemX86> fileSystem;
    cPakArchive* manyArchive = nullptr;
};

cBenchArchives& Archives() {
    static cBenchArchives archives;
    return archives;
}

const std::string& PackedBytes(int64_t size) {
    for (size_t i = 0; i < std::size(kSizes); ++i)
        if (kSizes[i] == size) return Archives().packedBytes[i];
    std::abort();
}

void BM_OpenPackedEntry_Archive(benchmark::State& state) {
    cFileSystem* fileSystem = Archives().fileSystem.get();
    const cString name(EntryName(state.range(0)).c_str());
    for (auto _ : state) {
        cRefPtr<cFile> file;
        file.Attach(fileSystem->OpenFile(name, cFileArchive::kModeRead));
        if (!file || file->GetSize64() != state.range(0)) state.SkipWithError("the entry did not open");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenPackedEntry_ZlibOneShot(benchmark::State& state) {
    const std::string& packed = PackedBytes(state.range(0));
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
        z_stream stream{};
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = static_cast<uInt>(packed.size());
        stream.next_out = out.get();
        stream.avail_out = static_cast<uInt>(size);
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
        inflateEnd(&stream);
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

std::vector<cString> LookupNames() {
    std::vector<cString> names;
    for (int i = 0; i < kLookupEntries; ++i)
        names.emplace_back(LookupName(i).c_str());
    return names;
}

void BM_FindEntry_Archive(benchmark::State& state) {
    cPakArchive* archive = Archives().manyArchive;
    const std::vector<cString> names = LookupNames();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive->FindEntry(names[i]));
        i = (i + 7) % names.size();
    }
}

void BM_FindEntry_PlainLoop(benchmark::State& state) {
    cPakArchive* archive = Archives().manyArchive;
    const std::vector<cString> names = LookupNames();
    size_t i = 0;
    for (auto _ : state) {
        int32_t found = -1;
        for (int32_t k = 0; k < archive->EntryCount(); ++k) {
            if (archive->Entry(k).name.EqualsNoCaseStr(names[i])) {
                found = k;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        i = (i + 7) % names.size();
    }
}

} // namespace

BENCHMARK(BM_OpenPackedEntry_Archive)->Arg(16 << 10)->Arg(256 << 10)->Arg(4 << 20);
BENCHMARK(BM_OpenPackedEntry_ZlibOneShot)->Arg(16 << 10)->Arg(256 << 10)->Arg(4 << 20);
BENCHMARK(BM_FindEntry_Archive);
BENCHMARK(BM_FindEntry_PlainLoop);
