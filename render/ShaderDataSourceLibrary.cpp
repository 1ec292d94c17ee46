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

void cShaderDataSourceLibrary::SetTechniqueName(const cString& sourceName, const cString& technique) {
    if (technique.Length() == 0)
        techniques.erase(sourceName);
    else
        techniques[sourceName] = technique;
}

cString cShaderDataSourceLibrary::GetTechniqueName(const cString& sourceName) const {
    const auto found = techniques.find(sourceName);
    return found == techniques.end() ? cString() : found->second;
}
