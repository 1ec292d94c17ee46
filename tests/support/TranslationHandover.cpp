#include "support/TranslationHandover.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <dirent.h>

namespace test_support {

namespace {

constexpr const char* kPrefix = "hlsl-";

} // namespace

void cTranslationHandover::StartRecording() {
    platform::RecordHlslTranslations(true);
}

void cTranslationHandover::WriteRecorded(const std::string& folder) {
    const std::vector<platform::sHlslTranslation> made = platform::TakeRecordedHlslTranslations();
    if (folder.empty()) return;
    for (const platform::sHlslTranslation& translation : made) {
        const platform::sHlslResult& result = translation.result;
        char header[96];
        std::snprintf(header, sizeof header, "%016" PRIx64 " %d %zu %zu %zu\n", translation.key, result.ok ? 1 : 0,
                      result.code.size(), result.listing.size(), result.errors.size());
        char name[32];
        std::snprintf(name, sizeof name, "%s%016" PRIx64, kPrefix, translation.key);
        std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
        file << header;
        file.write(reinterpret_cast<const char*>(result.code.data()), static_cast<std::streamsize>(result.code.size()));
        file << result.listing << result.errors;
    }
}

bool cTranslationHandover::Parse(std::string_view text, platform::sHlslTranslation& translation) {
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd > 95) return false;
    const std::string header(text.substr(0, lineEnd));
    uint64_t key = 0;
    int ok = -1;
    size_t sizes[3] = {};
    int used = 0;
    if (std::sscanf(header.c_str(), "%" SCNx64 " %d %zu %zu %zu%n", &key, &ok, &sizes[0], &sizes[1], &sizes[2], &used) !=
            5 ||
        static_cast<size_t>(used) != header.size() || (ok != 0 && ok != 1))
        return false;
    std::string_view body = text.substr(lineEnd + 1);
    // Each length within what is left, so that their sum cannot wrap.
    for (const size_t size : sizes)
        if (size > body.size()) return false;
    if (sizes[0] + sizes[1] + sizes[2] != body.size()) return false;
    translation.key = key;
    translation.result.ok = ok == 1;
    translation.result.code.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(sizes[0]));
    translation.result.listing = std::string(body.substr(sizes[0], sizes[1]));
    translation.result.errors = std::string(body.substr(sizes[0] + sizes[1]));
    return true;
}

void cTranslationHandover::TakeOver() {
    if (m_folder.empty()) return;
    std::vector<std::string> names;
    if (DIR* folder = opendir(m_folder.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.rfind(kPrefix, 0) == 0 && m_seen.insert(name).second) names.push_back(name);
        }
        closedir(folder);
    }
    for (const std::string& name : names) {
        std::ifstream file(m_folder + "/" + name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        platform::sHlslTranslation translation;
        if (Parse(text, translation)) platform::AddHlslTranslation(translation);
    }
}

} // namespace test_support
