#pragma once
// The renderer's shader files by name. A ".mshd" name is served by the ".shfx" file of the same
// name when that exists. A name whose file is missing gets the shared fallback "error.shfx"; when
// that is missing too the answer is null (the fallback never asks for itself).
#include "render/NamedResourceCache.h"

class cRenderer;

class cShaderFileCache : public cNamedResourceCache {
public:
    static constexpr const char* kFallbackName = "error.shfx";

    explicit cShaderFileCache(cRenderer& renderer) : renderer(renderer) {}

    cString ResolveName(const cString& name, const cString& argument) override;
    cRefCounted* Create(const cString& canonicalName, const cString& argument, uint32_t& size) override;

private:
    cRenderer& renderer;
};
