#include "files/FileBlock.h"

#include "files/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShortName = 32;
constexpr int32_t kLongestName = 64;

bool ReadsAsNonZeroNumber(const std::string& part) {
    return std::strtol(part.c_str(), nullptr, 10) != 0;
}

} // namespace

cFileBlock::cFileBlock(const cString& blockName, bool traceFlag) : name(blockName) {
    SanitiseName(name);
    if (cFileSystem* fileSystem = GetFileSystem()) {
        fileSystem->BeginFileBlock(name, traceFlag);
        begun = true;
    }
}

cFileBlock::~cFileBlock() {
    if (!begun) return;
    if (cFileSystem* fileSystem = GetFileSystem()) fileSystem->EndFileBlock(name);
}

void cFileBlock::SanitiseName(cString& name) {
    static constexpr char kReplaced[] = " <>=?:;\"*+,./\\|";
    std::string text(name.CStr(), static_cast<size_t>(name.Length()));
    for (char& c : text)
        if (c != '\0' && std::strchr(kReplaced, c)) c = '_';
    if (static_cast<int32_t>(text.size()) > kShortName) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('_', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        const int32_t n = static_cast<int32_t>(parts.size());
        if (n < 3 || 3 * n - 1 > kShortName) {
            text.resize(std::min<size_t>(text.size(), kLongestName));
        } else {
            text.clear();
            for (int32_t i = 0; i < n; ++i) {
                const std::string& part = parts[static_cast<size_t>(i)];
                text += ReadsAsNonZeroNumber(part) ? part : part.substr(0, 1);
                if (i + 1 < n) text += '_';
            }
        }
    }
    name = cString(text.c_str());
}

cRefPtr<cFileBlock> cFileBlock::Open(const cString& name) {
    cRefPtr<cFileBlock> block;
    block.Attach(new cFileBlock(name, true));
    return block;
}
