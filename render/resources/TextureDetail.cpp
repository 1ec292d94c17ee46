#include "render/resources/TextureDetail.h"

#include <algorithm>
#include <cctype>
#include <string>

bool NeverReduced(const cString& name) {
    std::string text(name.CStr(), static_cast<size_t>(name.Length()));
    for (char& c : text)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* kept : {"detail.dds", "noseart", "interface/textures/gui/units"})
        if (text.find(kept) != std::string::npos) return true;
    return false;
}

sTextureRequest ReduceTextureDetail(const cString& name, uint32_t fileWidth, uint32_t fileHeight, uint32_t fileLevels,
                                    uint32_t shift) {
    sTextureRequest request;
    if (fileLevels > 1 && shift != 0 && !NeverReduced(name)) {
        // A shift of 32 or more would be undefined; the chain ends at 1 x 1 long before.
        const uint32_t s = std::min(shift, 31u);
        request.width = std::max(fileWidth >> s, 1u);
        request.height = std::max(fileHeight >> s, 1u);
        request.levels = fileLevels > s ? fileLevels - s : 1;
        request.imageWidth = request.width;
        request.imageHeight = request.height;
        return request;
    }
    request.levels = fileLevels;
    request.imageWidth = fileWidth;
    request.imageHeight = fileHeight;
    return request;
}
