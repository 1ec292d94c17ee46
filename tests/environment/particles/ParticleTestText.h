#pragma once
// Particle definitions made from text in memory, for the particle tests.
#include "core/RefCounted.h"
#include "environment/particles/ParticleSystemDef.h"
#include "gui/text/ParticleDefReader.h"

#include <string>

inline cRefPtr<cParticleSystemDef> ParticleDefFromText(const std::string& text, bool* loaded = nullptr) {
    cRefPtr<cParticleSystemDef> def;
    def.Attach(new cParticleSystemDef("test"));
    cParticleDefReader reader;
    reader.SetText(text.data(), text.size());
    const bool ok = def->Load(reader);
    if (loaded) *loaded = ok;
    return def;
}

// A system of one layer and one top-level cone emitter that sits still, with the given extra
// emitter lines and one sprite type with the given extra lines.
inline std::string OneEmitterSystem(const std::string& systemParams, const std::string& emitterParams,
                                    const std::string& spriteParams, int maxParticles = 1000) {
    return "ParticleSystem test\n{\n" + systemParams + "Layer main\n{\nParam MaxParticles 0 Const " +
           std::to_string(maxParticles) +
           "\n}\n"
           "Emitter top ConeEmitter\n{\n"
           "Param Lifetime 0 Const 1000\n" +
           emitterParams +
           "Particle puff SpriteParticle\n{\n"
           "Param Lifetime 0 Const 100\n"
           "Param Layer main\n" +
           spriteParams + "}\n}\n}\nBoundSphere\n{\nParam Coords 0 0 0 1 1\n}\n";
}
