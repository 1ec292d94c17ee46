#include "environment/effects/ParticleDefCache.h"

#include "environment/particles/ParticleSystemDef.h"

cParticleDefCache* GetParticleDefCache() {
    return cParticleDefCache::GetOrCreate();
}

cParticleSystemDef* cParticleDefCache::Get(const cString& name, bool create) {
    for (sEntry& entry : entries)
        for (const cString& known : entry.names)
            if (known.EqualsNoCaseStr(name)) {
                entry.def->AddRef();
                return entry.def;
            }
    if (!create) return nullptr;
    cString fileName(name);
    fileName.ToLower();
    auto* def = new cParticleSystemDef(fileName);
    def->LoadFile(fileName);
    ++filesRead;
    sEntry entry{fileName, {fileName}, def};
    if (entries.capacity() == 0) entries.reserve(64);
    entries.push_back(entry);
    def->AddRef();
    return def;
}

void cParticleDefCache::Remove(const cString& name) {
    for (size_t i = 0; i < entries.size(); ++i)
        for (const cString& known : entries[i].names)
            if (known.EqualsNoCaseStr(name)) {
                entries[i].def->Release();
                entries[i] = entries.back();
                entries.pop_back();
                return;
            }
}

void cParticleDefCache::Clear() {
    while (!entries.empty()) {
        cParticleSystemDef* def = entries.back().def;
        entries.pop_back();
        def->Release();
    }
}
