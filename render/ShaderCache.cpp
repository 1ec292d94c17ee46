#include "render/ShaderCache.h"

void cShaderCache::BeginSession() {
    // The registry owns the cache until EndSession deletes it.
    if (!Instance()) new cShaderCache();
}

void cShaderCache::EndSession() {
    delete Instance();
}
