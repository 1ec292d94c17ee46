#include "app/SoftwareRendererSettings.h"

#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool ContainsWord(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

} // namespace

bool cSoftwareRendererSettings::IsSoftwareRenderer(std::string_view rendererName) {
    return ContainsWord(rendererName, "llvmpipe") || ContainsWord(rendererName, "softpipe");
}

cSoftwareRendererSettings::eLevel cSoftwareRendererSettings::Choose(std::string_view rendererName,
                                                                    std::string_view qualitySwitch) {
    if (qualitySwitch == "full") return eLevel::kFull;
    if (qualitySwitch == "lowest") return eLevel::kLowest;
    return IsSoftwareRenderer(rendererName) ? eLevel::kLowest : eLevel::kFull;
}

void cSoftwareRendererSettings::ApplyLowest(MOptions& options) {
    options.antialias = 0;
    options.antialiasIndex = 0;
    options.textureDetail = 0;
    options.objectDetail = 0;
    options.shadow = false;
    options.secondShadow = false;
    options.reflection = false;
    options.clouds = false;
    options.foliage = false;
    options.MotionBlur = false;
    options.oldFilmEffect = 0;
    options.renderScale = 50;
    options.oceanDetail = 0;
}
