#include "support/TranslationHandover.h"

#include "platform/graphics/HlslTranslationFile.h"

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
        char name[32];
        std::snprintf(name, sizeof name, "%s%016" PRIx64, kPrefix, translation.key);
        std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << platform::HlslTranslationFileText(translation);
    }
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
        if (platform::ParseHlslTranslationFile(text, translation)) platform::AddHlslTranslation(translation);
    }
}

} // namespace test_support
