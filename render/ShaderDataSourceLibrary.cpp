#include "render/ShaderDataSourceLibrary.h"

#include "render/ShaderDataSourceRegistry.h"

cShaderDataSourceLibrary* GetShaderTextureLibrary() {
    return cShaderDataSourceLibrary::GetOrCreate();
}

cRefCounted* cShaderDataSourceLibrary::Create(const cString& canonicalName, const cString& argument, uint32_t& size) {
    return cShaderDataSourceRegistry::GetOrCreate()->Create(canonicalName);
}

cShaderDataSource* cShaderDataSourceLibrary::Get(const cString& name, const cString& context) {
    // Every item of this library was made by Create above, so each is a data source.
    return static_cast<cShaderDataSource*>(cNamedResourceCache::Get(name, context));
}

void cShaderDataSourceLibrary::SetTime(float value) {
    time = value;
    for (int32_t i = 0; i < Count(); ++i)
        if (cShaderDataSource* source = Source(i)) source->SetTime(value);
}

void cShaderDataSourceLibrary::ResetAll() {
    for (int32_t i = 0; i < Count(); ++i)
        if (cShaderDataSource* source = Source(i)) source->Reset();
}
