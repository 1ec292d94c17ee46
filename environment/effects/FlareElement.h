#pragma once
// The "Flare" element of an effect: the description of a set of flare sprites (world-space,
// screen-space or foreground, with scale, rotation, colours and two textures each). The effect
// system keeps the description; a flare part draws nothing and is finished at its first check.
#include "core/String.h"
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>
#include <vector>

struct sFlareSprite {
    enum eState : int32_t { kWorldSpace = 0, kScreenSpace = 1, kForegroundSprite = 2 };
    int32_t state = kWorldSpace;
    bool scaleBlow = false;
    float scale[2] = {};
    float rotation = 0.0f;
    // Read only for screen-space sprites.
    float distance = 0.0f;
    uint32_t color = 0;
    uint32_t color2 = 0;
    float scaleSpeed[2] = {};
    float scaleDamp[2] = {};
    float scaleMul[2] = {};
    float scalePower = 0.0f;
    cString textures[2];
};

class cFlareElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindFlare; }
    // The base keys, then "FarPlaneClip", "Lifetime" and the sprites of "ElementTable".
    void Load(const cScriptValue& table) override;
    cEffectPartBase* CreateInstance(cEffect* effect) override;

    bool farPlaneClip = true;
    float lifetime = 0.0f;
    std::vector<sFlareSprite> sprites;
};

class cFlarePart : public cEffectPartBase {
public:
    cFlarePart(cFlareElement* element, cEffect* effect) : cEffectPartBase(effect, element, kKindFlare) {}
    // No flare object is ever given to the part.
    bool IsFinished() override { return true; }
};
