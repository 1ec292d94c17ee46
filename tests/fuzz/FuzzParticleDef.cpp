// Reads the input as a particle-system definition (".pes"), then runs an instance of it for a few
// frames and builds its vertices, so that whatever the file's numbers are, stepping and writing
// stay within their tables.
#include "core/RefCounted.h"
#include "environment/particles/ParticleSystem.h"
#include "environment/particles/ParticleSystemDef.h"
#include "gui/text/ParticleDefReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cParticleSystemDef> def;
    def.Attach(new cParticleSystemDef("fuzz"));
    cParticleDefReader reader;
    reader.SetText(reinterpret_cast<const char*>(data), size);
    def->Load(reader);
    if (def->EmitterCount() > cParticleSystemDef::kMaxEmitters || def->LayerCount() > cParticleSystemDef::kMaxLayers)
        __builtin_trap();
    cRefPtr<QkParticleSystem> system;
    system.Attach(new QkParticleSystem(def.Get()));
    sParticleCameraView view;
    view.invWorld.SetTranslation({0.0f, 0.0f, 50.0f});
    view.view = view.invWorld;
    view.viewProjection = view.invWorld;
    cMatrix4 at;
    for (int frame = 0; frame < 6; ++frame) {
        at.SetTranslation({static_cast<float>(frame), 0.0f, static_cast<float>(frame) * 0.5f});
        system->SetLocalMatrix(at);
        system->Update(0.05f, frame == 3);
        system->WriteVertices(view);
        if (system->DrawnSpriteQuads() > QkParticleSystem::kMaxQuads) __builtin_trap();
        if (frame == 4) system->Stop();
    }
    system->IsFinished();
    return 0;
}
