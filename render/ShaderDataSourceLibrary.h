#pragma once
// The shader data-source library (the shader texture library of the game code): the shared,
// named shader data sources that materials refer to, made through the factory registry on first
// use, with the shader time that the game frame sets each in-game frame (milliseconds; 0 until
// the first frame). Made on first use (GetShaderTextureLibrary); the application's Deinit deletes
// it, every source losing the library's reference, and a later call makes a new one.
#include "core/Singleton.h"
#include "core/StringNoCaseMap.h"
#include "render/NamedResourceCache.h"
#include "render/ShaderDataSource.h"

class cShaderDataSourceLibrary : public cSingleton<cShaderDataSourceLibrary>, public cNamedResourceCache {
public:
    cShaderDataSourceLibrary() = default;
    ~cShaderDataSourceLibrary() override = default;

    // The name unchanged.
    cString ResolveName(const cString& name, const cString& argument) override { return name; }
    // A new source from the factory registered under the name; null when there is none.
    cRefCounted* Create(const cString& canonicalName, const cString& argument, uint32_t& size) override;

    // The shared source of that name with a reference for the caller; null when no factory has it.
    cShaderDataSource* Get(const cString& name, const cString& context);
    cShaderDataSource* GetDefault(const cString& name) { return Get(name, cString("Default")); }

    // Stores the time and hands it to every source, in entry order.
    void SetTime(float time);
    float Time() const { return time; }
    // Resets every source.
    void ResetAll();

    // The name table of techniques: which technique (for the flip-book sources, which animation)
    // the shaders ask of the source of a name; written by the world set-up. Names match without
    // case; an empty technique removes the entry.
    void SetTechniqueName(const cString& sourceName, const cString& technique);
    // The technique registered for the name; empty when none is.
    cString GetTechniqueName(const cString& sourceName) const;

private:
    cShaderDataSource* Source(int32_t index) const { return static_cast<cShaderDataSource*>(Item(index)); }

    float time = 0.0f;
    cStringNoCaseMap<cString> techniques;
};

cShaderDataSourceLibrary* GetShaderTextureLibrary();
