#include "render/TextureManager.h"

#include "core/DebugLog.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

#include <cinttypes>
#include <cstdio>

cTexture* cTextureManager::Load(const cString& name, uint32_t flags) {
    (void)flags;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || name.Length() == 0) return nullptr;
    return renderer->GetTexture(name);
}

cTextureManager::sFigures cTextureManager::Figures() {
    sFigures figures;
    if (cRenderer* renderer = cRenderer::Instance()) {
        figures.textures = renderer->GetTextureCache().Count();
        figures.bytes = renderer->GetTextureCacheTotal();
    }
    return figures;
}

cString cTextureManager::StatsLine(const char* label, const sFigures& figures) {
    char line[160];
    const int64_t kib = (figures.bytes + 1023) / 1024;
    std::snprintf(line, sizeof line, "%s: %d textures, %" PRId64 " KiB", label ? label : "", figures.textures, kib);
    return cString(line);
}

void cTextureManager::PrintStats(const char* label) {
    DebugPrintf("%s\n", StatsLine(label, Figures()).CStr());
}

cTexture* LoadManagedTexture(const cString& name) {
    if (cTextureManager* manager = cTextureManager::Instance()) return manager->Load(name, 0);
    cRenderer* renderer = cRenderer::Instance();
    return renderer && name.Length() != 0 ? renderer->GetTexture(name) : nullptr;
}
