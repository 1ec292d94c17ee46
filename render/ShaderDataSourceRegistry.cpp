#include "render/ShaderDataSourceRegistry.h"

#include "render/ShaderDataSource.h"
#include "render/ShaderTextureSource.h"

void cShaderDataSourceRegistry::Register(const cString& name, cShaderDataSourceFactory* factory) {
    factories.emplace(name, factory);
}

void cShaderDataSourceRegistry::Unregister(cShaderDataSourceFactory* factory) {
    std::erase_if(factories, [factory](const auto& pair) { return pair.second == factory; });
}

cShaderDataSource* cShaderDataSourceRegistry::Create(const cString& name) {
    auto found = factories.find(name);
    return found != factories.end() ? found->second->Create() : nullptr;
}

cShaderDataSourceFactory::cShaderDataSourceFactory(const cString& name) {
    cShaderDataSourceRegistry::GetOrCreate()->Register(name, this);
}

cShaderDataSourceFactory::~cShaderDataSourceFactory() {
    // A registry already destroyed at exit holds no factory any more.
    if (cShaderDataSourceRegistry* registry = cShaderDataSourceRegistry::Instance()) registry->Unregister(this);
}

DEFINE_CLASS_INFO(cShaderDataSource, cRoot, "cShaderDataSource")
DEFINE_CLASS_INFO(cShaderTextureSource, cShaderDataSource, "cShaderTextureSource")
