// A settings file of n values, half of them each under a key of its own and half under one key,
// loaded by the file-backed settings store, for n = 1,000 and 40,000 (the file's size limit holds
// about 40,000 such lines; targets: the 40,000 load under 0.5 s and at most 60 times the 1,000 one,
// linear with the same slack as the other readers), against the same file read as lines into a
// list of strings by the standard library.
#include "platform/settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string SettingsText(int n) {
    std::string text = "# bench\n";
    for (int i = 0; i < n / 2; ++i)
        text += "[Key " + std::to_string(i) + "]\nv=dword:" + std::to_string(i) + "\n";
    text += "[Wide]\n";
    for (int i = 0; i < n - n / 2; ++i)
        text += "v" + std::to_string(i) + "=dword:" + std::to_string(i) + "\n";
    return text;
}

class cSettingsFolder {
public:
    explicit cSettingsFolder(int n) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardeck-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        std::ofstream(path + "/settings.txt", std::ios::binary) << SettingsText(n);
    }
    ~cSettingsFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    cSettingsFolder(const cSettingsFolder&) = delete;
    cSettingsFolder& operator=(const cSettingsFolder&) = delete;
    std::string path;
};

void BM_SettingsStoreLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    cSettingsFolder folder(n);
    const std::string last = "v" + std::to_string(n - n / 2 - 1);
    for (auto _ : state) {
        platform::cSettingsStore store(folder.path);
        uint32_t value = 0;
        if (!store.ReadNumber("wide", last, value) || value != static_cast<uint32_t>(n - n / 2 - 1)) {
            state.SkipWithError("the settings file did not read whole");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SettingsStoreLoad)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The baseline: the file's lines read into strings, nothing looked up.
void BM_SettingsFileLines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    cSettingsFolder folder(n);
    for (auto _ : state) {
        std::ifstream file(folder.path + "/settings.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(std::move(line));
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SettingsFileLines)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
