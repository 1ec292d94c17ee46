#pragma once
// The factories of shader data sources by name (names compared without regard to case). A
// factory registers itself when it is made, unless another one already has its name, and leaves
// when it is destroyed.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"

class cShaderDataSource;
class cShaderDataSourceFactory;

class cShaderDataSourceRegistry : public cSingleton<cShaderDataSourceRegistry> {
public:
    // Adds the pair unless a factory is registered under an equal name.
    void Register(const cString& name, cShaderDataSourceFactory* factory);
    // Removes the factory wherever it is registered.
    void Unregister(cShaderDataSourceFactory* factory);
    // A new source of the factory registered under name; null when there is none.
    cShaderDataSource* Create(const cString& name);

private:
    cStringNoCaseMap<cShaderDataSourceFactory*> factories;
};

class cShaderDataSourceFactory {
public:
    // Registers the factory under name.
    explicit cShaderDataSourceFactory(const cString& name);
    virtual ~cShaderDataSourceFactory();
    cShaderDataSourceFactory(const cShaderDataSourceFactory&) = delete;
    cShaderDataSourceFactory& operator=(const cShaderDataSourceFactory&) = delete;

    // A new source (count 1).
    virtual cShaderDataSource* Create() = 0;
};
