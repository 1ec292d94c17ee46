#include "environment/particles/ParticleFrames.h"

#include "gui/text/TextureAtlasManager.h"

#include <cstdio>
#include <string>

namespace {

// The base name cut before its last three characters; false when it does not end in "000".
bool NumberedStem(const char* textureName, std::string& stem) {
    if (!textureName) return false;
    std::string base(textureName);
    const size_t dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
    if (base.size() < 3 || base.compare(base.size() - 3, 3, "000") != 0) return false;
    stem = base.substr(0, base.size() - 3);
    return true;
}

} // namespace

int32_t CountNumberedFrames(const char* textureName) {
    std::string stem;
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    if (!atlases || !NumberedStem(textureName, stem)) return 0;
    int32_t n = 0;
    for (; n < 1000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", n);
        if (!atlases->FindItem((stem + name).c_str())) break;
    }
    return n;
}

cString NumberedFrameName(const char* textureName, int32_t n) {
    std::string stem;
    if (!NumberedStem(textureName, stem)) {
        stem = textureName ? textureName : "";
        const size_t dot = stem.find('.');
        if (dot != std::string::npos) stem.resize(dot);
        if (stem.size() >= 3) stem.resize(stem.size() - 3);
    }
    const std::string full(textureName ? textureName : "");
    const size_t lastDot = full.rfind('.');
    const std::string extension = lastDot != std::string::npos && lastDot > 0 ? full.substr(lastDot) : std::string();
    char number[16];
    std::snprintf(number, sizeof number, "%03d", n);
    return cString((stem + number + extension).c_str());
}
