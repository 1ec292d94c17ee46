// The file system's costs against what they stand in for:
// - a whole-file read through the file system (name cleaning, the mount walk, the folder device's
//   index and the file object) against open/fstat/read/close of the same file (target: at most
//   1.1 times the plain read);
// - FindFile in a folder of 5,000 files against a lookup in a hash table of the lower-cased names,
//   for a name found directly and for a bare name found through a search group's folder.
// The folders are stamped as last changed a minute ago, as the game's data folders are.
#include "files/FileSystemX86.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

constexpr int kFolderFiles = 5000;

// A temporary program folder with one file of each benchmarked size and the texture folder.
class cBenchFolder {
public:
    cBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardeck-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root = pattern + "/";
        for (int64_t size : {4 << 10, 64 << 10, 1 << 20})
            std::ofstream(root + "Data_" + std::to_string(size) + ".bin", std::ios::binary)
                << std::string(static_cast<size_t>(size), 'x');
        std::filesystem::create_directories(root + "Textures");
        char name[64];
        for (int i = 0; i < kFolderFiles; ++i) {
            std::snprintf(name, sizeof(name), "Textures/Tex_%04d.dds", i);
            std::ofstream(root + name) << "t";
        }
        const auto aMinuteAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
        std::filesystem::last_write_time(root, aMinuteAgo);
        std::filesystem::last_write_time(root + "Textures", aMinuteAgo);
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->Mount(root.c_str(), ".", 0, true, -1);
        fileSystem->AddSearchGroupExtension("textures", "dds");
        fileSystem->AddSearchGroupFolder("textures", "textures");
    }
    ~cBenchFolder() {
        fileSystem.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root;
    std::unique_ptr<cFileSystemX86> fileSystem;
};

cBenchFolder& Folder() {
    static cBenchFolder folder;
    return folder;
}

std::string DataName(int64_t size) {
    return "Data_" + std::to_string(size) + ".bin";
}

void BM_ReadWholeFile_FileSystem(benchmark::State& state) {
    cFileSystem* fileSystem = Folder().fileSystem.get();
    const cString name(DataName(state.range(0)).c_str());
    for (auto _ : state) {
        uint32_t size = 0;
        uint8_t* data = fileSystem->ReadWholeFile(name, &size);
        benchmark::DoNotOptimize(data);
        fileSystem->FreeFileData(data);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReadWholeFile_PlainRead(benchmark::State& state) {
    const std::string path = Folder().root + DataName(state.range(0));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        ::fstat(fd, &info);
        auto* data = static_cast<char*>(std::malloc(static_cast<size_t>(info.st_size)));
        benchmark::DoNotOptimize(::read(fd, data, static_cast<size_t>(info.st_size)));
        ::close(fd);
        std::free(data);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// FindFile of the names that format gives for the files' numbers.
void FindFileBench(benchmark::State& state, const char* format) {
    cFileSystem* fileSystem = Folder().fileSystem.get();
    int i = 0;
    char text[64];
    for (auto _ : state) {
        std::snprintf(text, sizeof(text), format, i);
        cString name(text);
        benchmark::DoNotOptimize(fileSystem->FindFile(name));
        i = (i + 7) % kFolderFiles;
    }
}

void BM_FindFile_Direct(benchmark::State& state) {
    FindFileBench(state, "Textures\\TEX_%04d.DDS");
}

void BM_FindFile_ThroughSearchGroup(benchmark::State& state) {
    FindFileBench(state, "TEX_%04d.DDS");
}

void BM_FindFile_HashLookup(benchmark::State& state) {
    std::unordered_map<std::string, std::string> table;
    char text[64];
    for (int i = 0; i < kFolderFiles; ++i) {
        std::snprintf(text, sizeof(text), "textures/tex_%04d.dds", i);
        table.emplace(text, std::string("Textures/Tex_") + (text + 13));
    }
    int i = 0;
    for (auto _ : state) {
        std::snprintf(text, sizeof(text), "Textures\\TEX_%04d.DDS", i);
        std::string key(text);
        for (char& c : key)
            c = c == '\\' ? '/' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        benchmark::DoNotOptimize(table.find(key));
        i = (i + 7) % kFolderFiles;
    }
}

} // namespace

BENCHMARK(BM_ReadWholeFile_FileSystem)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_ReadWholeFile_PlainRead)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_FindFile_Direct);
BENCHMARK(BM_FindFile_ThroughSearchGroup);
BENCHMARK(BM_FindFile_HashLookup);
