// Runs the input as the text of an "Effects" table in the game's script state, then reads every
// entry as an effect definition with all its elements (lights, shakes, splashes, thunderstorms,
// sounds, particle systems, tracers, water trails ...) and asks each definition whether an effect at a few points is
// worth making.
#include "FuzzGame.h"
#include "app/Game.h"
#include "environment/EffectDef.h"
#include "environment/EffectElement.h"
#include "environment/effects/ParticleElement.h"
#include "environment/effects/SoundElement.h"
#include "environment/effects/TracerElement.h"
#include "environment/effects/WaterTracerElement.h"
#include "environment/ocean/WaterTracer.h"
#include "environment/ocean/WaterTracerTemplate.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;

    const cScriptValue effects = game.Context().Globals().Field("Effects");
    if (!effects.IsTable()) return 0;
    for (int32_t index = 0; index < 200; ++index) {
        const cScriptValue entry = effects.Index(index);
        if (!entry.IsTable()) continue;
        cRefPtr<cEffectDef> definition;
        definition.Attach(new cEffectDef());
        definition->Load(entry);
        for (const cVector3& point : {cVector3{}, cVector3{1500.0f, 10.0f, 0.0f}, cVector3{1e30f, -1e30f, 0.0f}})
            definition->IsActiveFor(point, nullptr);
        for (int32_t i = 0; i < definition->ElementCount(); ++i)
            if (auto* sound = dynamic_cast<cSoundElement*>(definition->Element(i))) sound->HasLoopingSound();
        // A particle part builds a running system from whatever definition its file gave.
        for (int32_t i = 0; i < definition->ElementCount(); ++i)
            if (auto* particles = dynamic_cast<cParticleElement*>(definition->Element(i))) {
                cEffectPartBase* part = particles->CreateInstance(nullptr);
                if (part) {
                    part->Update(0.1f, nullptr);
                    part->Release();
                }
            }
        // A tracer part trails its line across a few frames and draws it for a camera.
        for (int32_t i = 0; i < definition->ElementCount(); ++i)
            if (auto* tracer = dynamic_cast<MTracerPartDef*>(definition->Element(i))) {
                cRefPtr<cTraceLine> line;
                line.Attach(cTraceLine::Create(&tracer->Settings(), nullptr));
                std::vector<sTraceVertex> vertices;
                for (const cVector3& point : {cVector3{}, cVector3{35.0f, 1.0f, 0.0f}, cVector3{-1e7f, 0.0f, 3.0f}}) {
                    line->AddPoint(point, 0.1f);
                    line->Update(0.1f);
                    line->BuildVertices({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, vertices);
                }
            }
        // A water trail made from the element's template sails, stops and fills its constants.
        for (int32_t i = 0; i < definition->ElementCount(); ++i)
            if (auto* wake = dynamic_cast<cWaterTracerElement*>(definition->Element(i)); wake && wake->tracerTemplate) {
                auto* tracer = new cWaterTracer(nullptr, nullptr, nullptr, wake->tracerTemplate);
                tracer->SetSpacing(wake->boneLength);
                tracer->SetLength(wake->length);
                tracer->SetLocalSpace(wake->localSpace);
                tracer->SetFadeIn(wake->fadeIn);
                float time = 0.0f;
                for (const cVector3& point : {cVector3{}, cVector3{35.0f, 1.0f, 0.0f}, cVector3{-1e7f, 0.0f, 3.0f}}) {
                    time += 0.5f;
                    tracer->Update(time, point, {1.0f, 0.0f, 0.0f}, 0.5f);
                    tracer->FillConstants(4);
                }
                tracer->Stop();
                tracer->Update(time + 1.0f, {}, {}, 0.0f);
                tracer->IsAlive();
                tracer->Release();
            }
    }
    return 0;
}
