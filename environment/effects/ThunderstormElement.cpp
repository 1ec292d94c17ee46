#include "environment/effects/ThunderstormElement.h"

#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "environment/EnvironmentHost.h"
#include "environment/sky/LightningBolts.h"
#include "gui/text/TextureAtlasManager.h"
#include "scene/Camera.h"
#include "script/ScriptValue.h"

void sThunderstormDef::Load(const cScriptValue& element) {
    const cScriptValue params = element.Field("ParamsTable");
    sLightningDef& def = lightning;
    params.Field("GlowTexture").ToStringOr(def.glowTexture, "");
    has3dLightning = params.Field("Has3Dlightning").ToBoolOr(true);
    def.minLife = params.Field("MinLifeTime").ToFloatOr(0.5f);
    def.maxLife = params.Field("MaxLifeTime").ToFloatOr(4.0f);
    def.minScale = params.Field("MinScale").ToFloatOr(0.5f);
    def.maxScale = params.Field("MaxScale").ToFloatOr(4.0f);
    def.widthFactor = 2.5f;
    def.maxStrikes = params.Field("MaxSpawnCount").ToIntOr(15);
    def.spawnDelay = static_cast<float>(params.Field("SpawnDelay").ToIntOr(1));
    def.pictures.clear();
    const cScriptValue textures = params.Field("Textures");
    cScriptValue key, value;
    for (bool more = textures.First(key, value); more; more = textures.Next(key, value)) {
        if (!value.IsTable()) continue;
        sLightningPicture picture;
        value.Field("Name").ToStringOr(picture.name, "");
        const cScriptValue origin = value.Field("Origo");
        picture.originX = origin.Index(1).ToFloatOr(0.5f);
        picture.originY = origin.Index(2).ToFloatOr(0.5f);
        def.pictures.push_back(picture);
    }
}

void cThunderstormElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    def.Load(table);
}

cEffectPartBase* cThunderstormElement::CreateInstance(cEffect* effect) {
    return new cThunderstormPart(&def, effect ? effect->EffectNode() : nullptr, effect, this);
}

cThunderstormPart::cThunderstormPart(sThunderstormDef* def, c3dNode* effectNode, cEffect* effect,
                                     cEffectElement* element)
    : cEffectPartBase(effect, element, kKindPlain) {
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance()) atlases->LoadAtlas(cString(kAtlas));
    lightning = new cSkyLightning(effectNode, &def->lightning);
    if (def->has3dLightning) {
        bolts = std::make_unique<cLightningBolts>();
        bolts->Create(effectNode);
    }
}

cThunderstormPart::~cThunderstormPart() {
    if (bolts) bolts->Clear();
    bolts.reset();
    if (lightning->GetParent() || lightning->GetScene())
        lightning->Detach();
    else
        lightning->Release();
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance()) atlases->UnloadAtlas(cString(kAtlas));
}

void cThunderstormPart::Update(float frameTime, cCamera* camera) {
    cEnvironmentHost* host = cEnvironmentHost::Current();
    Update(frameTime, camera, host ? host->ThunderEffect() : nullptr);
}

void cThunderstormPart::Update(float frameTime, cCamera* camera, cEffectDef* thunder) {
    lightning->UpdateStrikes(frameTime);
    if (!bolts) return;
    cVector3 point;
    if (!bolts->Update(camera, frameTime, point) || !thunder) return;
    cMatrix4 at;
    at.SetTranslation(point);
    if (cEffect* effect = CreateEffect(thunder, at)) {
        effect->autoRelease = true;
        effect->Release();
        ++thunderCount;
    }
}
