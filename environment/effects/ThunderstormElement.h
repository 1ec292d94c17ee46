#pragma once
// The "ThunderStorm" element of an effect: sheet lightning in the sky and, when asked for,
// three-dimensional bolts with a flash light; every new strike of the bolts starts the game's
// thunder effect at the strike's point. It runs until its effect is killed.
#include "core/RefCounted.h"
#include "environment/EffectElement.h"
#include "environment/sky/SkyLightning.h"
#include "environment/EffectPartBase.h"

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

class cThunderstormElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindPlain; }
    void Load(const cScriptValue& table) override;
    // The part hangs its lightning under the effect's node.
    cEffectPartBase* CreateInstance(cEffect* effect) override;


    sThunderstormDef def;
};

class cThunderstormPart : public cEffectPartBase {
public:
    static constexpr const char* kAtlas = "Effects\\Lightning\\lightning.ats";

    // Loads the lightning atlas, hangs the sky lightning under the effect node and, when the
    // definition asks for them, makes the bolts.
    cThunderstormPart(sThunderstormDef* def, c3dNode* effectNode, cEffect* effect = nullptr,
                      cEffectElement* element = nullptr);
    // Clears the bolts and unloads the atlas.
    ~cThunderstormPart() override;

    // The sky lightning and the bolts step with the active camera; a new strike starts the
    // game's thunder effect (cEnvironmentHost::ThunderEffect), when there is one.
    void Update(float frameTime, cCamera* camera) override;
    // The same with the thunder given: a new strike starts it (when there is one) at the strike
    // point, to end by itself.
    void Update(float frameTime, cCamera* camera, cEffectDef* thunder);
    // Never: the storm lives until its effect is killed.
    bool IsFinished() override { return false; }

    cSkyLightning* Lightning() const { return lightning; }
    cLightningBolts* Bolts() const { return bolts.get(); }
    // Thunder effects started so far.
    int32_t ThunderCount() const { return thunderCount; }

private:
    cSkyLightning* lightning = nullptr;
    std::unique_ptr<cLightningBolts> bolts;
    int32_t thunderCount = 0;
};
