#pragma once
// The particle-system definitions loaded so far, by file name, made on first use
// (GetParticleDefCache). Each file is read once; every effect element that names it shares the one
// definition. The cache holds a reference to every definition it made until Clear.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "core/String.h"

#include <vector>

class cParticleSystemDef;

class cParticleDefCache : public cSingleton<cParticleDefCache> {
public:
    cParticleDefCache() = default;
    ~cParticleDefCache() override { Clear(); }

    // The definition of the name (without case; a name that led to the same file before finds it
    // too) with a reference for the caller. Unknown names are loaded from their file when create is
    // set: a file that cannot be read still gives a definition, with its defaults and no emitters.
    cParticleSystemDef* Get(const cString& name, bool create);
    // Drops the entry that has the name.
    void Remove(const cString& name);
    // Releases the definitions, last first.
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    // How many files were read: one per entry ever made.
    int32_t FilesRead() const { return filesRead; }

private:
    struct sEntry {
        cString fileName;
        std::vector<cString> names;
        cParticleSystemDef* def;
    };
    std::vector<sEntry> entries;
    int32_t filesRead = 0;
};

cParticleDefCache* GetParticleDefCache();
