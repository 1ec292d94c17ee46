// Replays fuzz targets' corpora without the fuzzer: `vardeck_fuzz_replay TARGET PATH...` sends
// every file in the folders (or the files) named after the target through it, in name order, after
// one empty input. Built with the ordinary compiler and sanitizers, this makes each corpus a plain
// test, so an input that once crashed a reader keeps proving the fix. All targets live in this one
// program (each built with its entry points renamed, see tests/CMakeLists.txt): one sanitizer
// build of the whole game per target would cost gigabytes of disk.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

const FuzzTarget* FindTarget(const char* name) {
    for (const FuzzTarget& target : kFuzzTargets)
        if (std::strcmp(target.name, name) == 0) return &target;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("VARDECK_HEADLESS", "1", 0);
    const FuzzTarget* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: %s TARGET PATH...\ntargets:", argv[0]);
        for (const FuzzTarget& known : kFuzzTargets) std::fprintf(stderr, " %s", known.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The target sees the command line it would have under the fuzzer: program name, then paths.
    argv[1] = argv[0];
    ++argv;
    --argc;
    if (target->initialize) target->initialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (std::filesystem::is_directory(argv[i], error)) {
            for (const auto& item : std::filesystem::directory_iterator(argv[i], error))
                if (item.is_regular_file()) inputs.push_back(item.path());
        } else if (std::filesystem::is_regular_file(argv[i], error)) {
            inputs.push_back(argv[i]);
        } else {
            std::fprintf(stderr, "no corpus at %s\n", argv[i]);
            return 1;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    const uint8_t nothing = 0;
    target->testOneInput(&nothing, 0);
    for (const std::filesystem::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::printf("%s (%zu bytes)\n", input.filename().c_str(), bytes.size());
        std::fflush(stdout);
        target->testOneInput(bytes.empty() ? &nothing : reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
