#pragma once
// The "ThunderStorm" element of an effect: sheet lightning in the sky and, when asked for,
// three-dimensional bolts with a flash light; every new strike of the bolts starts the game's
// thunder effect at the strike's point. It runs until its effect is killed.
#include "environment/sky/SkyLightning.h"

#include <memory>

class c3dNode;
class cCamera;
class cEffectDef;
class cLightningBolts;
class cScene;
class cScriptValue;

struct sThunderstormDef {
    sLightningDef lightning;
    bool has3dLightning = true;

    // The base keys are the caller's; everything here comes from "ParamsTable".
    void Load(const cScriptValue& element);
};

class cThunderstormPart {
public:
    static constexpr const char* kAtlas = "Effects\\Lightning\\lightning.ats";

    // Loads the lightning atlas, hangs the sky lightning under the effect node and, when the
    // definition asks for them, makes the bolts.
    cThunderstormPart(sThunderstormDef* def, c3dNode* effectNode);
    // Clears the bolts and unloads the atlas.
    ~cThunderstormPart();
    cThunderstormPart(const cThunderstormPart&) = delete;
    cThunderstormPart& operator=(const cThunderstormPart&) = delete;

    // The sky lightning and the bolts step with the active camera; a new strike starts the thunder
    // (when there is a definition) in the scene at the strike point.
    void Update(float frameTime, cCamera* camera, cEffectDef* thunder);
    bool IsFinished() const { return false; }
    void Stop() {}

    cSkyLightning* Lightning() const { return lightning; }
    cLightningBolts* Bolts() const { return bolts.get(); }
    // Thunder effects started so far.
    int32_t ThunderCount() const { return thunderCount; }

private:
    cSkyLightning* lightning = nullptr;
    std::unique_ptr<cLightningBolts> bolts;
    int32_t thunderCount = 0;
};
