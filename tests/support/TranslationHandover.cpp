#include "support/TranslationHandover.h"

#include "platform/graphics/HlslTranslator.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <dirent.h>

namespace test_support {

namespace {

constexpr const char* kPrefix = "hlsl-";

} // namespace

void cTranslationHandover::StartRecording() {
    platform::RecordHlslInputs(true);
}

void cTranslationHandover::WriteRecorded(const std::string& folder) {
    const std::vector<platform::sHlslInput> inputs = platform::TakeRecordedHlslInputs();
    if (folder.empty()) return;
    for (const platform::sHlslInput& input : inputs) {
        const std::string text = input.entry + "\n" + input.profile + "\n" + input.source;
        const std::string path = folder + "/" + kPrefix + std::to_string(std::hash<std::string>{}(text)) + ".txt";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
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
        const size_t entryEnd = text.find('\n');
        const size_t profileEnd = entryEnd == std::string::npos ? std::string::npos : text.find('\n', entryEnd + 1);
        if (profileEnd == std::string::npos) continue;
        const std::string_view all(text);
        platform::TranslateHlsl(all.substr(profileEnd + 1), all.substr(0, entryEnd),
                                all.substr(entryEnd + 1, profileEnd - entryEnd - 1));
    }
}

} // namespace test_support
