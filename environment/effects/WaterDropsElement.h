#pragma once
// The "Waterdrops" element of an effect: when the effect happens close to the camera it splashes
// a burst of drops onto the screen, more the nearer it is, through a screen water-drop layer.
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>

class cCamera;
class cScene;
class cScriptValue;
class cTexture;
class cWaterDropLayer;

struct sWaterDropsDef {
    float minLife = 0.5f;
    float maxLife = 4.0f;
    float minSize = 0.1f;
    float maxSize = 0.25f;
    float gravity = 0.95f;
    float radius = 10.0f;
    float stickyPercent = 10.0f;
    bool bottomOnly = false;
    bool startTopOffScreen = false;
    bool topOnly = false;
    bool noCameraMove = false;
    int32_t count = 50;
    cString textureName{"white.tga"};
    cTexture* texture = nullptr;

    sWaterDropsDef() = default;
    ~sWaterDropsDef();
    sWaterDropsDef(const sWaterDropsDef&) = delete;
    sWaterDropsDef& operator=(const sWaterDropsDef&) = delete;

    // The element's keys, each with its default when absent; the texture through the renderer.
    void Load(const cScriptValue& element);
};

// The drops a burst at that distance starts: all of count up to radius, falling linearly to none
// at twice the radius. A radius of 0 (or less, or not a number) starts all at distance 0 and none
// beyond.
int32_t WaterDropsAtDistance(float distance, float radius, int32_t count);

class cWaterDropsElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindPlain; }
    void Load(const cScriptValue& table) override;
    cEffectPartBase* CreateInstance(cEffect* effect) override;

    sWaterDropsDef def;
};

// One running element: makes its layer on the first update and drives it.
class cWaterDropsPart : public cEffectPartBase {
public:
    explicit cWaterDropsPart(const sWaterDropsDef* def, cEffect* effect = nullptr, cEffectElement* element = nullptr)
        : cEffectPartBase(effect, element, kKindPlain), def(def) {}
    ~cWaterDropsPart() override;

    // The frame's step in the game: the water-drops option, the effect's position and the
    // camera. The layer goes into the post-processing pipeline's screen overlay, drawn over the
    // finished picture (into no scene without a pipeline).
    void Update(float frameTime, cCamera* camera) override;
    bool IsFinished() override;
    void Stop() override;

    // switchOn is the game's water-drops option; overlay the post-processing pipeline's screen
    // overlay scene; the camera's world and view matrices and aspect; the effect's world position
    // and that of the unit the camera follows.
    void Update(float frameTime, bool switchOn, cScene* overlay, const cMatrix4& cameraWorld,
                const cMatrix4& cameraView, float aspect, const cVector3& effectPosition, const cVector3& followed);
    bool IsFinished(bool switchOn) const;

    bool Pending() const { return pending; }
    cWaterDropLayer* Layer() const { return layer; }

private:
    const sWaterDropsDef* def;
    cWaterDropLayer* layer = nullptr;
    bool pending = true;
};
