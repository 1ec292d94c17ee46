// mpak: packs every file below a folder into one pak archive.
//
//   mpak <archive.mpak> <folder> [--store]
//
// Entry names are the files' paths below the folder, lower-cased with "/" separators, in name
// order. Each file is deflated unless --store is given or deflating would not make it smaller.
#include "tools/pak/PakWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kLargestData = 0xFFFFFF00;

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    bool store = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--store") == 0) {
            store = true;
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: mpak <archive.mpak> <folder> [--store]\n");
        return 2;
    }
    const std::filesystem::path folder(paths[1]);
    std::error_code error;
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file())
            files.emplace_back(Lowered(it->path().lexically_relative(folder).generic_string()), it->path());
    }
    if (error) {
        std::fprintf(stderr, "mpak: cannot list %s: %s\n", paths[1].c_str(), error.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    cPakWriter writer;
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "mpak: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::string deflated = store ? std::string() : cPakWriter::Deflate(content);
        const bool packed = !store && deflated.size() < content.size();
        const std::string& stored = packed ? deflated : content;
        // Data positions and sizes are 32-bit.
        if (writer.DataSize() + stored.size() > kLargestData) {
            std::fprintf(stderr, "mpak: the files do not fit one archive\n");
            return 1;
        }
        const uint32_t position = writer.AddData(stored);
        if (!writer.AddEntry(name, static_cast<uint32_t>(stored.size()), static_cast<uint32_t>(content.size()), packed,
                             {position})) {
            std::fprintf(stderr, "mpak: the name %s does not fit an archive\n", name.c_str());
            return 1;
        }
    }
    if (!writer.WriteTo(paths[0])) {
        std::fprintf(stderr, "mpak: cannot write %s\n", paths[0].c_str());
        return 1;
    }
    std::printf("mpak: %zu files in %s\n", files.size(), paths[0].c_str());
    return 0;
}
