#include "render/ShaderFileCache.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "render/Renderer.h"
#include "render/shaders/ShaderFX.h"

namespace {

// The ".shfx" name of a ".mshd" name, and whether the file system has that file (name becomes
// the found one).
bool FindVariant(const cString& name, cString& variant) {
    variant = name;
    variant.Replace(".mshd", ".shfx", 0);
    cFileSystem* fileSystem = GetFileSystem();
    return fileSystem && fileSystem->FindFile(variant);
}

} // namespace

cString cShaderFileCache::ResolveName(const cString& name, const cString&) {
    cString variant;
    if (FindVariant(name, variant)) return variant;
    cString found(name);
    if (cFileSystem* fileSystem = GetFileSystem()) fileSystem->FindFile(found);
    return found;
}

cRefCounted* cShaderFileCache::Create(const cString& canonicalName, const cString&, uint32_t& size) {
    size = 0;
    cString variant;
    if (FindVariant(canonicalName, variant)) {
        // The object is kept and used even when a pass failed to build.
        auto* shader = new cShaderFX;
        shader->Load(variant);
        shader->SetName(canonicalName);
        return shader;
    }
    DebugPrintf("cannot find shader in shaderfx : %s\n", canonicalName.CStr());
    if (canonicalName.EqualsNoCase(kFallbackName)) return nullptr;
    return renderer.GetShader(cString(kFallbackName));
}
